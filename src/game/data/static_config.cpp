/*
 * Builds the words, icons and keyword explanations that the interface shows for cards, pairs,
 * runes and power-ups, and holds some small helpers for nodes, animation and layout. Names are
 * made by forming a text key from an enum's number or word and passing it to `GetStr`, so
 * renumbering an enum changes which text is found. Icons are sprite tags placed in the text
 * itself. `GetTagStr` searches a finished description for these same names, and so depends on both
 * coming from the same table.
 */
#include "game/data/static_config.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "game/battle/battle_types.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/localization.h"
#include "game/runes/rune.h"
#include "game/shops/power_up_type.h"

namespace quennet::StaticConfig {
namespace {

// Sprites of a kind follow one another in the order of their enum, so weapon 2 has sprite 9 and
// element 2 has sprite 13.
constexpr int kFirstWeaponSprite = 7;
constexpr int kFirstElementSprite = 11;

/// By element: the word that its texts' keys end in.
const List<std::string> kElementWords = {"red", "yel", "poi", "blu", "pur", "pin"};
const List<std::string> kElementColors = {"#d10000", "#988C00", "#0ea70e", "#0062c6"};

// There are fewer colours than element words: elements 4 and 5 have a name and an icon, but their
// names stay uncoloured.
std::string InElementColour(CardElementType element, const std::string& text) {
  if (!kElementColors.HasIndex(Number(element))) return text;
  return fmt::format("<color={}>{}</color>", kElementColors[Number(element)], text);
}

std::string SpriteTag(int sprite) { return fmt::format("<sprite={}>", sprite); }

struct Keyword {
  std::string titleKey;
  std::string descKey;
  std::string icon;
};

Keyword PairKeyword(int number, int sprite) {
  return {fmt::format("skl_{}_title", number), fmt::format("skl_{}_desc", number), SpriteTag(sprite)};
}

// This must stay above `kKeywords`, which copies entries from it while the program starts; objects
// in one source file are initialised from top to bottom. Only keys are held, not texts, as no
// language is chosen at that time.
const Dictionary<PairsType, Keyword> kPairs = {
    {PairsType::单打, PairKeyword(1, 5)},     {PairsType::同属性牌, PairKeyword(2, 0)},
    {PairsType::同武器牌, PairKeyword(3, 4)}, {PairsType::幻影重击, PairKeyword(4, 1)},
    {PairsType::四重揍, PairKeyword(5, 3)},   {PairsType::大四重揍, PairKeyword(6, 2)},
    {PairsType::狼牙锤击, PairKeyword(7, 6)},
};

/// The two quadruple blows are looked for apart from these, as the name of one holds that of the other.
const List<Keyword> kKeywords = {
    {"tagTitle_totalUse", "tagInfo_totalUse"},
    {"tagTitle_skill", "tagInfo_skill"},
    kPairs[PairsType::单打],
    kPairs[PairsType::同属性牌],
    kPairs[PairsType::同武器牌],
    kPairs[PairsType::幻影重击],
    {"PowerUpType_4", "tagInfo_cardLvUp"},
    {"PowerUpType_8", "tagInfo_cardAddTag"},
    {"PowerUpType_5", "tagInfo_cardAdd"},
    {"PowerUpType_6", "tagInfo_cardBreak"},
    {"PowerUpType_7", "tagInfo_treasureBox"},
    {"tagTitle_enchant", "tagInfo_enchant"},
    {"tagTitle_pairUsing", "tagInfo_pairUsing"},
};

/// The English text of a key. It fills in for the texts that a language lacks.
std::string EnglishStr(const std::string& key) {
  const std::string* text = Game().localization->FindIn(LocalizationType::eng, key);
  // A key without an English text goes to `GetStr`, which tries the current language and finally
  // returns the key.
  return text ? *text : GetStr(key);
}

}  // namespace

std::string GetNameStr(CardWeaponType weapon) { return GetStr(fmt::format("CardWeaponType_{}", Number(weapon))); }

std::string GetWeaponIcon(CardWeaponType weapon) {
  // `length` and anything beyond it are no real weapon and have no icon.
  return weapon < CardWeaponType::length ? SpriteTag(kFirstWeaponSprite + Number(weapon)) : "";
}

std::string GetNameStr(CardElementType element) {
  return kElementWords.HasIndex(Number(element)) ? GetStr("tagTitle_" + kElementWords[Number(element)]) : "";
}

std::string GetElementIcon(CardElementType element) {
  return kElementWords.HasIndex(Number(element)) ? SpriteTag(kFirstElementSprite + Number(element)) : "";
}

std::string GetElementNameWithIcon(CardElementType element) {
  return GetElementIcon(element) + GetElementNameWithColor(element);
}

std::string GetElementNameWithColor(CardElementType element) { return InElementColour(element, GetNameStr(element)); }

std::string GetNameStr(CardElementType element, CardWeaponType weapon, bool colourTheWord) {
  // A language puts the colour before or after the shape, and writes it as it agrees with the shape's gender. A grey
  // card has no colour to name.
  const std::string shape = GetWeaponIcon(weapon) + GetNameStr(weapon);
  // An element without a word leaves only the shape, with no gap where the colour would be.
  if (!kElementWords.HasIndex(Number(element))) return shape;
  // Each pair of colour and shape has its own text, such as "cardColour_red_0" for weapon 0.
  // Without a real weapon there is nothing to agree with, and the element's plain name is used.
  const std::string colour =
      weapon < CardWeaponType::length
          ? GetStr(fmt::format("cardColour_{}_{}", kElementWords[Number(element)], Number(weapon)))
          : GetNameStr(element);
  // The text "cardKind" decides the order of the two parts. The icon stays outside the colour tag.
  return Format(GetStr("cardKind"),
                GetElementIcon(element) + (colourTheWord ? InElementColour(element, colour) : colour), shape);
}

std::string GetNameStr(RuneRare rare) { return GetStr(fmt::format("RuneRare_{}", Number(rare))); }

std::string GetNameStr(PairsType pair) { return kPairs.Contains(pair) ? GetStr(kPairs[pair].titleKey) : ""; }

std::string GetNameStrWithIcon(PairsType pair) {
  return kPairs.Contains(pair) ? kPairs[pair].icon + GetNameStr(pair) : "";
}

std::string GetNameStrWithIcon2(PairsType pair) {
  return kPairs.Contains(pair) ? "[" + GetNameStrWithIcon(pair) + "]" : "";
}

std::string GetDescStr(PairsType pair) { return kPairs.Contains(pair) ? GetStr(kPairs[pair].descKey) : ""; }

std::string GetNameStr(PowerUpType powerUp) {
  // The kinds from 手牌 to 生命 share the chest's name, so a kind placed between them in the enum
  // would take it too. `GetDescStr` has no such rule and describes each one separately.
  const bool comesInAChest = powerUp >= PowerUpType::手牌 && powerUp <= PowerUpType::生命;
  return GetStr(fmt::format("PowerUpType_{}", Number(comesInAChest ? PowerUpType::宝箱 : powerUp)));
}

std::string GetDescStr(PowerUpType powerUp) { return GetStr(fmt::format("PowerUpType_{}_desc", Number(powerUp))); }

// Fills two lists that run in parallel: the description at an index explains the title there.
// Earlier contents are dropped. The order is that of `kKeywords`, then the two quadruple blows,
// not that of the words in the text. The description is a copy, as it is altered during the
// search.
void GetTagStr(std::string description, List<std::string>& titleList, List<std::string>& descList) {
  titleList.Clear();
  descList.Clear();
  description = Unjoined(description);
  // Where a language lacks a description, the English one is shown, and its keywords are explained in English.
  const bool inEnglish = Game().localization->localizationType == LocalizationType::eng;
  // The current language is tried first and English only if that fails, so a keyword is listed at
  // most once per call.
  const auto look = [&](const Keyword& keyword) {
    if (const std::string title = GetStr(keyword.titleKey); Contains(description, Unjoined(title))) {
      titleList.Add(keyword.icon + title);
      descList.Add(GetStr(keyword.descKey));
    } else if (const std::string english = EnglishStr(keyword.titleKey); !inEnglish && Contains(description, english)) {
      titleList.Add(keyword.icon + english);
      descList.Add(EnglishStr(keyword.descKey));
    }
  };

  for (const Keyword& keyword : kKeywords) look(keyword);
  // The longer name is looked for first and then cut out, in both languages, before the shorter
  // one is sought. Otherwise a description that speaks only of 大四重揍 would also explain 四重揍. The
  // space left behind keeps the words on either side from running together into a new match.
  const Keyword& grand = kPairs[PairsType::大四重揍];
  look(grand);
  for (const std::string& name : {GetStr(grand.titleKey), EnglishStr(grand.titleKey)}) {
    description = Replace(description, Unjoined(name), " ");
  }
  look(kPairs[PairsType::四重揍]);
}

std::string GetSpineSkinStr(PowerUpType powerUp) {
  return powerUp == PowerUpType::牌型 ? "Icon_5" : powerUp == PowerUpType::附魔 ? "Icon_4" : "Icon_3";
}

// A word that is not recognised, the empty one included, counts as 普通.
RuneRare GetRare(std::string_view word) {
  if (word == "神话") return RuneRare::神话;
  if (word == "传说") return RuneRare::传说;
  if (word == "稀有") return RuneRare::稀有;
  return word == "高级" ? RuneRare::高级 : RuneRare::普通;
}

std::string GetNullableName(Ref<Node> node) { return node ? node->name : "None"; }

std::string GetNullableNameWithInstanceId(Ref<Node> node) {
  // Without a node the result is "None_0".
  return fmt::format("{}_{}", GetNullableName(node), node ? node->InstanceId() : 0);
}

std::string GetNullableNameGeneral(Ref<Component> component) {
  return GetNullableName(component ? component->node : nullptr);
}

std::string GetNullableNameIdGeneral(Ref<Component> component) {
  return fmt::format("{}_{}", GetNullableNameGeneral(component), component ? component->InstanceId() : 0);
}

std::string GetRuneIdChainStr(const List<RunePtr>& runeList) {
  List<int> ids;
  for (const RunePtr& rune : runeList) ids.Add(rune->id);
  // Runes 3, 5 and 8 give "3-5-8", in the order of the list; an empty list has no ids to join.
  return Join(ids, "-");
}

// Swaps `count` random pairs in place, with 0 standing for as many swaps as there are elements.
// The two places may be the same, and some elements may never be picked, so a small count mixes
// only lightly. The numbers come from the run, which must therefore exist unless the list is
// empty.
void Mixmize(List<int>& list, int count) {
  if (list.Empty()) return;
  if (count == 0) count = list.Count();
  for (int i = 0; i < count; ++i) {
    const int a = Game().run->GetRandomValue(0, list.Count());
    const int b = Game().run->GetRandomValue(0, list.Count());
    std::swap(list[a], list[b]);
  }
}

void SetCardLvNum(Ref<Text> tmp_lv, int num, Color color) {
  // Zero hides the whole node and leaves its old text and colour, which are set anew when a number
  // is next shown.
  tmp_lv->node->SetActive(num != 0);
  if (num == 0) return;
  tmp_lv->text = fmt::format("+{}", num);
  tmp_lv->color = color;
}

void SetLightUpAni(Ref<Skeleton> skel, PairsType pair) {
  static const Dictionary<PairsType, int> kAnimations = {
      {PairsType::同武器牌, 2}, {PairsType::幻影重击, 3}, {PairsType::四重揍, 4}, {PairsType::大四重揍, 5}};
  // Pairs that are not listed use animation 1. The same number picks the loop, so "LightUp-3" is
  // followed by "Idle-LU-3".
  const int number = kAnimations.GetOr(pair, 1);
  skel->PlayThenLoop(fmt::format("LightUp-{}", number), fmt::format("Idle-LU-{}", number));
}

void SetLocalPivot(Ref<Node> rect, float x, float y) {
  const Vec2 pivot(x, y);
  // Shifts the position by as much as the pivot moves within the node, so that the node stays
  // where it is seen. With a width of 100, moving the pivot from 0 to 0.5 adds 50. This must come
  // before the pivot is overwritten, and it counts `sizeDelta` as the full size, without scale or
  // rotation.
  rect->anchoredPosition += (pivot - rect->pivot) * rect->sizeDelta;
  rect->pivot = pivot;
}

// Places the node at `tlp`, moved sideways as far as needed to lie within the screen's safe area.
// The edges are converted to the parent's space, because `tlp` is given there. The height is not
// corrected.
void _FitOnScreenHAtPosL(Ref<Node> rt, Vec2 tlp, Ref<Camera> uiCam) {
  const Rect safeArea = Screen::Get().SafeArea();
  const std::optional<Vec2> left = uiCam->ScreenToLocalPoint(*rt->Parent(), safeArea.At({0, 0}));
  const std::optional<Vec2> right = uiCam->ScreenToLocalPoint(*rt->Parent(), safeArea.At({1, 0}));

  float x = tlp.x;
  // If either edge cannot be converted, the node goes to `tlp` as it is.
  if (left && right) {
    const Rect rect = rt->LocalRect();
    // Say the safe area starts at -500 and `tlp.x` is -480 with the node reaching 50 to its left:
    // its edge would be at -530, so x moves by 30 to -450. Both corrections are measured from
    // `tlp.x`, so a node wider than the area may receive both.
    x += std::max(left->x - (tlp.x + rect.min.x), 0.f);
    x -= std::max(tlp.x + rect.Max().x - right->x, 0.f);
  }
  rt->SetLocalPosition({x, tlp.y, 0});
}

}  // namespace quennet::StaticConfig
