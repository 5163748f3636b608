#include "game/shops/weapon_shop.h"

#include "base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/achieve_counters.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/static_config.h"
#include "game/map/hex_grid.h"
#include "game/map/map_flow.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop.h"
#include "game/shops/shop_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kPickSeconds = 1;
constexpr const char* kKeeper = "bg/bg_shop/bg_star/boss";

constexpr Color kInk{0.141f, 0.102f, 0.227f};
/// The names stand on paper, where headings are plain ink; the picture beside each tells the offers apart.
constexpr std::array powerUp2Colors{
    PowerUp2Color{PowerUpType::造卡, kInk, kInk},
    PowerUp2Color{PowerUpType::附魔, kInk, kInk},
    PowerUp2Color{PowerUpType::牌型, kInk, kInk},
};

/// The run's counter of a power-up that the card select applies.
std::optional<TotalVal> CounterOf(PowerUpType type) {
  switch (type) {
    case PowerUpType::牌型: return TotalVal::当前章节升级技能的次数;
    case PowerUpType::升卡: return TotalVal::当前章节精炼武器的次数;
    case PowerUpType::造卡: return TotalVal::当前章节制造武器的次数;
    case PowerUpType::减卡: return TotalVal::当前章节摧毁武器的次数;
    case PowerUpType::附魔: return TotalVal::当前章节附魔武器的次数;
    default: return std::nullopt;
  }
}

void ShowCardRune(Ref<Node> slot, const CardRune& cardRune) {
  SetText(slot, "desc_cardRune", KeepLastAsideWhole(cardRune.Desc()));
  SetSprite(slot, "crIcon", cardRune.Data().img);
  SetText(slot, "title_cardRune", Tr(cardRune.Data().title));
}

}  // namespace

PowerUp2Color WeaponShop::GetColorData(PowerUpType powerUpType) {
  const auto found = std::ranges::find(powerUp2Colors, powerUpType, &PowerUp2Color::pType);
  return found == powerUp2Colors.end() ? powerUp2Colors.front() : *found;
}

void WeaponShop::OpenWeaponShop(bool open, bool tempShop) {
  if (open) {
    Enter(tempShop);
  } else if (root_shop_weapon && phase != Phase::Leaving) {
    Leave();
  }
}

void WeaponShop::FitToScreen() {
  if (!root_shop_weapon) return;
  root_shop_weapon->Find("ItemGroup")->SetScale(game.screenFit->CappedScale());
  FitOfferLines();
}

namespace {

/// The look sets no word smaller than this, in units of the window's height.
constexpr float kLeastWordUnits = 0.38f;
constexpr float kLineGrowthStep = 0.05f;
/// The most that a box of lines grows: a third line of a service's words in the script of the tallest lines, or a
/// second line of the mark's.
constexpr float kMostLineGrowth = 1.2f;
/// Kept between the lowest tray and the way out.
constexpr float kExitMargin = 0.2f;

/// Grows the box of the words down from its designed height until they keep `least` or their own size, if smaller, as
/// far as `room` lets it.
float GrowFor(Text& words, float designed, float least, float room) {
  Node& box = *words.node;
  box.sizeDelta.y = designed;
  const float wanted = std::min(words.fontSize, least) - 0.001f;
  float growth = 0;
  while (words.ShownSize() < wanted && growth + kLineGrowthStep <= std::min(kMostLineGrowth, room)) {
    growth += kLineGrowthStep;
    box.sizeDelta.y = designed + growth;
  }
  return growth;
}

}  // namespace

// The offers are scaled down with a narrow window, and a long line of a service or of the enchantment's mark then
// shrank under the least size ("Ставит метку на карты одного вида до конца похода." at 0.362): such a line takes
// another instead, its tray growing down under it and the trays below going down as far. A wide window leaves the
// words their size, and the trays theirs.
void WeaponShop::FitOfferLines() {
  const Ref<Node> offers = root_shop_weapon->Find("ItemGroup");
  if (!offerDesign) {
    OfferDesign design;
    for (int i = 0; i < offers->ChildCount(); ++i) {
      design.trays.Add(offers->Child(i)->LocalPosition());
      design.heights.Add(offers->Child(i)->sizeDelta.y);
    }
    const Ref<Node> first = offers->Child(0);
    design.desc = first->Find("desc")->sizeDelta.y;
    design.mark = first->Find("desc_cardRune")->sizeDelta.y;
    design.pill = first->Find("cardRuneBg")->sizeDelta.y;
    design.markAt = first->Find("desc_cardRune")->anchoredPosition;
    design.pillAt = first->Find("cardRuneBg")->anchoredPosition;
    design.titleAt = first->Find("title_cardRune")->anchoredPosition;
    design.iconAt = first->Find("crIcon")->anchoredPosition;
    offerDesign = design;
  }
  const OfferDesign& design = *offerDesign;
  const float least = kLeastWordUnits / game.screenFit->CappedScale();
  // The trays grow no further down than the way out leaves them room.
  const float designedFoot = design.trays.Last().y - design.heights.Last() / 2;
  const float exitTop = root_shop_weapon->Find("Btn_ExitShop")->BoundsIn(*offers).Max().y;
  float room = std::max(designedFoot - exitTop - kExitMargin, 0.f);
  float above = 0;
  for (int i = 0; i < offers->ChildCount() && i < design.trays.Count(); ++i) {
    const Ref<Node> tray = offers->Child(i);
    float growth = GrowFor(*tray->Get<Text>("desc"), design.desc, least, room);
    // The mark's box stands on the tray's foot: it grows upwards, and everything of the mark rises with it.
    if (const Ref<Node> mark = tray->Find("desc_cardRune"); mark->IsActiveSelf()) {
      const float markGrowth = GrowFor(*mark->Get<Text>(), design.mark, least, room - growth);
      const Vec2 up(0, markGrowth);
      mark->anchoredPosition = design.markAt + up / 2.f;
      tray->Find("cardRuneBg")->sizeDelta.y = design.pill + markGrowth;
      tray->Find("cardRuneBg")->anchoredPosition = design.pillAt + up / 2.f;
      tray->Find("title_cardRune")->anchoredPosition = design.titleAt + up;
      tray->Find("crIcon")->anchoredPosition = design.iconAt + up / 2.f;
      growth += markGrowth;
    }
    // It keeps its top where it stood, below the trays above it as they have grown.
    tray->sizeDelta.y = design.heights[i] + growth;
    tray->SetLocalPosition(design.trays[i] - Vec3(0, above + growth / 2, 0));
    above += growth;
    room -= growth;
  }
}

void WeaponShop::InitShop_Weapon() {
  root_shop_weapon = MakeShopPanel(game, "UI/Panel/Shop_Weapon");
  offerDesign.reset();
  const Ref<Node> offers = root_shop_weapon->Find("ItemGroup");
  FitToScreen();
  for (int i = 0; i < offers->ChildCount(); ++i) OnClick(offers->Child(i), "", [this, i] { OnClickPowerUpItem(i); });
  OnClick(root_shop_weapon, "Btn_ExitShop", [this] {
    PressBounce(root_shop_weapon->Find("Btn_ExitShop"));
    OpenWeaponShop(false);
  });
  OnClick(root_shop_weapon, "bg/bg_shop/bg_star/clickArea",
          [this] { root_shop_weapon->Get<Skeleton>(kKeeper)->PlayThenLoop("Idle_3", "Idle_1"); });
}

void WeaponShop::Enter(bool tempShop) {
  // A panel on its way out is left to remove itself.
  if (!root_shop_weapon || phase == Phase::Leaving) InitShop_Weapon();
  const Ref<Node> panel = root_shop_weapon;
  phase = Phase::Choosing;
  tempWeaponShop = tempShop;
  SetClickable(panel, false);
  PlaySfx("event:/sfx/stage/store/zone_weaponStore");
  panel->Get<Skeleton>("bg/bg_shop/bg_ground/chara")->SetRig(LoadCharaSpine(game.run->nowCharaId, false));
  ShowRoom(false);

  const auto behind = [this] {
    ShowRoom(true);
    if (!tempWeaponShop) game.runeBar->root_runeGroupCtn->SetActive(false);
    StatisticsCollector::RecordEnterMenu(VT_GlobalStage::weaponShop, ShopSubStage(game));
    ResetDrawPile(game);
    RefreshShop_Weapon();
    game.runes->TriRuneEvent(RuneEvent::进入武器店时);
  };
  DrawCurtain(behind, [panel] {
    SetClickable(panel, true);
    panel->Get<Graphic>("ani")->raycastTarget = false;
  });
}

void WeaponShop::Leave() {
  phase = Phase::Leaving;
  SetClickable(root_shop_weapon, false);
  PlaySfx("event:/sfx/stage/store/zone_leaveWeaponStore");
  StatisticsCollector::RecordExitMenu(VT_GlobalStage::weaponShop, ShopSubStage(game));

  const auto behind = [this] {
    ShowRoom(false);
    if (tempWeaponShop) return;
    game.runeBar->root_runeGroupCtn->SetActive(true);
    ShrinkTileAway();
  };
  DrawCurtain(behind, [panel = root_shop_weapon] { DestroyNow(panel); });
}

void WeaponShop::DrawCurtain(Action behind, Action onEnd) {
  const Ref<Skeleton> curtain = root_shop_weapon->Get<Skeleton>("ani/spine");
  root_shop_weapon->Get<Graphic>("ani")->raycastTarget = true;
  DoDelay(game.node, curtain->Play("play1")->duration, [=, this] {
    if (!curtain) return;
    behind();
    DoDelay(game.node, curtain->Play("play3")->duration, [curtain, onEnd] {
      if (curtain) onEnd();
    });
  });
}

void WeaponShop::ShowRoom(bool shown) {
  for (const char* path : {"bg", "ItemGroup", "Btn_ExitShop"}) Show(root_shop_weapon, path, shown);
}

void WeaponShop::ShrinkTileAway() {
  const MapTilePtr tile = game.map->nowNpcGridData;
  if (!tile) return;
  game.map->clickBlock = true;
  DoScale(tile->tile->Icon()->node, {1, 1}, {0, 0}, kTime, EaseType::AnticipateOvershoot,
          [this, icon = tile->tile->Icon()] {
            game.map->clickBlock = false;
            ConsumeShopTile(game);
            // A key may put another icon on the cell.
            if (icon) icon->node->SetScale(1);
          });
}

void WeaponShop::RefreshShop_Weapon() {
  root_shop_weapon->Get<Skeleton>(kKeeper)->PlayThenLoop(PickGesture("Idle_2", "Idle_3"), "Idle_1");
  nowSellingPowerUpData = {PowerUpType::附魔, PowerUpType::造卡, PowerUpType::牌型};
  Log::Info("回放：刷新武器={}", game.run->seedOffset);
  shop_weapon_nowCardRune = game.cardSelect->GetRandomCardRuneID();
  Log::Info("回放：刷新武器={}", game.run->seedOffset);
  RefreshWeaponShopItemUi();
}

void WeaponShop::RefreshWeaponShopItemUi() {
  FillList(root_shop_weapon->Find("ItemGroup"), nowSellingPowerUpData.Count(), [this](Ref<Node> slot, int i) {
    const PowerUpType type = nowSellingPowerUpData[i];
    slot->SetScale(1);
    Show(slot, "spine_vfx", false);
    for (const char* path : {"cardRuneBg", "desc_cardRune", "crIcon", "title_cardRune"})
      Show(slot, path, type == PowerUpType::附魔);
    if (type == PowerUpType::附魔) ShowCardRune(slot, CardRune(shop_weapon_nowCardRune));

    const Ref<Skeleton> picture = slot->Get<Skeleton>("spine");
    picture->SetSkin(StaticConfig::GetSpineSkinStr(type));
    picture->color = kWhite;
    picture->Play("Idle-0");

    const Ref<Text> name = SetText(slot, "name/tmp", StaticConfig::GetNameStr(type));
    name->color = GetColorData(type).color;
    name->outlineColor = GetColorData(type).color_outLine;
    SetText(slot, "desc", StaticConfig::GetDescStr(type));
  });
  FitOfferLines();
}

void WeaponShop::OnClickPowerUpItem(int index) {
  if (phase != Phase::Choosing) return;
  phase = Phase::Picked;
  const PowerUpType type = nowSellingPowerUpData[index];
  ShowPick(index);

  const std::optional<TotalVal> counter = CounterOf(type);
  if (!counter) {
    game.achieve->AddAchieveData(AchieveType::累计购买神秘宝箱的次数达到X次, 1);
    // No card select follows that would close the shop.
    DoDelay(game.node, kPickSeconds + kTime, [this] { OpenWeaponShop(false); });
    return;
  }
  ++game.run->totalValDic.GetOrAdd(*counter);
  game.runeShop->holdShopBuy = true;
  DoDelay(game.node, kPickSeconds, [this, type] {
    game.runeShop->holdShopBuy = false;
    game.cardSelect->OpenCardSelect(true, type);
  });
}

void WeaponShop::ShowPick(int index) {
  PlaySfx("event:/sfx/sfx_selectForge");
  SetClickable(root_shop_weapon, false);
  DoHide(root_shop_weapon->Find("Btn_ExitShop"));
  // Its words name the offers, and would show faintly through the select that follows.
  DoHide(root_shop_weapon->Find("bg/bg_shop/sign"));

  const Ref<Node> offers = root_shop_weapon->Find("ItemGroup");
  const Ref<Node> chosen = offers->Child(index);
  for (const Ref<Node>& slot : offers->Children()) {
    if (slot != chosen) DoHide(slot);
  }
  const Tween pause = DoDelay(chosen, kPickSeconds, [offers] {
    if (offers) offers->SetActive(false);
  });
  DoScale(pause, {1, 1}, {0, 0}, kTime, kEaseOut);

  Show(chosen, "spine_vfx")->Get<Skeleton>()->Play("Play2");
  const Ref<Skeleton> picture = chosen->Get<Skeleton>("spine");
  picture->Play("Play");
  picture->Queue("Idle-1");
}

}  // namespace quennet
