#include "game/shops/rune_shop_panel.h"

#include <algorithm>
#include <limits>

#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "framework/native/korund.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/effects.h"
#include "game/battle/floating_texts.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/shops/rune_shop.h"
#include "game/shops/shop_helpers.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kOfferWidth = 11.5f;
/// The offers' rows as the panel is drawn: their height, and how far apart their centres are.
constexpr float kOfferHeight = 3.55f;
constexpr float kOfferPitch = 3.65f;
/// Where the middle row stands below the top of the screen, and where the button row stands above its bottom.
constexpr float kRowsBelowTop = 15.1f;
constexpr float kButtonsAboveBottom = 1.3f;
constexpr float kButtonsHeight = 1.5f;
/// What the lowest row keeps clear above the buttons.
constexpr float kRowsClearance = 0.5f;
/// A row grows at most so much taller than it is drawn, so that it still looks like a shelf.
constexpr float kTallestRow = 1.5f;
/// On a wide window the rows take up to this share of its width, and this width at most, so that a long description
/// takes fewer lines at a size that reads there.
constexpr float kWideRowShare = 0.42f;
constexpr float kWidestRow = 17;
/// The smallest that a description is drawn, in the window's pixels, and in units whatever the window.
constexpr float kLeastDescPixels = 10.5f;
constexpr float kLeastDescUnits = 0.24f;
constexpr float kOfferStaggerSeconds = 0.1f;
constexpr float kFlightSeconds = 0.5f;
constexpr float kRevealDim = 0.7f;
constexpr float kRevealSeconds = 3;
/// Long enough to read the keeper's line twice.
constexpr float kKindLineSeconds = 3.5f;

/// The figure keeps this far inside the screen's edges, in world units.
constexpr float kFigureMargin = 0.1f;
/// And this far from the talismans' note, in the units of the purse.
constexpr float kFigureClearance = 0.3f;

/// A node's rectangle in world units, wherever it lies.
Rect WorldRect(const Node& node, Rect local) {
  Vec2 low(std::numeric_limits<float>::max());
  Vec2 high(std::numeric_limits<float>::lowest());
  for (const Vec2& corner : {local.At({0, 0}), local.At({1, 0}), local.At({0, 1}), local.At({1, 1})}) {
    const Vec2 point(node.TransformPoint({corner, 0}));
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  return Rect{low, high - low};
}

/// How far a label must move so that its lines stay inside the screen both where they are and `rise` higher: down
/// from the top, in from a side. A label taller or wider than the screen keeps its top or its left side inside.
Vec3 ShiftInside(const Node& screen, const Text& label, float rise) {
  const Rect bounds = WorldRect(screen, screen.LocalRect());
  const Rect lines = WorldRect(*label.node, label.ShownRect());
  Vec3 shift(0);
  if (const float over = lines.Max().y + rise - (bounds.Max().y - kFigureMargin); over > 0) shift.y = -over;
  if (const float over = lines.Max().x - (bounds.Max().x - kFigureMargin); over > 0) shift.x = -over;
  if (const float under = bounds.min.x + kFigureMargin - (lines.min.x + shift.x); under > 0) shift.x += under;
  return shift;
}

const char* BarRow(bool isArti) { return isArti ? "playerRune/runes" : "playerRune/tali"; }

/// An accessory's icon sits on the part of its slot that can be dragged.
Ref<Node> IconOf(Ref<Node> barSlot) {
  const Ref<Node> body = barSlot->TryFind("bg");
  return (body ? body : barSlot)->Find("icon");
}

}  // namespace

void RuneShopPanel::InitShop() {
  root_shop = MakeShopPanel(game, "UI/Panel/Shop");
  shop_tmp_money = root_shop->Get<Text>("Money/tmp");
  shop_spine_boss = root_shop->Get<Skeleton>("bg/bg_shop/bg_star/boss");
  shop_root_bubble = shop_spine_boss->node->Find("bubble");
  kindLine = root_shop->Find("bg/bg_shop/kindLine");
  shop_buyAning = false;

  shopRuneItemUIList.Clear();
  for (const Ref<Node>& slot : root_shop->Find("shopRune/Runes")->Children()) {
    OnClick(slot, "btn_buy",
            [this, index = slot->SiblingIndex()] { game.runeShop->OnClickShopRuneItemBuyButton(index); });
    OnClick(slot, "ctn_desc/desc/nameBg", [this, index = slot->SiblingIndex()] { TellRuneKind(index); });
    shopRuneItemUIList.Add(ShopRuneItemUI(slot));
  }
  btn_refreshShop = OnClick(root_shop, "downBtnCtn/Btn_RefreshShop", [this] { game.runeShop->OnClickRefreshButton(); });
  OnClick(root_shop, "downBtnCtn/Btn_ExitShop", [this] { OnClickExit(); });
  OnClick(root_shop, "RuneEditMask", [this] { game.runeBar->OpenRuneEditMode(false); });
  OnClick(root_shop, "bg/bg_shop/bg_star/mul", [this] { shop_spine_boss->PlayThenLoop("Idle-3", "Idle-1"); });
  OnClick(root_shop, "bg/bg_shop/bg_star/clickArea", [this] { OnClickShopBoss(); });
  taliNoteWidth = root_shop->Find(BarRow(false))->Child(0)->Find("note_left")->sizeDelta.x;
  _refreshRootShopFit(game.screenFit->CappedScale());
}

void RuneShopPanel::DestroyShop() {
  DestroyNow(root_shop);
  shopRuneItemUIList.Clear();
}

void RuneShopPanel::_refreshRootShopFit(float screenScale2) {
  const float screenScale = game.screenFit->ScreenScale();
  const float scale = std::min(screenScale, 1.f);
  // A window higher than the panel's design leaves room below the rows. There the rows grow taller, their tops where
  // they were, so that the longest description has the lines it needs at a size that still reads on a narrow phone.
  const float top = kOfferPitch + kOfferHeight * scale / 2;
  const float buttonsTop =
      kRowsBelowTop - root_shop->Size().y + kButtonsAboveBottom + kButtonsHeight * screenScale2 / 2;
  // The rows keep the gap that the design sets between them, scaled with them, and a narrow window's rows take the
  // rest of the room that they leave.
  const float gap = (kOfferPitch - kOfferHeight) * scale;
  const auto rows = static_cast<float>(shopRuneItemUIList.Count());
  const float shared = (top - buttonsTop - kRowsClearance - gap * (rows - 1)) / std::max(rows, 1.f);
  const float height = std::clamp(shared, kOfferHeight * scale, kOfferHeight * scale * kTallestRow);
  const float width =
      std::max(kOfferWidth * std::max(screenScale, 1.f), std::min(root_shop->Size().x * kWideRowShare, kWidestRow));
  // A description that does not fit its box shrinks as far as it still reads on this window, rather than spill out
  // of it: further on a large window than on a small one.
  const float pixelsPerUnit = static_cast<float>(Screen::Get().height) / game.roots->uiRoot->Size().y * scale;
  const float least = std::max(kLeastDescPixels / pixelsPerUnit, kLeastDescUnits);
  for (const ShopRuneItemUI& view : shopRuneItemUIList) {
    view.transform->sizeDelta = {width, height / scale};
    for (const char* path : {"ctn_desc/desc/desc", "ctn_desc/desc/desc_tali"})
      view.transform->Get<Text>(path)->minSize = least;
    view.transform->SetScale(scale);
    view.transform->anchoredPosition.y =
        top - height / 2 - static_cast<float>(view.transform->SiblingIndex()) * (height + gap);
  }
  for (const char* path : {"downBtnCtn", "playerRune/runes", "playerRune/tali", "Money"}) {
    root_shop->Find(path)->SetScale(screenScale2);
  }
  root_shop->Find("Money")->anchoredPosition = Vec2(0.5f, -1) * screenScale2;
  root_shop->Find("taliHint/spine")->SetScale(1.2f * screenScale);
  FitTalismansNote();
}

void RuneShopPanel::FitTalismansNote() {
  const Node& screen = *game.roots->uiRoot;
  const Ref<Node> row = root_shop->Find(BarRow(false));
  RebuildLayout(row);
  const Node& pill = PillOf(*shop_tmp_money->node);
  const float scale = pill.WorldScale().x / screen.WorldScale().x;
  const float fontSize = game.floatingTexts->TempFontSize() * scale;
  // What a purchase or a refresh takes is under a hundred: a sign and two digits, of which the widest.
  float widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit) {
    const TextRequest request{
        .text = {'+', digit, digit}, .fontSize = fontSize, .minSize = fontSize, .wrap = false, .richText = false};
    widest = std::max(widest, Typesetter::Get().Set(request)->size.x);
  }
  const float figureEnd =
      screen.InverseTransformPoint(BesidePurse(*shop_tmp_money->node)).x + widest + kFigureClearance * scale;
  for (const Ref<Node>& slot : row->Children()) {
    const Ref<Node> note = slot->Find("note_left");
    const float right = slot->BoundsIn(screen).min.x + note->anchoredPosition.x * scale;
    note->sizeDelta.x = std::clamp((right - figureEnd) / scale, 0.f, taliNoteWidth);
  }
}

void RuneShopPanel::KeepClearOfTalismansNote(Text& figure, float rise) const {
  if (!root_shop) return;
  const Ref<Node> note = root_shop->Find(BarRow(false))->Child(0)->Find("note_left");
  if (!note->IsActiveInHierarchy()) return;
  const Rect words = WorldRect(*note, note->Get<Text>()->ShownRect());
  const Rect lines = WorldRect(*figure.node, figure.ShownRect());
  if (lines.Max().y + rise <= words.min.y || lines.min.y >= words.Max().y || lines.min.x >= words.Max().x) return;
  const float room = words.min.x - kFigureClearance * PillOf(*shop_tmp_money->node).WorldScale().x - lines.min.x;
  if (lines.size.x <= room) return;
  // A sale of a rune whose price grew over a long run: the figure narrows, its left side where it was.
  figure.fontSize *= std::max(room, 0.f) / lines.size.x;
  const Rect narrowed = WorldRect(*figure.node, figure.ShownRect());
  figure.node->SetPosition(figure.node->Position() + Vec3(lines.min.x - narrowed.min.x, 0, 0));
}

void RuneShopPanel::OnClickExit() {
  if (game.runeShop->holdShopBuy) return;
  SetClickable(root_shop, false);
  PlaySfx("event:/sfx/stage/store/zone_leaveStore");
  PressBounce(root_shop->Find("downBtnCtn/Btn_ExitShop")->Child(0), [this] { game.runeShop->OpenShop(false); });
}

void RuneShopPanel::OnClickShopBoss() { shop_spine_boss->PlayThenLoop("Tap_1", "Idle_1"); }

/// The keeper has the words ready, but keeps them to himself.
void RuneShopPanel::ShowShopBubble(const std::string& str) {
  SetText(shop_root_bubble, "tmp", str);
  shop_root_bubble->SetActive(false);
}

void RuneShopPanel::TellRuneKind(int slot) {
  const RunePtr& rune = game.runeShop->nowSellingRuneData[slot];
  // An offer that is still being unveiled keeps its secret.
  const Ref<CanvasGroup> words = shopRuneItemUIList[slot].transform->Get<CanvasGroup>("ctn_desc/desc");
  if (!rune || rune->id <= 0 || !game.runeShop->HasOffer(slot) || words->alpha < 1) return;
  Stop(kindLineEnd);
  SetText(kindLine, "tmp", Tr(fmt::format("runeKind_{}", Korund::GetInfo(rune->id).GetTagIdx())));
  kindLine->SetActive(true);
  DoShow(kindLine);
  kindLineEnd = DoDelay(kindLine, kKindLineSeconds, [line = kindLine] {
    if (line) line->SetActive(false);
  });
}

void RuneShopPanel::QueueKeeperIdle() {
  shop_spine_boss->Queue(PickGesture("Idle-2", "Idle-3"));
  shop_spine_boss->Queue("Idle-1", true);
}

void RuneShopPanel::Greet(bool fixedStock, Action onReady) {
  RefreshPrices();
  shop_spine_boss->color = kBlack;
  DoGraphicColor(shop_spine_boss, kBlack, kWhite);
  DoGraphicAlpha(root_shop->Get<Graphic>("bg/bg_shop/bg_ground/chara"), 0, 1);
  ShowShopBubble(Tr("shop_sayHello"));

  btn_refreshShop->node->SetActive(!fixedStock);
  btn_refreshShop->interactable = false;
  DoShow(btn_refreshShop->node, 0, 1, kTime, kEaseOut, [button = btn_refreshShop, onReady = std::move(onReady)] {
    if (!button) return;
    button->interactable = true;
    Invoke(onReady);
  });
}

void RuneShopPanel::RefreshPrices() {
  if (!root_shop) return;
  const RuneShop& shop = *game.runeShop;
  shop_tmp_money->text = std::to_string(game.run->dungeonMoney);
  SetText(btn_refreshShop->node, "tmp", PriceText(shop.RefreshPrice()));
  // What a credit lets the player buy is not shaded as out of reach.
  const int usable = shop.UsableMoney();
  Show(btn_refreshShop->node, "moneyBlock", usable < shop.RefreshPrice());
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    shopRuneItemUIList[slot].moneyBlock->SetActive(usable < shop.nowSellingRunePrice[slot]);
  }
}

void RuneShopPanel::ShowOffer(int slot, bool doAni) {
  const RuneShop& shop = *game.runeShop;
  shopRuneItemUIList[slot].SetInfo(*shop.nowSellingRuneData[slot], shop.nowSellingRunePrice[slot], doAni);
}

void RuneShopPanel::ShowOffers(bool justRolled, const char* gesture) {
  shop_spine_boss->PlayThenLoop(gesture, "Idle-1");
  // What the keeper said of the old offers goes with them.
  Stop(kindLineEnd);
  kindLine->SetActive(false);
  const RuneShop& shop = *game.runeShop;
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    if (shop.HasOffer(slot)) {
      ShowOffer(slot, justRolled);
    } else {
      shopRuneItemUIList[slot].SetSellout();
    }
  }
  RefreshPrices();

  const auto isRare = [](const RunePtr& rune) { return rune && HasRareReveal(rune->Data().rare); };
  if (justRolled && shop.nowSellingRuneData.Any(isRare)) {
    RevealRareOffers();
  } else {
    FadeOffersIn();
  }
}

void RuneShopPanel::RevealRareOffers() {
  const RuneShop& shop = *game.runeShop;
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    shopRuneItemUIList[slot].canvasGroup->alpha = 1;
    if (!shop.HasOffer(slot)) continue;
    const RuneRare rare = shop.nowSellingRuneData[slot]->Data().rare;
    if (!HasRareReveal(rare)) shopRuneItemUIList[slot].RevealLate(rare);
  }
  if (shop.Offers(RuneRare::稀有)) PlaySfx("event:/sfx/sfx_ui_store_refreshSilver");
  if (shop.Offers(RuneRare::传说) || shop.Offers(RuneRare::神话)) PlaySfx("event:/sfx/sfx_ui_store_refreshGold");

  const Ref<Graphic> mask = Show(root_shop, "aniMask")->Get<Graphic>();
  const Tween dimming = DoGraphicAlpha(mask, 0, kRevealDim, kTime, kEaseOut, [mask] {
    if (mask) mask->node->SetActive(false);
  });
  DoGraphicAlpha(DoDelay(dimming, kRevealSeconds - kTime), kRevealDim, 0);
}

void RuneShopPanel::FadeOffersIn() {
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    if (!game.runeShop->HasOffer(slot)) continue;
    const Ref<CanvasGroup> group = shopRuneItemUIList[slot].canvasGroup;
    group->alpha = 0;
    DoCanvasAlpha(DoDelay(group->node, static_cast<float>(slot) * kOfferStaggerSeconds), 0, 1);
  }
  btn_refreshShop->interactable = false;
  DoDelay(root_shop, RuneShop::kSlots * kOfferStaggerSeconds, [button = btn_refreshShop] {
    if (button) button->interactable = true;
  });
}

void RuneShopPanel::Shop_LocalizationRefresh() {
  if (!root_shop) return;
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) {
    if (game.runeShop->HasOffer(slot)) ShowOffer(slot, false);
  }
  RefreshPrices();
}

void RuneShopPanel::RefuseForMoney(int slot) {
  const ShopRuneItemUI& view = shopRuneItemUIList[slot];
  Shake(root_shop->Find("Money"));
  ShakeButton(view.btn_buy);
  Shake(view.icon->node);
  SayBeneathTheBar("shop_moneyNeed", root_shop->Find("Money"));
}

void RuneShopPanel::RefuseForRoom(int slot, bool isArti) {
  const Ref<Node> bar = root_shop->Find(BarRow(isArti));
  for (const Ref<Node>& barSlot : bar->Children()) Shake(IconOf(barSlot));
  Shake(shopRuneItemUIList[slot].icon->node);
  SayBeneathTheBar("shop_maxRune", bar);
}

void RuneShopPanel::RefuseRefresh() {
  ShakeButton(btn_refreshShop);
  Shake(root_shop->Find("Money"));
  SayBeneathTheBar("shop_moneyNeed", root_shop->Find("Money"));
}

// A refusal speaks of the purse or of a bar that has no room: the words stand under what shakes, and beneath the
// accessories' bar, where the player looks, clear of the offers' names and prices that the buy buttons have beside.
void RuneShopPanel::SayBeneathTheBar(std::string_view key, Ref<Node> under) {
  constexpr float kBelowTheIcons = 0.2f;
  const Ref<Node> bar = root_shop->Find(BarRow(true));
  const Vec3 bottom = under->TransformPoint({under->LocalRect().At({0.5f, 0}), 0});
  const float y = std::min(bottom.y, bar->TransformPoint({bar->LocalRect().At({0.5f, 0}), 0}).y);
  game.floatingTexts->MakeShopHintFontBeneath(Vec2(bottom.x, y - kBelowTheIcons), Tr(key), kRed);
  PlaySfx(game.sound->sfx_ui_purchase_fail);
}

void RuneShopPanel::ShowRefresh(int charge) {
  PressBounce(btn_refreshShop->node);
  if (charge > 0) ShowPayment(game, shop_tmp_money->node, charge);
}

void RuneShopPanel::ShowPurchase(int slot, const Rune& rune, int price) {
  const ShopRuneItemUI& view = shopRuneItemUIList[slot];
  PlaySfx(game.sound->sfx_ui_click_purchase);
  game.effects->MakeNormalVfx(view.transform->Position(), game.effects->vfx_runeBuy);
  MakeShopMoneyFontVfx(*shop_tmp_money->node, Format("-{0}", price), kRed);

  const bool isArti = rune.Data().equipType == Korund::RuneType::Artifact;
  ShopRuneGetVfx(view, isArti);
  shop_spine_boss->Play("Buy");
  QueueKeeperIdle();
  if (!isArti) ShowTalismanHint(rune);
  RefreshPrices();
}

void RuneShopPanel::ShopRuneGetVfx(const ShopRuneItemUI& fromTarget, bool isArti) {
  const Ref<Node> row = root_shop->Find(BarRow(isArti));
  RebuildLayout(row);
  const int held = (isArti ? game.run->nowRuneList : game.run->nowRuneList_Tali).Count();
  const Ref<Image> target = IconOf(row->Child(std::clamp(held, 1, row->ChildCount()) - 1))->Get<Image>();
  target->SetEnabled(false);
  fromTarget.btn_buy->node->SetActive(false);
  fromTarget.icon->node->SetActive(false);
  shop_buyAning = true;

  const Ref<Node> flyer = Instantiate(LoadResource("Vfx/vfx_tempIconImg"), game.roots->vfx_pool);
  const Ref<Node> picture = SetSprite(flyer, "img", fromTarget.icon->sprite)->node;
  const Vec3 from = fromTarget.icon->node->Position();
  flyer->SetPosition(from);
  picture->sizeDelta = fromTarget.icon->node->Size();
  DoSizeDelta(picture, picture->sizeDelta, target->node->Size(), kFlightSeconds, EaseType::Linear);
  DoMoveWorld(flyer, from, target->node->Position(), kFlightSeconds, EaseType::AccelerateStrongly, [=, this] {
    Destroy(flyer);
    if (!target) return;
    target->SetEnabled(true);
    fromTarget.SetSellout();
    DoDelay(game.node, kTime, [this] { shop_buyAning = false; });
  });
}

void RuneShopPanel::ShowTalismanHint(const Rune& rune) {
  const Ref<Node> banner = Show(root_shop, "taliHint")->Find("spine");
  banner->Get<Skeleton>()->Play("Play1")->onComplete.Set([banner] { banner->Parent()->SetActive(false); });
  SetText(banner, "tmp_title", Tr(rune.Data().title));
  SetText(banner, "tmp_desc", "");
  SetText(banner, "tmp_desc2", KeepLastAsideWhole(rune.Desc()));
  for (const Ref<BoneFollower>& follower : banner->AllInTree<BoneFollower>()) follower->Initialize();
  PlaySfx("event:/sfx/sfx_runeEquip");
}

Ref<Node> RuneShopPanel::BarSlotOf(const RunePtr& rune) const {
  const bool isArti = game.run->nowRuneList.Contains(rune);
  const int index = (isArti ? game.run->nowRuneList : game.run->nowRuneList_Tali).IndexOf(rune);
  const Ref<Node> row = root_shop->Find(BarRow(isArti));
  return index >= 0 && index < row->ChildCount() ? row->Child(index) : nullptr;
}

void RuneShopPanel::ShowSale(Ref<Node> barSlot, Action onPaid) {
  const Ref<Node> icon = IconOf(barSlot);
  const Action finish = [icon, onPaid = std::move(onPaid)] {
    if (icon) icon->SetScale(1);
    onPaid();
  };
  const Vec2 from = barSlot->Position();
  const Vec2 purse = shop_tmp_money->node->Position();
  const Vec2 swollen(1.5f);
  // The analyzer loses the copy of `finish` that the std::function keeps on the heap.
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
  const Tween swelling = DoScale(icon, {1, 1}, swollen, 0.15f, EaseType::Linear, [=, this] {
    game.effects->MakeNormalVfx(from, game.effects->vfx_runeSell);
    game.effects->MakeTempFlyMoney(from, purse, finish);
  });
  DoScale(swelling, swollen, {0, 0}, kTime, EaseType::Linear);
}

void RuneShopPanel::ShowIncome(int amount) {
  if (!root_shop) return;
  DoJump(shop_tmp_money->node, 1, 2);
  MakeShopMoneyFontVfx(*shop_tmp_money->node, Format("+{0}", amount), kMoneyColor);
}

void RuneShopPanel::MakeShopMoneyFontVfx(const Node& purse, const std::string& str, Color color) {
  Vec3 fromPos = BesidePurse(purse);
  const Ref<Text> label = game.floatingTexts->MakeTempFont(fromPos, str);
  label->color = color;
  label->fontSize *= PillOf(purse).WorldScale().x / label->node->Parent()->WorldScale().x;
  // The purse sits under awnings and on walls of every colour.
  EdgeToReadAnywhere(*label);
  // The figure begins beside the pill, clear of its number, however long the figure is. Beside a purse at the top of
  // a tall window it would rise out of sight: it sets off low enough, and far enough from the sides, to stay whole all
  // the way up, and ends short of the talismans' note beside it.
  constexpr float kRise = 0.5f;
  label->node->SetPosition(fromPos);
  fromPos.x += fromPos.x - WorldRect(*label->node, label->ShownRect()).min.x;
  label->node->SetPosition(fromPos);
  fromPos += ShiftInside(*game.roots->uiRoot, *label, kRise);
  label->node->SetPosition(fromPos);
  KeepClearOfTalismansNote(*label, kRise);
  fromPos = label->node->Position();
  const Tween rise = DoMoveWorld(label->node, fromPos, fromPos + Vec3(0, kRise, 0), 1, kEaseOut,
                                 [node = label->node] { Destroy(node); });
  DoGraphicAlpha(rise, 1, 0, 1);
}

}  // namespace quennet
