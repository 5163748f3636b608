#include "game/map/treasure_panel.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/hero_hp.h"
#include "game/collection/panel_kit.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/rewards.h"
#include "game/map/status_bars.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

/// Curios are the collectables, numbered 2_1, 2_2 and so on.
bool IsCurio(std::string_view itemId) { return itemId.starts_with("2_"); }

/// Between the frame and each side of the screen.
constexpr float kSideMargin = 0.35f;
constexpr float kRowGap = 0.15f;
/// The item that stands for HP in a row.
constexpr const char* kHealingItem = "3";
constexpr const char* kTapHint = "treasure_hint";
constexpr const char* kCurioAgain = "treasure_curioAgain";
constexpr std::string_view kSavedKey = "key_save$";

/// Of a chest that the stage list counts, how many of its stage's chests are found now; empty for any other chest.
std::string CountedChestWord(const List<std::string>& itemList) {
  GameMain& game = Game();
  for (const std::string& entry : itemList) {
    if (!entry.starts_with(kSavedKey)) continue;
    const std::string key = entry.substr(kSavedKey.size());
    for (const auto& [id, stage] : game.data->id2MapDataDic) {
      if (!stage->box.Contains(key)) continue;
      const int found = stage->box.CountIf([&](const std::string& box) { return game.playerData->HasGameKey(box); });
      return Tr("treasure_stageChest", found, stage->box.Count(), stage->Title());
    }
  }
  return "";
}
/// Curios are growth items: their card keeps the growth tag and its colour, and names them as the album does.
constexpr const char* kGrowthTag = "item_kind_growth";
constexpr const char* kCurioTag = "item_kind_curio";
/// A third row scrolls.
constexpr int kWholeRows = 2;
/// The most rewards to a row on a wide window: a row longer than that reads as a strip, not as a chest's.
constexpr int kWidestRow = 6;
/// Under the title's ribbon, which overhangs it, as long as the template has it.
constexpr float kNarrowest = 6.4f;
/// The ribbon's rounded ends and folds, beside its words, and the least length that shows them whole.
constexpr float kRibbonEnds = 2.4f;
constexpr float kShortestRibbon = 4.2f;
/// How far above its row an item's description opens.
constexpr float kInfoRise = 3.5f;
/// Between the chest over the rows and the top of the screen, where the run's bar stands.
constexpr float kTopRoom = 1.2f;
/// Between the hero's head and the frame, when it rises over him: he breathes.
constexpr float kOverHisHead = 0.3f;
/// How far the rewards may shrink to stand over the hero's head, as a share of their size.
constexpr float kLeastToClearHim = 0.75f;
/// The least height of a word on the window, in its pixels.
constexpr float kReadablePixels = 10.5f;
/// What stands under the frame, in a column.
constexpr std::array<const char*, 3> kUnderFrame = {"hintPlate", "btn_take", "btn_ad"};
/// The least room between the frame and the hint under it, when the panel stands under his feet and closes up to fit.
constexpr float kUnderTheFrame = 0.4f;
/// Between the run's bar at the bottom and the lowest button, when the panel stands under his feet.
constexpr float kOverTheBar = 0.3f;

void ShowOnlyChild(Ref<Node> parent, int index) {
  for (const Ref<Node>& child : parent->Children()) child->SetActive(child->SiblingIndex() == index);
}

}  // namespace

TreasurePanel::TreasurePanel(GameMain& game) : Topic(game) {
  Bind(root_TreasureBox, "root_TreasureBox");
  Bind(itemInfoRoot, "itemInfoRoot");
  rows = root_TreasureBox->Find("ctn/scroll/group");
  frame = root_TreasureBox->Find("ctn");
  frameWidth = frame->Size().x;
  ribbonWidth = frame->Find("titleBg")->Size().x;
  maxColumns = std::max(rows->Get<LayoutGroup>()->columns, 1);
  frameBottom = frame->anchoredPosition.y - frame->Size().y / 2;
  framePlace = frame->anchoredPosition;
  for (int i = 0; i < std::ssize(kUnderFrame); ++i)
    underFrame[i] = root_TreasureBox->Find(kUnderFrame[i])->anchoredPosition;
  hintHeight = root_TreasureBox->Find(kUnderFrame[0])->Find("hint")->Size().y;
}

void TreasurePanel::OpenTreasure(bool open, List<std::string> itemList, Action onBtn, bool adBtn, bool showX2) {
  Log::Info("OpenTreasure({})", open ? "True" : "False");
  if (!open) {
    game.statusBars->HoldCounters(false);
    return FadeOut(root_TreasureBox);
  }
  Open(std::move(itemList), std::move(onBtn), adBtn, showX2, false);
}

void TreasurePanel::OpenOnStage(List<std::string> itemList, Action onBtn, bool adBtn) {
  Log::Info("OpenTreasure(True)");
  Open(std::move(itemList), std::move(onBtn), adBtn, false, true);
}

void TreasurePanel::Open(List<std::string> itemList, Action onBtn, bool adBtn, bool showX2, bool stage) {
  if (itemList.Empty()) return Invoke(onBtn);

  ++opening;
  onStage = stage;
  if (!game.map->InTown()) game.statusBars->HoldCounters(true);
  PlaySfx("event:/sfx/battle/Reward_show");
  FadeIn(root_TreasureBox);
  for (const Ref<Node>& row : rows->Children()) row->SetActive(false);
  WireTakeButton(onBtn, static_cast<float>(itemList.Count()) * kRowGap);
  WireAdButton(adBtn, itemList, onBtn);

  bool bagChanged = false;
  int shown = 0;
  anotherCurio = false;
  for (int i = 0; i < itemList.Count(); ++i) {
    const std::optional<ItemReward> item = Grant(itemList[i]);
    if (!item) continue;
    ++shown;
    bagChanged |= !game.data->id2ItemDataDic[item->id]->stageOnly;
    Schedule(static_cast<float>(i) * kRowGap, [=, this] { ShowRow(i, *item, showX2); });
  }
  shownRows = shown;
  // A curio already found is kept, but counts for nothing more: the line under the rewards says so.
  // A chest that the stage list counts says so, and how many of the stage's it makes: the others look the same. One
  // that is both says both, and the plate grows to hold them.
  const std::string counted = showOnly ? "" : CountedChestWord(itemList);
  std::string hint = Tr(anotherCurio ? kCurioAgain : kTapHint);
  if (!counted.empty()) hint = anotherCurio ? counted + "\n" + hint : counted;
  SetText(root_TreasureBox, "hintPlate/hint", hint);
  FitRows(shown);
  if (bagChanged) game.playerData->SaveAllToLocal();
}

void TreasurePanel::ShowGranted(List<std::string> itemList, Action onBtn) {
  showOnly = true;
  OpenTreasure(true, std::move(itemList), std::move(onBtn));
  showOnly = false;
}

std::optional<TreasurePanel::ItemReward> TreasurePanel::Grant(const std::string& entry) {
  if (showOnly) {
    const List<std::string> fields = Split(entry, '#');
    if (!fields.HasIndex(1) || !game.data->id2ItemDataDic.Contains(fields[0])) return std::nullopt;
    return ItemReward{fields[0], fields[1]};
  }
  if (entry.starts_with("key_")) {
    game.mapKeys->MapAddKey(Replace(entry, "key_", ""));
    return std::nullopt;
  }

  const List<std::string> fields = Split(entry, '#');
  const std::string& id = fields[0];
  const std::optional<int> count = fields.HasIndex(1) ? TryParseInt(fields[1]) : std::nullopt;
  if (!count) {
    Log::Warning("the reward \"{}\" has no count", entry);
  } else if (id == "exp" || id == "expC") {
    id == "exp" ? game.rewards->AddPlayerExp(*count) : game.rewards->AddCharaExp(*count);
    game.playerData->SaveAllToLocal();
  } else if (id == "hp") {
    game.heroHp->AddHp(*count);
    // The panel hides the hero, and with him the number over his head: the HP has a row of its own.
    return ItemReward{kHealingItem, fields[1]};
  } else if (id == "change") {
    game.run->changeCardNum += *count;
  } else if (!game.data->id2ItemDataDic.Contains(id)) {
    Log::Warning("the reward \"{}\" names no item", entry);
  } else {
    game.rewards->GetItem(id, *count);
    const bool isNewCollectable = IsCurio(id) && game.playerData->GetItemNum(id) <= 1;
    anotherCurio |= IsCurio(id) && !isNewCollectable;
    if (isNewCollectable) {
      TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Collect, TaskMgr::TargetItem::NormalItem,
                                                   id + ":" + fields[1]);
    }
    return ItemReward{id, fields[1]};
  }
  return std::nullopt;
}

void TreasurePanel::Schedule(float delay, Action action) {
  DoDelay(game.node, delay, [this, action, scheduledBy = opening] {
    if (opening == scheduledBy) action();
  });
}

void TreasurePanel::WireTakeButton(Action onBtn, float lockedTime) {
  const Ref<Button> take = root_TreasureBox->Get<Button>("btn_take");
  take->onClick.Set([=, this] {
    // First, as `onBtn` may open the panel again.
    take->onClick.Clear();
    OpenTreasure(false);
    Invoke(onBtn);
  });
  take->interactable = false;
  Schedule(lockedTime, [take] { take->interactable = true; });
}

void TreasurePanel::WireAdButton(bool offered, List<std::string> itemList, Action onBtn) {
  Show(root_TreasureBox, "btn_ad", offered);
  const Action grantAgain = [=, this, stage = onStage] {
    Log::Info("OpenTreasure(True)");
    Open(itemList, onBtn, false, true, stage);
  };
  OnClick(root_TreasureBox, "btn_ad", [=, this] {
    game.sharedPopups->RewardedAdPopWindow(Tr("ui_adWin_desc1"), Tr("ui_ad_cancel"), {}, Tr("ui_adReward_get"),
                                           grantAgain, 0, AdsPopwin::AdType::奖励);
  });
}

void TreasurePanel::ShowRow(int index, const ItemReward& reward, bool showX2) {
  while (rows->ChildCount() <= index) Instantiate(rows->Child(0), rows)->SetActive(false);
  const Ref<Node> row = rows->Child(index);
  const ItemData& item = *game.data->id2ItemDataDic[reward.id];
  SetSprite(row, "purple/icon", item.img);
  SetText(row, "purple/num", reward.count);
  SetText(row, "purple/title", Tr(item.title));
  Show(row, "num_x2", showX2);
  row->SetActive(true);
  // A long name shrinks for its row, and the rows stand where such words still read.
  FitRows(shownRows);
  rows->Parent()->Get<ScrollView>()->ScrollToTop();
  DoShow(row);

  OnClick(row, "", [=, this] {
    PressBounce(row);
    ClearHighlights();
    Show(row, "light");
    OpenItemInfo(true, Vec2(row->Position()) + Vec2(0, kInfoRise), reward.id, [this] { ClearHighlights(); });
    // A tap beside the description goes on to what it lands on, but one on this row again only closes it.
    itemInfoRoot->Get<Button>("bgMask")->opener = row;
  });
}

float TreasurePanel::FitHint() {
  const Ref<Node> plate = root_TreasureBox->Find(kUnderFrame[0]);
  const Ref<Text> hint = plate->Get<Text>("hint");
  const float height = hint->PreferredHeight();
  hint->node->sizeDelta.y = std::max(hintHeight, height);
  TextFitter& fitter = *plate->Get<TextFitter>();
  fitter.fitWidth = true;
  RebuildLayout(plate);
  const std::vector<std::string> lines = hint->LineTexts();
  if (lines.size() < 2) return 0;
  // Lines shared out evenly stand narrower than the words would on one: the plate keeps to them.
  fitter.fitWidth = false;
  plate->SetSize({std::min(plate->Size().x, hint->ShownRect().size.x + fitter.margin.x), plate->Size().y});
  // As high as its first line alone would stand.
  const std::string words = std::exchange(hint->text, lines.front());
  const float oneLine = hint->PreferredHeight();
  hint->text = words;
  return plate->localScale.y * std::max(height - oneLine, 0.f);
}

/// Sizes the frame to the rows: as wide as the columns in use, and growing upwards until it holds the rows whole, up to
/// a point.
void TreasurePanel::FitRows(int items) {
  // A plate of more lines than one grows upwards, into the room under the frame, and leaves the buttons where they
  // are.
  const std::array<Vec2, 3> resting = {underFrame[0] + Vec2(0, FitHint() / 2), underFrame[1], underFrame[2]};
  LayoutGroup& grid = *rows->Get<LayoutGroup>();
  const Vec2 cell = rows->Child(0)->Size();
  const Vec2 margins = frame->Size() - rows->Parent()->Size();
  const auto across = [&](int count) {
    return grid.padding.x + grid.padding.z + static_cast<float>(count) * cell.x +
           static_cast<float>(count - 1) * grid.spacing.x + margins.x;
  };
  // A window wider than the designed one lays the rows out across, as many to a row as it holds at the screen's
  // scale: the panel then stands low and wide rather than tall over the hero.
  int widest = maxColumns;
  const float room = root_TreasureBox->Size().x - 2 * kSideMargin;
  if (const float wide = game.screenFit->ScreenScale(); wide > 1)
    while (widest < kWidestRow && across(widest + 1) * wide <= room) ++widest;
  // Rows as even as they can be at the widest; the short row of five or seven stands centred under the others.
  const int columns = EvenColumns(items, widest);
  grid.columns = columns;
  const int used = std::clamp(items, 1, columns);
  const int rowCount = std::clamp((items + columns - 1) / columns, 1, kWholeRows);
  const Vec2 needed(across(used) - margins.x, grid.padding.y + grid.padding.w + static_cast<float>(rowCount) * cell.y +
                                                  static_cast<float>(rowCount - 1) * grid.spacing.y);
  // The title's ribbon is as long as its words need, and the frame, which it overhangs, as wide as that leaves.
  const Ref<Node> ribbon = frame->Find("titleBg");
  const float title = ribbon->Find("tmp")->Get<Text>()->PreferredWidth();
  const float capped = game.screenFit->CappedScale(), overhang = ribbonWidth - kNarrowest;
  const float ribbonLength = std::clamp(title + kRibbonEnds, kShortestRibbon, ribbonWidth);
  const float narrowest = std::min(ribbonLength * capped - overhang, kNarrowest);
  const Vec2 size(std::clamp(needed.x + margins.x, narrowest, std::max(frameWidth, across(columns))),
                  needed.y + margins.y);
  frame->SetSize(size);
  // A narrow window shrinks a full row, so that the frame keeps a margin inside both sides of the screen. A window
  // wider than the designed one has width to spare: there the rows grow with the screen's scale, as the fight's
  // buttons do, for as long as the chest on top of them stays clear of the top of the screen.
  // The frame stands over the hero, on a fight's stage or on the map, only where the screen is too short for it to
  // stand above his head, even shrunk a little: there it rises as far as its chest may, and hides the least of him it
  // can. Its rows grow on a wide window first, as the words would be small there. Where the screen is too short for
  // that, but the panel with its chest, the hint and the buttons fit under his feet, they all stand there, and he stays
  // in sight above them; where they fit neither way, they stand as low as they may when that hides less of him. On
  // any window it stands in the middle of the screen, over him or not.
  const Ref<Node> chest = frame->Find("chest");
  const float above = size.y + chest->anchoredPosition.y + chest->Size().y / 2;
  const float top = root_TreasureBox->Size().y / 2 - kTopRoom;
  const std::optional<Rect> hero = HeroUnder(size.x, above);
  const float bottom = hero ? std::max(frameBottom, hero->Max().y + kOverHisHead) : frameBottom;
  float scale = 1;
  if (room > 0 && size.x > room) {
    scale = room / size.x;
  } else if (const float wide = game.screenFit->ScreenScale(); wide > 1) {
    // Where it fits over his head at its own size, it grows no further than that keeps it: it stays in the middle.
    const float headroom = hero && top - bottom >= above ? top - bottom : top - frameBottom;
    scale = std::clamp(std::min({wide, headroom / above, room / size.x}), 1.f, wide);
  }
  // As far down as the controls under the frame may go: to the run's bar at the bottom, or the screen's edge.
  float lowest = std::numeric_limits<float>::max(), highest = -lowest;
  for (int i = 0; i < std::ssize(kUnderFrame); ++i) {
    const Ref<Node> node = root_TreasureBox->Find(kUnderFrame[i]);
    if (!node->IsActiveSelf()) continue;
    const float half = node->localScale.y * node->Size().y / 2;
    lowest = std::min(lowest, resting[i].y - half);
    highest = std::max(highest, resting[i].y + half);
  }
  const Ref<Node> bar = game.statusBars->dungeon_charaProfile;
  const float floor =
      (bar && bar->IsActiveInHierarchy() ? bar->BoundsIn(*root_TreasureBox).Max().y : -root_TreasureBox->Size().y / 2) +
      kOverTheBar;
  const float deepest = std::min(floor - lowest, 0.f);
  // Under his feet, the hint and the buttons may close up under the frame by this much to leave it whole.
  const float closeUp = std::max(frameBottom - kUnderTheFrame - highest, 0.f);
  // Where it stands over his head at a little less than that size, it shrinks to stand there: a smaller panel reads
  // better than one that hides his face. Where it cannot, but can stand under his feet a little smaller, the hint and
  // the buttons closer under it, it shrinks to stand there. It stays in the middle of the screen either way: a wide
  // window's rows, grown past their own size, shrink as far as a narrow window's would, and where they find no room
  // either way, they keep their own size, which hides less of him.
  const auto overHim = [&](float at) { return bottom + at * above > top + 1e-4f; };
  if (hero && top > bottom && overHim(scale)) {
    // Never so far that the names under the items, the panel's smallest words, drop below what reads on the window.
    const float unitPixels = static_cast<float>(Screen::Get().height) / root_TreasureBox->Size().y;
    float title = std::numeric_limits<float>::max();
    for (const Ref<Node>& row : rows->Children())
      if (row->IsActiveSelf()) title = std::min(title, row->Find("purple/title")->Get<Text>()->ShownSize());
    const float least = std::max(kLeastToClearHim * std::min(scale, 1.f), kReadablePixels / (title * unitPixels));
    const float overHisHead = (top - bottom) / above;
    const float underHisFeet = (hero->min.y - kOverHisHead - frameBottom - deepest + closeUp) / above;
    if (overHisHead >= least) {
      scale = overHisHead;
    } else if (underHisFeet < scale && underHisFeet >= least) {
      scale = underHisFeet;
    } else {
      scale = std::min(scale, 1.f);
    }
  }
  frame->SetScale(scale);
  // The ribbon keeps the capped scale where the rows grow: it lengthens to overhang a frame that grew past it.
  ribbon->SetSize(
      {std::clamp((size.x + overhang) * std::max(scale, 1.f) / capped, ribbonLength, ribbonWidth), ribbon->Size().y});
  float lowered = 0;
  if (hero && overHim(scale)) {
    // The chest's top under his feet, and the controls as far below the frame as the design has them.
    const float under = hero->min.y - kOverHisHead - scale * above;
    if (under < frameBottom && under - frameBottom >= deepest - closeUp - 1e-4f) {
      lowered = under - frameBottom;
    } else {
      // Neither over his head nor under his feet: where it hides less of him, as high or as low as it may stand.
      const float height = hero->size.y;
      const float highBottom = std::max(frameBottom, top - scale * above);
      const float hiddenHigh = std::clamp(hero->Max().y - std::max(highBottom, hero->min.y), 0.f, height);
      const float hiddenLow = std::clamp(frameBottom + deepest + scale * above - hero->min.y, 0.f, height);
      if (hiddenLow < hiddenHigh) lowered = deepest;
    }
  }
  const float placed =
      lowered < 0 ? frameBottom + lowered : std::max(frameBottom, std::min(bottom, top - scale * above));
  frame->anchoredPosition = Vec2(framePlace.x, placed + scale * size.y / 2);
  // The hint and the buttons under the frame follow it up where it rose for the hero: they stand as far under it, or
  // under his feet where he stands lower, and never lower than designed but where the whole panel stands under him.
  // Under his feet, they close up under the frame rather than reach below the run's bar.
  float lift = std::max(lowered, deepest);
  if (hero && lowered == 0) lift = std::max(std::min(placed, hero->min.y) - frameBottom, 0.f);
  for (int i = 0; i < std::ssize(kUnderFrame); ++i)
    root_TreasureBox->Find(kUnderFrame[i])->anchoredPosition = resting[i] + Vec2(0, lift);
  // The title's ribbon on top keeps the screen fit's capped scale, as the hint below does, when the rows grow.
  ribbon->SetScale(capped / std::max(scale, 1.f));
}

std::optional<Rect> TreasurePanel::HeroUnder(float width, float height) const {
  const Node& hero = *game.roots->map_player;
  if (!onStage || !hero.IsActiveInHierarchy() || game.map->InTown()) return std::nullopt;
  const Rect figure = FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine());
  if (figure.size.y <= 0) return std::nullopt;
  const Vec2 screen = Screen::Get().Size(), panel = root_TreasureBox->Size();
  const Vec2 low = (figure.min / screen - 0.5f) * panel, high = (figure.Max() / screen - 0.5f) * panel;
  // Only a hero whom the frame, its ribbon or its chest would stand over where the design puts them.
  const bool under = low.x < width / 2 && high.x > -width / 2 && high.y > frameBottom && low.y < frameBottom + height;
  return under ? std::optional(Rect{low, high - low}) : std::nullopt;
}

void TreasurePanel::FitToScreen() {
  if (root_TreasureBox->IsActiveSelf()) FitRows(shownRows);
}

void TreasurePanel::ClearHighlights() {
  for (const Ref<Node>& row : rows->Children()) Show(row, "light", false);
}

void TreasurePanel::OpenItemInfo(bool open, Vec2 pos, const std::string& itemId, Action onclose) {
  if (!open) {
    itemInfoRoot->SetActive(false);
    return Invoke(std::exchange(OnCloseItemInfo, {}));
  }

  const ItemData& item = *game.data->id2ItemDataDic[itemId];
  itemInfoRoot->SetActive(true);
  OnCloseItemInfo = std::move(onclose);
  OnClick(itemInfoRoot, "bgMask", [this] { OpenItemInfo(false); });

  const Ref<Node> card = itemInfoRoot->Find("ctn");
  // As large as the rows it tells of, on a wide window.
  card->SetScale(std::max(game.screenFit->ScreenScale(), 1.f));
  card->SetLocalPosition({pos, 0});
  game.runeShopPanel->SetInsideScreen(card);
  ShowOnlyChild(card->Find("frame"), Number(item.bagItemType));
  ShowOnlyChild(card->Find("up/tagGroup"), Number(item.bagItemType));
  // Keyed, so that the card speaks a language chosen while it is open.
  SetKeyText(card, "up/tagGroup/growth", IsCurio(itemId) ? kCurioTag : kGrowthTag);
  SetKeyText(card, "up/name", item.title.key);
  SetSprite(card, "up/icon/visual", item.img);
  SetKeyText(card, "down/tmpItem/tmp", ItemDescKey(item));
}

}  // namespace quennet
