#include "game/events/common_event_panel.h"

#include "base/log.h"
#include "engine/scene/properties.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/events/keyframes.h"
#include "game/map/status_bars.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr float kSlideTime = 0.5f;
constexpr float kFadeTime = 0.3f;
constexpr float kDimAlpha = 0.8f;
/// Where a line lies when a name stands above it.
/// In units of the paper: the least room between it and the picture or the buttons when it grows, and its steps.
constexpr float kPaperMargin = 0.2f;
constexpr float kPaperStep = 0.05f;
/// In units of the window: the least room that buttons pushed down by the paper keep from its foot, or from the run's
/// bar there.
constexpr float kFootMargin = 0.4f;
/// In units of the paper: what a grown line adds to the height of its words.
constexpr float kLineRim = 0.2f;
constexpr float kTalkLineY = -0.262f;
constexpr float kEndLineY = -0.1743134f;
const List<float> kPulse = {1, 1.27f, 0.92f, 1, 1};

/// One of the sprites that `ids` name; without any the image is hidden.
void ShowOneOf(Ref<Image> image, const List<const Sprite*>& sprites, const List<int>& ids) {
  image->node->SetActive(!ids.Empty());
  if (ids.Empty()) return;
  image->sprite = sprites[ids.Count() > sprites.Count() ? 1 : ids[Random::Get().Range(0, ids.Count())]];
}

void SlideAndFade(Ref<Node> node, Vec3 home, float awayX, bool in, Action onEnd = {}) {
  const Vec3 away = home + Vec3(awayX, 0, 0);
  node->SetLocalPosition(in ? away : home);
  DoCanvasAlpha(node->Get<CanvasGroup>(), in ? 0 : 1, in ? 1 : 0, kSlideTime);
  DoMove(node, in ? away : home, in ? home : away, kSlideTime, kEaseOut, std::move(onEnd));
}

void FadeBackdrop(Ref<Image> image, float alpha, bool in) {
  image->SetAlpha(in ? 0 : alpha);
  DoGraphicAlpha(image, in ? 0 : alpha, in ? alpha : 0, kFadeTime);
}

void SetHeight(Ref<Node> node, float y) { node->SetLocalPosition({node->LocalPosition().x, y, 0}); }

void RaiseButton(Ref<Node> button, Action onEnd) {
  const Vec3 from = button->LocalPosition();
  PopScale(button, kPulse);
  DoMove(button, from, {from.x, 0.5f, 0}, 8 * AniFrameTime, kEaseOut, std::move(onEnd));
}

}  // namespace

Ref<CommonEventPanel> CommonEventPanel::Instance() {
  if (instance) return instance;
  const Ref<Node> panel =
      Instantiate(Resources::Get().LoadTemplate("Event/CommonEventPanel"), Game().roots->PopoutWindowLayer);
  instance = panel->Get<CommonEventPanel>();
  instance->InitData();
  return instance;
}

void CommonEventPanel::FollowWindow() {
  if (!instance || !instance->node->IsActiveInHierarchy()) return;
  for (const auto& [number, view] : instance->commonEventTemplates)
    if (view->node->IsActiveSelf()) view->FitToScreen();
}

void CommonEventPanel::InitData() {
  for (int number = 1; number <= node->ChildCount(); ++number) {
    const auto view = node->Get<BaseCommonEventTemplate>(fmt::format("CommonEventTemplate_{}", number));
    view->InitData(this);
    commonEventTemplates.Set(number, view);
  }
}

void CommonEventPanel::DoShow(int eventID, Action completeCallback, Action cancelCallback, std::string amount) {
  for (const auto& [number, view] : commonEventTemplates) view->DoHide();
  if (!commonEventTemplates.Contains(eventID)) return Log::Warning("要展示的事件不存在 eventID：{}", eventID);
  node->SetActive(true);
  node->SetAsLastSibling();
  commonEventTemplates[eventID]->DoShow(eventID, std::move(completeCallback), std::move(cancelCallback),
                                        std::move(amount));
}

void BaseCommonEventTemplate::DoShow(int eventID, Action complete, Action cancel, std::string amount) {
  completeCallback = std::move(complete);
  cancelCallback = std::move(cancel);
  buttonAmount = std::move(amount);
  const CommonEventData* row = Game().data->commonEvents.GetCommonEventData(eventID);
  if (!row) {
    Log::Warning("CommonEventData is null eventID:{}", eventID);
    return Finish(false);
  }
  commonEventData = *row;
  node->SetActive(true);
  Begin();
}

void BaseCommonEventTemplate::DoHide() {
  commonEventPanel->DoHide();
  node->SetActive(false);
}

void BaseCommonEventTemplate::Finish(bool completed) {
  Invoke(completed ? completeCallback : cancelCallback);
  DoHide();
}

void CommonEventTemplate_1::Describe(Properties& properties) {
  properties.Add("backImgs", backImgs);
  properties.Add("foreImgs", foreImgs);
}

void CommonEventTemplate_1::InitData(Ref<CommonEventPanel> panel) {
  BaseCommonEventTemplate::InitData(panel);
  content = node->Find("Content");
  rolesNode = content->Find("Roles");
  titleNode = content->Find("Title");
  contentTipNode = content->Find("ContentTip");
  selectBtnNode = content->Find("SelectBtn");
  btn_0 = selectBtnNode->Find("Btn_0");
  btn_1 = selectBtnNode->Find("Btn_1");
  closeInterface = node->Find("CloseInterface");
  leftCharacters = rolesNode->Find("LeftCharacters")->AllInTree<Skeleton>();
  rightCharacter = rolesNode->Get<Skeleton>("RightCharacters/RightCharacter");
  effectSpine = rolesNode->Get<Skeleton>("RightCharacters/EffectSpine");
  rolesNodeEndPos = rolesNode->LocalPosition();
  contentTipNodeEndPos = contentTipNode->LocalPosition();
  selectBtnNodePos = selectBtnNode->LocalPosition();
  contentPos = content->LocalPosition();
  moreMarker = closeInterface->Find("more");
  moreMarkerOffset = moreMarker->LocalPosition() - contentTipNodeEndPos;
  paperSize = contentTipNode->Size();
  lineSize = contentTipNode->Find("text")->Size();

  OnClick(btn_0, "", [this] { OnClickBtn_0(); });
  OnClick(btn_1, "", [this] { OnClickBtn_1(); });
  OnClick(closeInterface, "", [this] { OnClickCloseInterface(); });
}

void CommonEventTemplate_1::Begin() {
  aning = true;
  talkState = TalkState::Start;
  preTalkIndex = endTalkIndex = 0;
  DressScene();
  Slide(true, [self = Ref(this)] { self->OnSlidIn(); });
  UpdateContentTip();
  for (const Ref<Node>& part : {titleNode, selectBtnNode, closeInterface}) part->SetActive(false);
}

void CommonEventTemplate_1::DressScene() {
  const EventTemplateData_1 data = commonEventData.templateData.value_or(EventTemplateData_1());
  SetText(titleNode, "text", Tr(commonEventData.eventTitle));
  SetText(btn_0, "Text (TMP)", Tr(data.btnLeftText, buttonAmount));
  SetText(btn_1, "Text (TMP)", Tr(data.btnRightText, buttonAmount));
  SetHeight(btn_0, 0);
  SetHeight(btn_1, 0);

  FitToScreen();
  ShowOneOf(rolesNode->Get<Image>("BackBG"), backImgs, data.backImgs);
  ShowOneOf(rolesNode->Get<Image>("ForeBG"), foreImgs, data.foreImgs);
  for (const Ref<Skeleton>& character : leftCharacters) {
    character->SetSkin(fmt::format("E{}-A0", ScreenRandom::Get().Range(1, 5)));
    character->Initialize();
  }
  PlayOnLeftCharacters("Idle-1");
  rightCharacter->SetRig(LoadCharaSpine(Game().run->nowCharaId, false));
  rightCharacter->Play("Idle-1", true);
  effectSpine->node->SetActive(false);
}

void CommonEventTemplate_1::FitToScreen() {
  rolesNode->SetScale(Game().screenFit->ScreenScale());
  // The paper and the buttons keep inside a narrow window; a wider one than the designed leaves width to spare, and
  // there they grow with the picture above them, so that their words do not shrink beside it.
  paperScale = Game().screenFit->ScreenScale();
  for (const Ref<Node>& part : {contentTipNode, selectBtnNode, moreMarker}) part->SetScale(paperScale);
  FitPaper();
}

void CommonEventTemplate_1::FitPaper() {
  const Ref<Node> line = contentTipNode->Find("text");
  const Ref<Text> words = line->Get<Text>();
  line->SetSize(lineSize);
  // The paper grows until its line holds its words at their full size: first evenly into the room between the
  // picture above and the buttons below, as the paper stands scaled at rest, then downwards, the buttons going down
  // with it, as far as the window's foot leaves them room, and then the whole scene rising as far as its top does.
  content->SetLocalPosition(contentPos);
  const float middle = contentTipNodeEndPos.y, half = paperScale * paperSize.y / 2;
  const float above = rolesNode->LocalPosition().y - rolesNode->localScale.y * rolesNode->Size().y / 2;
  const float below = selectBtnNodePos.y + paperScale * btn_0->Size().y / 2;
  const float between = std::min(above - (middle + half), middle - half - below) / paperScale - kPaperMargin;
  float foot = node->BoundsIn(*content).min.y;
  // On the map the run's bar stands at the foot, and the buttons stay clear of it.
  if (const Ref<Node> bar = Game().statusBars->dungeon_charaProfile; bar && bar->IsActiveInHierarchy())
    foot = std::max(foot, bar->BoundsIn(*content).Max().y);
  foot += kFootMargin;
  const float under = (selectBtnNodePos.y - paperScale * btn_0->Size().y / 2 - foot) / paperScale;
  const float titleTop = titleNode->LocalPosition().y + titleNode->Size().y * (1 - titleNode->pivot.y);
  const float rise = std::max(node->BoundsIn(*content).Max().y - kFootMargin - titleTop, 0.f) / paperScale;
  float grow = 0, drop = 0;
  while (words->ShownSize() < words->fontSize - 0.001f) {
    if (grow < between) {
      grow = std::min(grow + kPaperStep, between);
    } else if (drop < under + rise) {
      drop = std::min(drop + 2 * kPaperStep, under + rise);
    } else {
      break;
    }
    line->SetSize(lineSize + Vec2(0, 2 * grow + drop));
  }
  // Grown, the line keeps a little clear of the name above it and of the paper's rim below.
  if (grow + drop > 0) {
    grow < between ? grow = std::min(grow + kLineRim / 2, between) : drop = std::min(drop + kLineRim, under + rise);
    line->SetSize(lineSize + Vec2(0, 2 * grow + drop));
  }
  // What it grows downwards leaves its top where it was.
  contentTipNode->SetSize(paperSize + Vec2(0, 2 * grow + drop));
  contentTipNode->pivot.y = 1 - (paperSize.y / 2 + grow) / contentTipNode->sizeDelta.y;
  selectBtnNode->SetLocalPosition(selectBtnNodePos - Vec3(0, drop * paperScale, 0));
  const Vec3 lifted(0, std::max(drop - under, 0.f) * paperScale, 0);
  content->SetLocalPosition(contentPos + lifted);
  // The next-line mark stays at the paper's corner, which comes in with the paper's scale.
  moreMarker->SetLocalPosition(contentTipNodeEndPos + lifted +
                               (moreMarkerOffset - Vec3(0, grow + drop, 0)) * paperScale);
}

void CommonEventTemplate_1::Slide(bool in, Action onEnd) {
  SlideAndFade(rolesNode, rolesNodeEndPos, rolesNode->Size().x, in, std::move(onEnd));
  SlideAndFade(contentTipNode, contentTipNodeEndPos, -contentTipNode->Size().x, in);
  FadeBackdrop(node->Get<Image>("BlackBG"), kDimAlpha, in);
  FadeBackdrop(content->Get<Image>("BlackBG"), 1, in);
}

void CommonEventTemplate_1::OnSlidIn() {
  aning = false;
  for (const Ref<Node>& part : {titleNode, selectBtnNode, closeInterface}) part->SetActive(true);
  DoScale(titleNode, {1, 0}, {1, 1}, kFadeTime);
}

void CommonEventTemplate_1::UpdateContentTip() {
  const CommonEventData& row = commonEventData;
  if (talkState == TalkState::Start) {
    const bool talking = row.talkList.HasIndex(preTalkIndex);
    closeInterface->SetActive(talking);
    ShowButtons(!talking && !row.endList.Empty());
    if (talking) return ShowLine(row.talkList[preTalkIndex++], kTalkLineY);
    if (!row.endList.Empty()) return;
    talkState = TalkState::End;
    PlayHappAni();
  }

  const bool ending = row.endList.HasIndex(endTalkIndex);
  closeInterface->SetActive(ending);
  ending ? ShowLine(row.endList[endTalkIndex++], kEndLineY) : PlayClosingEffect();
}

void CommonEventTemplate_1::ShowLine(const EventCharacterData& line, float heightUnderName) {
  const bool named = !line.character.empty();
  SetText(contentTipNode, "CharacterName", named ? Tr(line.character) : "");
  // From the paper's middle, wherever its pivot stands.
  SetText(contentTipNode, "text", Tr(line.language))->node->anchoredPosition.y = named ? heightUnderName : 0;
  FitPaper();
}

void CommonEventTemplate_1::ShowButtons(bool shown) {
  btn_0->SetActive(shown);
  btn_1->SetActive(shown);
}

void CommonEventTemplate_1::PlayOnLeftCharacters(const std::string& animation) {
  for (const Ref<Skeleton>& character : leftCharacters) {
    DoDelay(character->node, ScreenRandom::Get().Range(0.f, 0.3f), [=] { character->Play(animation, true); });
  }
}

void CommonEventTemplate_1::PlayHappAni() {
  PlayOnLeftCharacters("Idle-Event");
  rightCharacter->Play("Choose-1", true);
}

void CommonEventTemplate_1::PlayClosingEffect() {
  effectSpine->node->SetActive(true);
  PlaySfx("event:/sfx/stage/zone_hotspring");
  DoDelay(node, effectSpine->Play("shifa")->duration + 0.1f, [self = Ref(this)] {
    DoScale(self->titleNode, {1, 1}, {1, 0}, kFadeTime);
    self->Slide(false, [self] { self->Finish(true); });
  });
}

void CommonEventTemplate_1::OnClickBtn_0() {
  if (std::exchange(aning, true)) return;
  PlayHappAni();
  RaiseButton(btn_0, [self = Ref(this)] {
    self->ShowButtons(false);
    self->talkState = TalkState::End;
    self->aning = false;
    self->UpdateContentTip();
  });
}

void CommonEventTemplate_1::OnClickBtn_1() {
  if (std::exchange(aning, true)) return;
  Slide(false, {});
  RaiseButton(btn_1, [self = Ref(this)] { self->Finish(false); });
}

void CommonEventTemplate_1::OnClickCloseInterface() {
  if (std::exchange(aning, true)) return;
  UpdateContentTip();
  List<float> pulse;
  for (const float step : kPulse) pulse.Add(step * paperScale);
  PopScale(contentTipNode, pulse, [self = Ref(this)] {
    self->aning = false;
    const bool talkIsOver = !self->commonEventData.talkList.HasIndex(self->preTalkIndex);
    if (self->talkState == TalkState::Start && talkIsOver) self->UpdateContentTip();
  });
}

}  // namespace quennet
