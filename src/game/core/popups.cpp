#include "game/core/popups.h"

#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "framework/pool_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization.h"
#include "game/map/map_notes.h"

namespace quennet {
namespace {

constexpr float kPopInSeconds = 0.1f;
constexpr float kPopOutSeconds = 0.2f;
/// How long a scene switch keeps the screen covered.
constexpr float kCoveredSeconds = 0.1f;

constexpr const char* kPopupWindow = "hint_popout_window";
constexpr const char* kBackdrop = "BlackImg";
// The layout names its buttons the other way round.
constexpr const char* kConfirmButton = "detail/confirm_cancel/cancel";
constexpr const char* kCancelButton = "detail/confirm_cancel/confirm";

void Close(Ref<Node> popup) {
  for (const char* button : {kBackdrop, kConfirmButton, kCancelButton}) OnClick(popup, button, {});
  DoTweenConfig::DoScale(popup->Find("detail"), popup->localScale, {0, 0}, kPopOutSeconds,
                         EaseType::AcDecelerateStrongly, [popup] { popup->SetActive(false); });
}

void SetUpButton(Ref<Node> popup, const char* path, const std::string& label, const Action& callback, bool closes) {
  const Ref<Node> button = Show(popup, path, callback != nullptr);
  SetText(button, "Text", label);
  OnTap(button, "", [popup, callback, closes] {
    // Closing comes first, so that a callback that fails cannot leave the pop-up in the way.
    if (closes) Close(popup);
    Invoke(callback);
  });
}

/// The answers' height as the layout gives it, and how much more a long answer's words may take.
constexpr float kAnswerHeight = 1.4f;
constexpr float kAnswerRowHeight = 1.45f;
constexpr float kMostAnswerGrowth = 0.9f;
/// What an answer that grows adds to its lines' height, so that they keep clear of its rims as one line does, rather
/// than fill its face from rim to rim ("Porzuć / wyprawę").
constexpr float kGrownRim = 0.3f;

/// Both answers grow alike to hold the longer one's lines at their size ("Give up the / run"), rather than shrink them.
void FitAnswers(Ref<Node> popup) {
  const Ref<Node> buttons[] = {popup->Find(kConfirmButton), popup->Find(kCancelButton)};
  float lacking = 0;
  for (const Ref<Node>& button : buttons) {
    button->sizeDelta.y = kAnswerHeight;
    const Text& words = *button->Get<Text>("Text");
    if (button->IsActiveSelf()) lacking = std::max(lacking, words.PreferredHeight() - words.node->Size().y);
  }
  const float growth = std::clamp(lacking > 0 ? lacking + kGrownRim : 0, 0.f, kMostAnswerGrowth);
  for (const Ref<Node>& button : buttons) button->sizeDelta.y = kAnswerHeight + growth;
  popup->Find("detail/confirm_cancel")->sizeDelta.y = kAnswerRowHeight + growth;
}

void SetUpButtons(Ref<Node> popup, const HintPopwindow& hint) {
  const bool bothClose = hint.isBlock && !hint.closeOnConfirm && !hint.closeOnCancel;
  SetUpButton(popup, kCancelButton, hint.cancelTxt == "No" ? Tr("ui_cancel") : hint.cancelTxt, hint.cancelCallback,
              hint.closeOnCancel || bothClose);
  SetUpButton(popup, kConfirmButton, hint.confirmTxt == "Yes" ? Tr("ui_confirm") : hint.confirmTxt,
              hint.confirmCallback, hint.closeOnConfirm || bothClose);
  // A pooled pop-up may have asked the other kind of question last.
  const bool leaves = hint.confirmLeaves;
  SetSprite(popup->Find(kConfirmButton), "", Resources::Get().LoadSprite(leaves ? "UI/button_red" : "UI/button_green"));
  SetSprite(popup->Find(kCancelButton), "", Resources::Get().LoadSprite(leaves ? "UI/button_green" : "UI/button_red"));
  Show(popup, "detail/confirm_cancel", hint.confirmCallback || hint.cancelCallback);
  FitAnswers(popup);
  const Ref<Button> backdrop = OnClick(
      popup, kBackdrop, hint.isBlock ? Action() : [popup] { Close(popup); });
  // A hint that asks nothing goes with the tap that goes on to what it covers; a question keeps its answer apart.
  backdrop->passesTaps = !hint.isBlock && !hint.confirmCallback && !hint.cancelCallback;
}

void SetUpLink(Ref<Node> link, const std::string& href) {
  link->SetActive(!href.empty());
  if (href.empty()) return;
  const List<std::string> parts = Split(href, '#');
  SetText(link, "", parts[0]);
  OnClick(link, "", [address = parts[1]] {
    if (!address.empty()) Application::Get().OpenUrl(address);
  });
}

void SetUpTexts(Ref<Node> detail, const HintPopwindow& hint) {
  const std::string title = hint.title.empty() ? Tr("ui_popwin_hint") : hint.title;
  SetText(Show(detail, "Title", !title.empty()), "title", title);
  Show(detail, "bar", title.empty());
  SetText(Show(detail, "statement", !hint.descBefore.empty()), "Text", hint.descBefore);
  SetUpLink(detail->Find("statement/href"), hint.href);
  Show(detail, "downward", !hint.descAfter.empty());
  SetText(Show(detail, "statement_levelup", !hint.descAfter.empty()), "Text", hint.descAfter);
}

/// Above this share of the way the cells are darkened into a black screen.
constexpr float kDarkCover = 0.5f;

/// From 0, where the scene is clear, to 1, where it is covered.
void SetWipe(Ref<Image> visual, float cover) {
  visual->material.SetFloat("_Scale", cover * 100);
  visual->material.SetFloat("_Black", std::max((cover - kDarkCover) / (1 - kDarkCover), 0.f));
}

/// The box of a message and of what stands out of it, its badge and its OK, in its parent's units.
Rect MessageBounds(const Node& face) {
  const Node& layer = *face.Parent();
  Rect bounds = face.BoundsIn(layer);
  for (const Ref<Node>& part : face.Children()) {
    if (!part->IsActiveSelf()) continue;
    const Rect more = part->BoundsIn(layer);
    const Vec2 low = glm::min(bounds.min, more.min), high = glm::max(bounds.Max(), more.Max());
    bounds = {low, high - low};
  }
  return bounds;
}

}  // namespace

Popups::Popups(GameMain& game) : Topic(game) { Bind(root_sceneSwitch, "root_sceneSwitch"); }

Ref<Node> Popups::CallHintPopwindow(HintPopwindow hint) {
  const Ref<Node> popup = PoolMgr::Of(LoadPrefabAB(kPopupWindow))->Usable(game.roots->PopoutWindowLayer)->node;
  // A message put away without a tap leaves its pop-up to be used again.
  if (popup == told) told = nullptr;
  popup->SetAsLastSibling();
  const Ref<Node> detail = popup->Find("detail");
  // The first box of all may have been moved clear of the title.
  detail->anchoredPosition = {0, 0};
  SetUpTexts(detail, hint);
  SetUpButtons(popup, hint);
  RebuildLayout(detail);

  detail->SetScale(1);
  if (!hint.isBlock) DoTweenConfig::DoScale(detail, {0, 0}, {1, 1}, kPopInSeconds);
  return popup;
}

void Popups::Tell(std::string message, Action onClose) {
  // It only tells, so its one button is the plain acknowledgement.
  Ask({.descBefore = std::move(message),
       .confirmTxt = Tr("ui_ok"),
       .confirmCallback = onClose ? std::move(onClose) : [] {}});
}

void Popups::Ask(HintPopwindow question) {
  waiting.push_back(std::move(question));
  TellWaiting();
}

void Popups::TellWaiting() {
  if (told && !told->IsActiveSelf()) told = nullptr;
  if (told || waiting.empty()) return;
  HintPopwindow next = std::move(waiting.front());
  waiting.pop_front();
  ShowTold(std::move(next));
}

void Popups::ShowTold(HintPopwindow next) {
  const auto thenTheNext = [this](Action answer) -> Action {
    return [this, answer = std::move(answer)] {
      Invoke(answer);
      // The next one comes up once this one has shrunk away.
      DoTweenConfig::DoDelay(game.node, kPopOutSeconds, [this] { TellWaiting(); });
    };
  };
  next.confirmCallback = thenTheNext(std::move(next.confirmCallback));
  if (next.cancelCallback) next.cancelCallback = thenTheNext(std::move(next.cancelCallback));
  next.isBlock = true;
  next.closeOnConfirm = next.closeOnCancel = true;
  told = CallHintPopwindow(std::move(next));
}

void Popups::OpenTempPopHint(bool open, const std::string& info, TempPopHint style) {
  if (!open) {
    if (ui_TempPopHint_root) FadeOutAndDestroy(ui_TempPopHint_root);
    return;
  }

  const Ref<Node> toast = Instantiate(Resources::Get().LoadTemplate("UI/Panel/TempHint"), game.roots->uiRoot);
  ui_TempPopHint_root = toast;
  const Ref<Node> red = Show(toast, "red", style == TempPopHint::red);
  const Ref<Node> purple = Show(toast, "purple", style == TempPopHint::purple);
  const Ref<Node> face = style == TempPopHint::purple ? purple : red;
  // As the other windows, narrower on a narrow screen.
  face->SetScale(game.screenFit->CappedScale());
  SetText(face, "ctn/tmp", info);
  // Over a run's map it leaves the hero in sight, and the sign, gate or figure beside him that it speaks of.
  face->Add<ClearOfTheMapFigures>()->Start([face] { return std::pair(MessageBounds(*face), 0.f); }, true);

  const Ref<Button> button = OnTap(face, "btn", [toast] { FadeOutAndDestroy(toast); });
  button->interactable = false;
  FadeIn(toast, [button] {
    if (button) button->interactable = true;
  });
  game.localization->RefreshLocalization(toast);
}

Ref<Node> Popups::TempPopHintFace() const {
  if (!ui_TempPopHint_root || !ui_TempPopHint_root->IsActiveInHierarchy()) return nullptr;
  for (const char* face : {"red", "purple"}) {
    const Ref<Node> shown = ui_TempPopHint_root->TryFind(face);
    if (shown && shown->IsActiveSelf()) return shown;
  }
  return nullptr;
}

bool Popups::OverTheScene() const {
  if (TempPopHintFace()) return true;
  // The pop-ups share their layer with the short notes that fade by themselves, which wait on nobody.
  const Ref<Node> layer = game.roots->PopoutWindowLayer;
  return layer && layer->Children().Any([](const Ref<Node>& window) {
    return window->IsActiveSelf() && window->name.starts_with(kPopupWindow);
  });
}

bool Popups::SwitchingScene() const { return root_sceneSwitch->IsActiveSelf(); }

void Popups::MakeSceneSwitch(float durTime, Action onInvoke) {
  const float half = durTime * 0.5f;
  const Ref<Image> visual = root_sceneSwitch->Get<Image>("visual");
  PlaySfx("event:/sfx/sfx_sceneTrans");
  root_sceneSwitch->SetActive(true);
  SetWipe(visual, 0);
  visual->raycastTarget = true;

  const auto cover = [visual](DoTweenClip& clip) {
    SetWipe(visual, Ease(EaseType::AccelerateStrongly, clip.Progress()));
  };
  const auto uncover = [visual](DoTweenClip& clip) {
    const float cover = 1 - Ease(EaseType::DecelerateStrongly, clip.Progress());
    SetWipe(visual, cover);
    // Once the dark has lifted the new scene shows between the shrinking cells, and a tap is meant for what it shows.
    visual->raycastTarget = cover > kDarkCover;
  };
  DoTweenConfig::DoUpdate(game.node, cover, half, std::move(onInvoke));
  DoTweenConfig::DoDelay(game.node, half + kCoveredSeconds, [=, this] {
    DoTweenConfig::DoUpdate(game.node, uncover, half, [this] { root_sceneSwitch->SetActive(false); });
  });
}

}  // namespace quennet
