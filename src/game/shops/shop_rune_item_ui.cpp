/*
 * Fills one offer's slot with a rune and its price, and times how its parts come into view.
 * SetInfo first clears what an earlier reveal or sale left, then writes the texts and the marks of
 * the rarity, and last hides parts again if the rarity has a reveal. RevealRare and RevealLate
 * both veil the offer and bring it back through UnveilAfter, which keeps its tween in `reveal` for
 * the next SetInfo to stop. RevealLate therefore has to come after SetInfo, which would otherwise
 * end it.
 */
#include "game/shops/shop_rune_item_ui.h"

#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/game_main.h"
#include "game/core/ui_helpers.h"
#include "game/data/static_config.h"
#include "game/runes/rune.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_views.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kRareRevealSeconds = 1.5f;
// A second longer than the rare one, so a plain offer that waits appears after its rare neighbour.
constexpr float kPlainRevealSeconds = 2.5f;
/// Around the name, for the tag's icon and the plate's ends.
constexpr float kNamePlateMargin = 1.7f;
constexpr Color kTalismanTint{0, 1, 0.53f};

/// The nodes that show a rarity.
struct RarityMarks {
  // `icon` is looked up under "rare", `background` both under the description and under the sold
  // mask, so a name here has to exist in each of those places.
  std::string_view icon;
  std::string_view background;
};

constexpr RarityMarks kSuperRare{"icon_SS", "bg_superRare"};
constexpr RarityMarks kRare{"icon_S", "bg_rare"};
constexpr RarityMarks kAdvanced{"icon_R", "bg"};
constexpr RarityMarks kCommon{"icon_N", "bg_normal"};

bool IsSuperRare(RuneRare rare) { return rare == RuneRare::神话 || rare == RuneRare::传说; }

// 神话 and 传说 share one set of marks, and a rarity that is not named here falls to the common one.
RarityMarks MarksOf(RuneRare rare) {
  if (IsSuperRare(rare)) return kSuperRare;
  return rare == RuneRare::稀有 ? kRare : rare == RuneRare::高级 ? kAdvanced : kCommon;
}

void PopIn(Ref<Node> node) {
  node->SetActive(true);
  DoShow(node);
}

}  // namespace

bool HasRareReveal(RuneRare rare) { return IsSuperRare(rare) || rare == RuneRare::稀有; }

ShopRuneItemUI::ShopRuneItemUI(Ref<Node> transform)
    : transform(transform),
      canvasGroup(transform->Get<CanvasGroup>()),
      btn_buy(transform->Get<Button>("btn_buy")),
      moneyBlock(transform->Find("btn_buy/moneyBlock")),
      icon(transform->Get<Image>("ctn_desc/icon/img")),
      ctn_desc(transform->Find("ctn_desc")) {}

void ShopRuneItemUI::SetInfo(const Rune& rune, int price, bool doAni) {
  // Has to come first: it shows every part again, and would undo what RevealRare hides at the end.
  EndReveal();
  transform->SetActive(true);
  icon->node->SetActive(true);
  icon->sprite = rune.Data().img;
  Show(transform, "buyMask", false);
  SetText(transform, "btn_buy/tmp", Format("{0}\n<sprite=6>", price));
  ShowTexts(rune);
  ShowRarity(rune.Data().rare);
  if (HasRareReveal(rune.Data().rare)) RevealRare(rune.Data().rare, doAni);
}

/// Shows at once whatever a reveal or a sale has hidden.
void ShopRuneItemUI::EndReveal() {
  // Without this the old delay would still fire and animate parts of the new offer.
  Stop(reveal);
  btn_buy->node->SetActive(true);
  Show(ctn_desc, "rare");
  Show(ctn_desc, "icon");
  ctn_desc->Find("bgCtn")->SetScale(1);
  // SetSellout faded this to 0, while the scale above was set to 0 by Veil.
  ctn_desc->Get<CanvasGroup>("bgCtn")->alpha = 1;
  ctn_desc->Get<CanvasGroup>("desc")->alpha = 1;
}

// A talisman has nodes of its own for the name, text, plate and background. One set is shown as
// the other is hidden, so a slot can change from either kind to the other.
void ShopRuneItemUI::ShowTexts(const Rune& rune) const {
  const bool isTali = rune.Data().equipType == Korund::RuneType::Talisman;
  for (const char* path : {"desc/name", "desc/desc", "desc/nameBg/nameBg", "bgCtn/bg"}) Show(ctn_desc, path, !isTali);
  for (const char* path : {"desc/name_tali", "desc/desc_tali", "desc/nameBg/nameBg_tali", "bgCtn/bgTali"}) {
    Show(ctn_desc, path, isTali);
  }
  const Ref<Node> desc = ctn_desc->Find("desc");
  SetText(desc, isTali ? "desc_tali" : "desc", KeepLastAsideWhole(StaticConfig::RealDescWithColor(rune.Desc())));

  const Ref<Text> name = SetText(desc, isTali ? "name_tali" : "name", Tr(rune.Data().title));
  // The name gives way so that the plate stays within the description: at a width of 6 a long name
  // gets 6 - 1.7 = 4.3 and the plate 6, while a name of 3 gets a plate of 4.7.
  const float width = std::min(name->PreferredWidth(), desc->Size().x - kNamePlateMargin);
  const Ref<Node> plate = desc->Find("nameBg");
  name->node->sizeDelta.x = width;
  plate->sizeDelta.x = width + kNamePlateMargin;
  plate->Get<Image>(isTali ? "nameBg_tali" : "nameBg")->color = isTali ? kTalismanTint : kWhite;
  SetSprite(plate, "icon_rune", Game().runeDetail->GetRuneTagSprite(rune.id));
}

void ShopRuneItemUI::ShowRarity(RuneRare rare) const {
  const RarityMarks shown = MarksOf(rare);
  // Goes through all four sets so that marks of the slot's last rune go off. The match is by icon
  // name, which therefore has to differ between the sets. The sold mask gets the same background,
  // ready for SetSellout.
  for (const RarityMarks& marks : {kSuperRare, kRare, kAdvanced, kCommon}) {
    Show(ctn_desc->Find("rare"), marks.icon, marks.icon == shown.icon);
    Show(ctn_desc, marks.background, marks.icon == shown.icon);
    Show(transform->Find("buyMask"), marks.background, marks.icon == shown.icon);
  }
  SetText(ctn_desc, "rare/tmp", StaticConfig::GetNameStr(rare));
  SetSprite(ctn_desc, "icon/rareTag", GetRareTag(rare));
  SetSprite(ctn_desc, "icon/frame", RarityFrame(rare));
  Show(ctn_desc, "spine_r", rare == RuneRare::稀有);
  for (const char* path : {"spine_sr", "icon/bg_superRare", "rare/bg_superRare"})
    Show(ctn_desc, path, IsSuperRare(rare));
}

void ShopRuneItemUI::RevealRare(RuneRare rare, bool doAni) {
  if (!doAni) {
    // Without the flourish only the rarity and the icon wait, and the button and the words stay in
    // view.
    const List<Ref<Node>> marks{Show(ctn_desc, "rare", false), Show(ctn_desc, "icon", false)};
    reveal = DoDelay(transform, kRareRevealSeconds, [marks] {
      for (const Ref<Node>& mark : marks) {
        // The nodes may be gone when the delay ends, so each is checked.
        if (mark) PopIn(mark);
      }
    });
    return;
  }
  if (IsSuperRare(rare)) {
    ctn_desc->Get<Skeleton>("spine_sr")->Play("Play-2");
    ctn_desc->Get<BoneFollower>("bg_superRare")->Initialize();
  } else {
    ctn_desc->Get<Skeleton>("spine_r")->Play("Play-1");
  }
  // Hides the parts only after the skeleton has been started, and that keeps playing while they
  // are away.
  Veil();
  UnveilAfter(kRareRevealSeconds);
}

// `rare` has to be the rarity given to SetInfo, as the background of that rarity is the one
// showing.
void ShopRuneItemUI::RevealLate(RuneRare rare) {
  Veil();
  const Ref<Node> background = ctn_desc->Find(MarksOf(rare).background);
  background->SetScale(0);
  // Starts kTime before the rest of the offer, at 2.5 seconds less kTime.
  DoScale(DoDelay(background, kPlainRevealSeconds - kTime), {0, 0}, {1, 1});
  UnveilAfter(kPlainRevealSeconds);
}

// Hides by switching off, by scale and by alpha. UnveilAfter reverses each in the same way, and
// EndReveal does so at once, so a part added here needs adding to both.
void ShopRuneItemUI::Veil() const {
  btn_buy->node->SetActive(false);
  Show(ctn_desc, "rare", false);
  Show(ctn_desc, "icon", false);
  ctn_desc->Find("bgCtn")->SetScale(0);
  ctn_desc->Get<CanvasGroup>("desc")->alpha = 0;
}

void ShopRuneItemUI::UnveilAfter(float seconds) {
  // Holds the slot's node instead of `this`, so the callback needs no ShopRuneItemUI to be alive.
  reveal = DoDelay(ctn_desc->Find("bgCtn"), seconds, [slot = transform] {
    if (!slot) return;
    for (const char* path : {"btn_buy", "ctn_desc/rare", "ctn_desc/icon"}) PopIn(slot->Find(path));
    DoCanvasAlpha(slot->Get<CanvasGroup>("ctn_desc/desc"), 0, 1);
  });
  // Follows the delay, so the background grows as the other parts pop in.
  DoScale(reveal, {0, 0}, {1, 1}, kTime, EaseType::Overshoot);
}

// Fades the background out under the mask that fades in. The next SetInfo brings the hidden parts
// back.
void ShopRuneItemUI::SetSellout() const {
  Show(ctn_desc, "icon", false);
  btn_buy->node->SetActive(false);
  DoCanvasAlpha(ctn_desc->Get<CanvasGroup>("bgCtn"), 1, 0);
  DoCanvasAlpha(Show(transform, "buyMask")->Get<CanvasGroup>(), 0, 1);
}

}  // namespace quennet
