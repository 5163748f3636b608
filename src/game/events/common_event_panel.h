// The pop-up that holds the event templates: ready-made scenes that a row of "EventConfig" fills with texts.
#pragma once

#include "engine/scene/node.h"
#include "game/events/common_event_data.h"

namespace quennet {

class BaseCommonEventTemplate;

class CommonEventPanel : public Component {
 public:
  /// Made on first use.
  static Ref<CommonEventPanel> Instance();

  /// Event n plays in template n. Without that template, neither callback runs. `amount` fills the {0} of its
  /// buttons, such as the hit points that a spring heals.
  void DoShow(int eventID, Action completeCallback, Action cancelCallback, std::string amount = {});
  void DoHide() { node->SetActive(false); }
  /// Lays an open event's scene out again for the window's new shape; nothing where none is open.
  static void FollowWindow();

 private:
  void InitData();

  static inline Ref<CommonEventPanel> instance;
  Dictionary<int, Ref<BaseCommonEventTemplate>> commonEventTemplates;
};

class BaseCommonEventTemplate : public Component {
 public:
  virtual void InitData(Ref<CommonEventPanel> panel) { commonEventPanel = panel; }
  /// An event without a row is cancelled.
  void DoShow(int eventID, Action complete, Action cancel, std::string amount = {});
  void DoHide();
  /// Scales the scene's parts to the window again.
  virtual void FitToScreen() {}

 protected:
  /// Plays `commonEventData`.
  virtual void Begin() = 0;
  /// Runs a callback and hides the panel.
  void Finish(bool completed);

  CommonEventData commonEventData;
  /// What a button's {0} stands for.
  std::string buttonAmount;

 private:
  Ref<CommonEventPanel> commonEventPanel;
  Action completeCallback;
  Action cancelCallback;
};

/// A scene slides in; talk lines, a choice, end lines and a closing effect follow.
class CommonEventTemplate_1 : public BaseCommonEventTemplate {
 public:
  void Describe(Properties& properties) override;
  void InitData(Ref<CommonEventPanel> panel) override;

 private:
  enum class TalkState { Start, End };

  void Begin() override;
  void FitToScreen() override;
  void DressScene();
  void Slide(bool in, Action onEnd);
  void OnSlidIn();
  void UpdateContentTip();
  void ShowLine(const EventCharacterData& line, float heightUnderName);
  /// Grows the paper up and down on a narrow window, as far as the picture and the buttons leave room, so that its
  /// line is drawn as large as on the designed window.
  void FitPaper();
  void ShowButtons(bool shown);
  void PlayHappAni();
  void PlayOnLeftCharacters(const std::string& animation);
  void PlayClosingEffect();
  void OnClickBtn_0();
  void OnClickBtn_1();
  void OnClickCloseInterface();

  List<const Sprite*> backImgs;
  List<const Sprite*> foreImgs;

  Ref<Node> content, rolesNode, titleNode, contentTipNode, selectBtnNode, btn_0, btn_1, closeInterface;
  List<Ref<Skeleton>> leftCharacters;
  Ref<Skeleton> rightCharacter, effectSpine;
  Vec3 rolesNodeEndPos{0};
  Vec3 contentTipNodeEndPos{0};
  /// Where the buttons stand under a paper that has not grown downwards.
  Vec3 selectBtnNodePos{0};
  /// Where the whole scene stands when the paper has not lifted it.
  Vec3 contentPos{0};
  /// The next-line mark, at its designed distance from the paper's middle.
  Ref<Node> moreMarker;
  Vec3 moreMarkerOffset{0};
  /// As designed: the paper's size and its line's.
  Vec2 paperSize{0, 0};
  Vec2 lineSize{0, 0};
  /// The paper's scale in this window, to which its pulse on a tap returns.
  float paperScale = 1;

  TalkState talkState = TalkState::Start;
  /// Taps are ignored while an animation runs.
  bool aning = false;
  /// The next talk line and the next end line.
  int preTalkIndex = 0;
  int endTalkIndex = 0;
};

}  // namespace quennet
