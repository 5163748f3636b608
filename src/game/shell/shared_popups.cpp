#include "game/shell/shared_popups.h"

#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "framework/pool_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/map/map_notes.h"
#include "game/runes/rune.h"
#include "game/runes/rune_data.h"
#include "game/shell/ad_mgr.h"
#include "game/shell/widgets/effect_widgets.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr const char* kToast = "hint_popText";
constexpr int kPooledToasts = 5;
/// Between a toast and the control that it answers, and between a toast and the top of the screen.
constexpr float kToastGap = 0.5f;
constexpr float kToastMargin = 1.5f;
/// How much larger than its size a toast stands at the top of its pop.
constexpr float kPopPeak = 1.2f;
constexpr std::string_view kRibbon = "UI/ribbon";
constexpr float kCardSeconds = 0.2f;
constexpr float kBackdropAlpha = 0.8f;
constexpr Color kTalismanFrame{11 / 255.f, 87 / 255.f, 140 / 255.f};
constexpr Color kAccessoryFrame{146 / 255.f, 81 / 255.f, 28 / 255.f};

void ShowRuneTexts(Ref<Node> detail, const Rune& rune, bool talisman) {
  const std::string title = Tr(rune.Data().title);
  const std::string description = rune.Desc();
  Show(detail, "bar", title.empty());
  SetText(detail, "Title/title", title)->node->SetActive(!title.empty());
  SetText(detail, "statement/Text", description);
  Show(detail, "statement", !description.empty());

  SetText(Show(detail, "Title/Icon_1", !talisman), "Text", Tr("RuneRare_7"));
  SetText(Show(detail, "Title/Icon_2", talisman), "Text", Tr("RuneType_1"));
  detail->Get<Image>("Frame/Frame")->color = talisman ? kTalismanFrame : kAccessoryFrame;
  RebuildLayout(detail);
}

void ShowRuneArt(Ref<Node> art, const RuneData& data, bool talisman) {
  SetSprite(art, "icon", data.img);
  std::string skin = talisman ? "T_" : "R_";
  SetText(art, "rareName", "");
  if (data.rare >= RuneRare::神话 && data.rare <= RuneRare::普通) {
    SetSprite(art, "rare", GetRareTag(data.rare));
    SetText(art, "rareName", RarityKey(data.rare));
    skin += RunState::isRareClass(data.rare) ? "1" : "2";
  }
  const Ref<Skeleton> skeleton = art->Get<Skeleton>("ResultSpine");
  skeleton->SetSkin(skin);
  skeleton->ClearTracks();
  skeleton->PlayThenLoop("Show", "Idle-2");
  for (const Ref<BoneFollower>& follower : art->AllInTree<BoneFollower>()) follower->Initialize();
}

/// The backdrop takes a tap only between the opening and the closing.
void AnimateRuneCard(Ref<Node> window) {
  const Ref<Node> detail = window->Find("detail");
  const Ref<Button> backdrop = window->Get<Button>("BlackImg");
  const auto close = [=] {
    backdrop->onClick.Clear();
    DoScale(detail, Vec2(window->localScale), {0, 0}, kCardSeconds, kEaseInOut, [window] { window->SetActive(false); });
  };
  backdrop->onClick.Clear();
  DoGraphicAlpha(window->Get<Image>("BlackImg"), 0, kBackdropAlpha, kCardSeconds);
  DoScale(detail, {0, 0}, {1, 1}, kCardSeconds, kEaseInOut, [=] { backdrop->onClick.Set(close); });
}

/// The title ribbon of the window that holds `control`, if it has one.
Ref<Node> RibbonOver(Ref<Node> control) {
  for (Ref<Node> window = control->Parent(); window; window = window->Parent()) {
    for (const Ref<Node>& child : window->Children()) {
      const Ref<Image> image = child->TryGet<Image>();
      if (image && image->sprite && image->sprite->path == kRibbon && child->IsActiveInHierarchy()) return child;
    }
  }
  return nullptr;
}

}  // namespace

Ref<Node> SharedPopups::TakeFromPool(const std::string& name) {
  const Ref<Node> popup = PoolMgr::Of(LoadPrefabAB(name))->Usable(game.roots->PopoutWindowLayer)->node;
  popup->SetAsLastSibling();
  return popup;
}

Ref<Node> SharedPopups::CallHintPopText(const std::string& content, Ref<Node> near) {
  const Ref<Node> toast = TakeFromPool(kToast);
  // A pooled toast may have been widened, or its words made smaller, for the room where it stood last.
  const Ref<Node> design = LoadPrefabAB(kToast);
  for (const char* part : {"bg", "bg/text"}) toast->Find(part)->sizeDelta.x = design->Find(part)->sizeDelta.x;
  toast->Get<Text>("bg/text")->fontSize = design->Get<Text>("bg/text")->fontSize;
  SetText(toast, "bg/text", content);
  toast->Get<ToastMotion>()->HoldFor(content);
  toast->anchoredPosition = LoadPrefabAB(kToast)->anchoredPosition;
  if (near) {
    // A pooled toast may have stood over the map last.
    if (const Ref<ClearOfTheMapFigures> keeping = toast->TryGet<ClearOfTheMapFigures>()) keeping->Start({});
    RebuildLayout(toast);
    const Rect space = toast->Parent()->LocalRect();
    const float halfHeight = toast->Find("bg")->sizeDelta.y * 0.5f;
    const float top = space.Max().y - halfHeight - kToastMargin, bottom = space.min.y + halfHeight + kToastMargin;
    float y = toast->anchoredPosition.y + space.Center().y;
    // Where the player looks, clear of the control itself, and inside the screen; a control that has gone since, as
    // the Sync button when the sync failed, leaves the toast in its usual place.
    if (near->IsActiveInHierarchy())
      y = std::min(near->BoundsIn(*toast->Parent()).Max().y + kToastGap + halfHeight, top);
    // Never over the title of the window that the control is in, rising as it leaves: under the window where the
    // screen has room, else above its title, else as low as the screen's edge lets it stand, over the window's foot
    // and not its title (a long word on a short screen).
    if (const Ref<Node> ribbon = RibbonOver(near)) {
      const Rect title = ribbon->BoundsIn(*toast->Parent()), window = ribbon->Parent()->BoundsIn(*toast->Parent());
      if (y - halfHeight < title.Max().y && y + halfHeight + ToastMotion::kRise > title.min.y) {
        const float above = title.Max().y + kToastGap + halfHeight, under = window.min.y - kToastGap - halfHeight;
        if (under >= bottom) {
          y = under;
        } else if (above <= top) {
          y = above;
        } else {
          y = std::max(under, space.min.y + halfHeight + kToastGap);
        }
      }
    }
    toast->anchoredPosition.y = y - space.Center().y;
  } else {
    KeepOffTheHero(toast);
  }
  PoolMgr::Of(LoadPrefabAB(kToast))->TrimTo(kPooledToasts);
  return toast;
}

// Over the map, where the camera keeps the hero near the middle, a toast in its usual place stood over his head ("The
// new card: Pink Cube") or over the enemy or the stall beside him: it stands where they all show, as near its usual
// place as it can, while the view glides on.
void SharedPopups::KeepOffTheHero(Ref<Node> toast) {
  RebuildLayout(toast);
  toast->GetOrAdd<ClearOfTheMapFigures>()->Start([toast] {
    const Vec2 middle = toast->anchoredPosition + toast->Parent()->LocalRect().Center();
    const Vec2 size = toast->Find("bg")->sizeDelta * kPopPeak;
    return std::pair(Rect{middle - size * 0.5f, size}, ToastMotion::kRise);
  });
}

Ref<Node> SharedPopups::CallRuneHintPopwindow(int runeID) {
  const Rune rune(runeID, RuneType::通用饰品);
  const bool talisman = rune.Data().equipType == Korund::RuneType::Talisman;
  const Ref<Node> window = TakeFromPool("runehint_popout_window");
  ShowRuneTexts(window->Find("detail"), rune, talisman);
  ShowRuneArt(window->Find("RuneObj"), rune.Data(), talisman);
  AnimateRuneCard(window);
  return window;
}

Ref<AdsPopwin> SharedPopups::AdsPopwinCtn() {
  if (!adsPopwinCtn) {
    adsPopwinCtn = TakeFromPool("ads_popwin")->Get<AdsPopwin>();
    adsPopwinCtn->OnInit();
  }
  return adsPopwinCtn;
}

void SharedPopups::RewardedAdPopWindow(const std::string& desc, const std::string& noAdTxt, Action noAdCallback,
                                       const std::string& adTxt, Action adCallback, int duration,
                                       AdsPopwin::AdType adType) {
  if (AdMgr::Instance()->GetAdColdLeftTime() > 0 && duration > 0) {
    CallHintPopText(Tr("ui_hint_coldad"));
    return;
  }
  const Ref<AdsPopwin> window = AdsPopwinCtn();
  window->node->SetAsLastSibling();
  window->OpenAdsWin(true, desc, duration, adType);
  window->RegisterBtnCallback(noAdTxt, std::move(noAdCallback), adTxt, std::move(adCallback));
}

}  // namespace quennet
