// One row of the mailbox: a summary that a tap unfolds into the whole mail.
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "game/online/mail/mail_ref.h"

namespace quennet {

class MailPanel;

/// It also counts the mail's time down, and has it deleted when that is up.
class MailItem : public Component {
 public:
  void InitData(Ref<MailPanel> panel);
  void SetData(std::shared_ptr<MailRef> mail);
  void Close();

  std::shared_ptr<MailRef> mailRef;

 private:
  void OnUpdate() override;
  void OnToggle(bool isOn);
  void PlayUnfolding();
  void Claim();
  void OnChanged();

  void UpdateState();
  void UpdateCloseState();
  void UpdateOpenState();
  void ShowIcon(Ref<Node> icons) const;
  void ShowRewards(Ref<Node> list) const;
  void ShowContent();
  void UpdateTimeInfo();
  void RemoveExpired();

  Ref<MailPanel> mailPanel;
  Ref<Node> closeStateNode;
  Ref<Node> openStateNode;
  List<Ref<Node>> open_contentList;
  /// Since the time left was last shown.
  float curTime = 0;
};

}  // namespace quennet
