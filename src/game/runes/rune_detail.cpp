#include "game/runes/rune_detail.h"

#include <algorithm>

#include "base/text.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/scene/scene.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/game_main.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/shell/shared_popups.h"
#include "game/shops/rune_shop.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

// The heights of the box's bands.
constexpr float kTitleHeight = 0.9f, kSellHeight = 1.1f, kUsesHeight = 1, kBottomMargin = 0.25f;
/// The line under a talisman's title that names its kind.
constexpr float kKindHeight = 0.6f;
/// What the box keeps clear of the screen's sides, as the rune bar does: at an edge it would look cut.
constexpr float kSideRoom = 0.25f;

std::string_view RarityMark(RuneRare rare) {
  switch (rare) {
    case RuneRare::普通: return "icon_N";
    case RuneRare::高级: return "icon_R";
    case RuneRare::稀有: return "icon_S";
    default: return "icon_SS";
  }
}

/// Sets a text and makes its rectangle as high as it needs, plus the margin. Returns that height.
float FitText(Ref<Node> root, std::string_view path, const std::string& text, float margin = 0) {
  const Ref<Text> label = SetText(root, path, text);
  return label->node->sizeDelta.y = label->PreferredHeight() + margin;
}

}  // namespace

RuneDetail::RuneDetail(GameMain& game) : Topic(game) {
  Bind(root_runeDesc, "root_runeDesc");
  Bind(btn_runeDescMask, "btn_runeDescMask");
  Bind(runeTagSprites, "runeTagSprites");
  root_runeDescAnchor = root_runeDesc->anchoredPosition;
  designedPillWidth = root_runeDesc->Find("content/rare")->sizeDelta.x;
  designedSellWidth = root_runeDesc->Find("content/btn_sell")->sizeDelta.x;
}

void RuneDetail::InitRuneDetailUI() {
  OnClick(root_runeDesc, "content/btn_sell", [this] {
    // Away from a shop the button stands faded; a tap on it says where runes can be sold.
    if (!game.runeShopPanel->root_shop) return void(game.sharedPopups->CallHintPopText(Tr("rune_sell_shopOnly")));
    game.runeShop->OnClickSellRune();
  });
  // A tap beside the box closes it and still reaches the map, a fight or a button.
  btn_runeDescMask->passesTaps = true;
}

// The veil lies under the bar, and the gear beside the bar, the menu and the panels above it are over the veil: their
// taps never reached it, and the box, which is read over every panel, stayed on the menu, the settings, the give-up
// question and the end of the run. Such a press closes it as the veil's would. What lies over the box (a chest's
// rewards, a lesson, a pop-up) leaves it, and so does a press on the bar, whose slots move or close it themselves.
void RuneDetail::CloseForPressElsewhere() {
  const Input& input = Input::Get();
  // A press that opened the box, as on a talisman's slot, is not one beside it.
  if (!input.WentDown() || !root_runeDesc->IsActiveSelf() || shownInFrame == Time::Get().frameCount ||
      PointerRouter::Get().PressLiftedVeil())
    return;
  Ref<Node> layer = PointerRouter::Get().PressTargetAt(input.pointerPosition);
  const Ref<Node> parent = root_runeDesc->Parent();
  while (layer && layer->Parent() != parent) layer = layer->Parent();
  if (!layer || layer == root_runeDesc || layer == btn_runeDescMask->node || layer == game.runeBar->root_runeGroupCtn ||
      layer->SiblingIndex() > root_runeDesc->SiblingIndex())
    return;
  btn_runeDescMask->onClick.Invoke();
}

const Sprite* RuneDetail::GetRuneTagSprite(int id) const {
  const int tag = Korund::GetInfo(id).GetTagIdx();
  return runeTagSprites[runeTagSprites.HasIndex(tag) ? tag : 0];
}

void RuneDetail::SetShown(bool show) {
  root_runeDesc->SetActive(show);
  if (show) shownInFrame = Time::Get().frameCount;
  const Ref<Node> mask = btn_runeDescMask->node;
  mask->SetActive(show);
  btn_runeDescMask->opener = nullptr;
  // The mask lies under the bar, so that a tap can move to another slot; but a shop covers the bar.
  const Ref<Node> above = game.runeShopPanel->root_shop ? root_runeDesc : game.runeBar->root_runeGroupCtn;
  mask->SetAsLastSibling();
  mask->SetSiblingIndex(above->SiblingIndex());
}

void RuneDetail::OpenRuneDesc(bool show, const RunePtr& rune, bool withAni, Ref<Node> triggerRect) {
  SetShown(show);
  nowDescRune = show ? rune : nullptr;
  if (!show) return;
  root_runeDesc->anchoredPosition = root_runeDescAnchor;
  if (triggerRect) PlaceBeside(*triggerRect);

  const RuneData& data = rune->Data();
  const Ref<Node> content = root_runeDesc->Find("content");
  Show(content, "useMax", false);
  SetSprite(content, "bg/icon", GetRuneTagSprite(rune->id));
  Show(content, "btn_sell");
  Show(content, "btn_sell/mask", !game.runeShopPanel->root_shop);
  SetText(content, "btn_sell/tmp", Tr("rune_sell", rune->Price_sell()) + "<sprite=6>");
  for (const Ref<Node>& mark : Show(content, "rare")->Children()) {
    mark->SetActive(mark->name == RarityMark(data.rare));
    SetText(mark, "tmp", StaticConfig::GetNameStr(data.rare));
  }
  SetSprite(Show(content, "rareTag"), "", GetRareTag(data.rare));
  ShareFooter();
  // The bar's small slots hold talismans, and their box says so: nothing else names those slots.
  const bool talisman = data.equipType == Korund::RuneType::Talisman;
  SetText(Show(content, "kind", talisman), "", talisman ? Tr("RuneType_1") : "");
  ShowText(Tr(data.title), rune->Desc(), kSellHeight, talisman ? kKindHeight : 0);
  if (withAni) FadeIn(root_runeDesc);
}

void RuneDetail::OpenRuneDesc(const GiftRunePtr& giftRune) {
  SetShown(true);
  root_runeDesc->anchoredPosition = root_runeDescAnchor - Vec2(0, 1.4f);
  const bool isLimited = giftRune->Data().UseMax > 0;
  const Ref<Node> content = root_runeDesc->Find("content");
  SetSprite(content, "bg/icon", runeTagSprites[0]);
  Show(content, "btn_sell", false);
  Show(content, "rare", false);
  Show(content, "rareTag", false);
  Show(content, "kind", false);
  SetText(Show(content, "useMax", isLimited), "", Tr("ui_giftRuneUseMax", giftRune->count_use));
  ShowText(giftRune->Name(), giftRune->Desc(), kBottomMargin + (isLimited ? kUsesHeight : 0));
  FadeIn(root_runeDesc);
}

// The sell button's words, a long "بيع مقابل 7" or "Vender por 7", shrank to three quarters of their size beside a
// short rarity: the button takes the room that the pill's name leaves, and the pill keeps what its name needs.
void RuneDetail::ShareFooter() {
  constexpr float kNameRoom = 0.1f;
  // Words that fill their box to its last hair stand at the button's very margin: a little air keeps them inside it.
  constexpr float kWordsAir = 0.05f;
  const Ref<Node> content = root_runeDesc->Find("content");
  const Ref<Node> pill = content->Find("rare");
  const Ref<Node> sell = content->Find("btn_sell");
  pill->sizeDelta.x = designedPillWidth;
  sell->sizeDelta.x = designedSellWidth;
  float spare = 0;
  for (const Ref<Node>& mark : pill->Children()) {
    if (!mark->IsActiveSelf()) continue;
    const Text& name = *mark->Get<Text>("tmp");
    spare = std::max(name.node->Size().x - name.PreferredWidth() - kNameRoom, 0.f);
  }
  const Text& words = *sell->Get<Text>("tmp");
  const float wanted = std::max(words.PreferredWidth() + kWordsAir - words.node->Size().x, 0.f);
  const float taken = std::min(spare, wanted);
  pill->sizeDelta.x -= taken;
  sell->sizeDelta.x += taken;
}

void RuneDetail::PlaceBeside(const Node& slot) {
  const Node& parent = *root_runeDesc->Parent();
  const Rect bounds = slot.BoundsIn(parent);
  const Rect room = parent.LocalRect();
  const float width = root_runeDesc->Size().x * root_runeDesc->localScale.x;
  const float x = bounds.min.x + width > room.Max().x ? bounds.Max().x - width : bounds.min.x;
  const float left = room.min.x + kSideRoom;
  root_runeDesc->SetLocalPosition(
      {std::clamp(x, left, std::max(left, room.Max().x - kSideRoom - width)), bounds.min.y - 0.3f, 0});
}

void RuneDetail::ShowText(const std::string& title, const std::string& description, float footer, float subtitle) {
  SetText(root_runeDesc, "content/bg/title", title);
  const Ref<Node> detail = root_runeDesc->Find("content/detail");
  detail->anchoredPosition.y = -kTitleHeight - subtitle;
  detail->sizeDelta.y =
      FitText(detail, "tmp", KeepLastAsideWhole(StaticConfig::RealDescWithColor(description)), 0.7f) + 0.2f;
  root_runeDesc->sizeDelta.y = kTitleHeight + subtitle + detail->sizeDelta.y + footer;

  List<std::string> titles, texts;
  StaticConfig::GetTagStr(description, titles, texts);
  AddNamedSkills(description, titles, texts);
  RuneDescShowTagGroup(titles, texts);
}

// A hero rune works through a hero's skill, which the hall alone tells otherwise: it is explained as the keywords are.
void RuneDetail::AddNamedSkills(const std::string& description, List<std::string>& titles,
                                List<std::string>& texts) const {
  for (const auto& [id, skill] : game.data->id2CharaSkillDic) {
    const std::string title = Tr(skill->title);
    if (title.empty() || !Contains(Unjoined(description), Unjoined(title)) || titles.Contains(title)) continue;
    titles.Add(title);
    texts.Add(Rune(id, RuneType::角色技能).Desc());
  }
}

void RuneDetail::RuneDescShowTagGroup(const List<std::string>& titles, const List<std::string>& texts) {
  FillList(Show(root_runeDesc, "tagTips", !titles.Empty()), titles.Count(), [&](Ref<Node> tip, int i) {
    const float top = 0.35f + FitText(tip, "title", titles[i]);
    const float well = FitText(tip, "desc", texts[i]) + 0.4f;
    tip->Find("desc_bg")->anchoredPosition.y = -top;
    tip->Find("desc_bg")->sizeDelta.y = well;
    tip->Find("desc")->anchoredPosition.y = -top - 0.2f;
    tip->sizeDelta.y = top + well + 0.3f;
  });
}

}  // namespace quennet
