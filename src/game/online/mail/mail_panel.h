// The mailbox window.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/node.h"

namespace quennet {

class MailItem;

class MailPanel : public Component {
 public:
  /// The one on "MailPanel" under the UI root, set up on first use.
  static Ref<MailPanel> Instance();

  void Describe(Properties& properties) override;
  void Show();
  void Hide() { node->SetActive(false); }
  /// Runs once, when the window next closes.
  std::function<void()> onceHidden;

  // For the rows.

  /// The busy mask, which shows during an animation or a request.
  void Aning(bool isAining) { aningNode->SetActive(isAining); }
  bool aning() const { return aningNode->IsActiveSelf(); }
  void InitPanel();
  void CheckGetAllBtn();
  /// Closes the row that was open before.
  void OnToggleChange(Ref<MailItem> mailItem);

 private:
  void OnDisable() override {
    if (auto hidden = std::exchange(onceHidden, {})) hidden();
  }
  void InitData();
  void PlayOpening();
  void UpdateMailState(bool SortMail);
  Ref<MailItem> CreateMailItem();
  void OnClickAllReward();
  void OnClickRemoveAllMailBtn();
  void RefreshInPlace();
  /// The requests tab holds nothing that the game sends, and says so; the mail tab lists the mails.
  void ShowTab(bool requests);

  Ref<Node> mailItemTemplate;

  Ref<Node> contentNode;
  Ref<Node> closeBtn;
  Ref<Node> allRewardBtn;
  Ref<Node> removeAllMailBtn;
  Ref<Node> Adorn0Node;
  Ref<Node> Adorn1Node;
  Ref<Node> mailItemParent;
  Ref<ScrollView> scrollRect;
  Ref<Node> aningNode;
  Dictionary<std::string, Ref<MailItem>> mailItemDict;
  Ref<MailItem> curOpenMailItem;
  bool showingRequests = false;
};

}  // namespace quennet
