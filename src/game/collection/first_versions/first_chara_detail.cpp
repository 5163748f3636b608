/*
 * Shows a character on two tabs, level and skill, with a slide-up sheet for a rune and a button
 * that raises the star. The current character, its training and its runes are held by the browser
 * of `game.charaDetail`; this class draws from it and sends changes to it. `InitCharaDetail` has
 * to run first, since the other methods look up their nodes under the root it builds.
 */
#include "game/collection/first_versions/first_chara_detail.h"

#include "game/battle/floating_texts.h"
#include "game/collection/heroes/celebrations.h"
#include "game/collection/heroes/chara_browser.h"
#include "game/collection/panel_kit.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

constexpr const char* kRuneDetail = "ctn/ctn_lv/ctn_desc";
constexpr const char* kStarUpButton = "ctn/ctn_skill/btn_starUp";

}  // namespace

// Borrowed, not owned: `game.charaDetail` and its browser must exist before the panel is built.
CharaBrowser& FirstCharaDetail::Browser() const { return *game.charaDetail->browser; }

void FirstCharaDetail::InitCharaDetail() {
  const Ref<Node> root = charaDetail_root = BuildPanel("CharaDetail");
  // The browser gets its way back into this panel through the two callbacks: one redraws the
  // character without the experience animation, the other opens the sheet for a rune's index.
  Browser().Attach(
      root, [this] { CharaDetail_LoadChara(false); }, [this](int index) { OpenCharaDetail_runeDetail(index); },
      root->Find("ctn/btn_close"));
  // Unlike the browser's redraw, the one that the level-up part calls asks for the experience
  // animation.
  levelUp = std::make_unique<CharaLevelUp>(game, root->Find("ctn_lvUp"), [this] { CharaDetail_LoadChara(true); });

  OnTap(root, "ctn/btn_close", [this, root] {
    root->SetActive(false);
    game.navigation->OpenCharaDetail(false);
  });
  OnTap(root, "ctn/tags/lv", [this] { CharaDetail_setCtn(CharaDetailCtn::等级); });
  OnTap(root, "ctn/tags/skill", [this] { CharaDetail_setCtn(CharaDetailCtn::技能); });
  OnTap(root, "ctn/ctn_lv/btn_lvUp", [this] { levelUp->Open_CharaDetail_LvUp(Browser().charaDetail_nowCharaId); });
  OnTap(root->Find(kRuneDetail), "btn_close", [this] { CloseRuneDetail(); });
  WireSkillTab();
  FitToScreen();
  // Sets a definite tab before the panel is hidden, so that it first appears with only one of the
  // two showing.
  CharaDetail_setCtn(CharaDetailCtn::等级);
  root->SetActive(false);
}

void FirstCharaDetail::WireSkillTab() {
  OnClick(charaDetail_root, kStarUpButton, [this] { StarUp(); });
  for (const Ref<Node>& skill : charaDetail_root->Find("ctn/ctn_skill/skills")->Children()) {
    OnClick(skill, "", [this, skill] {
      // A slot's position among its siblings is the index of its rune. A character with fewer
      // runes than slots leaves the rest without effect.
      if (!Browser().Runes().HasIndex(skill->SiblingIndex())) return;
      PlaySfx("event:/sfx/Info_on");
      game.navigation->OpenCharaDetail_skill(true);
    });
  }
}

void FirstCharaDetail::FitToScreen() {
  const Ref<Node> ctn = charaDetail_root->Find("ctn");
  FitToWidth(ctn);
  if (game.screenFit->ScreenScale() > 1) ctn->sizeDelta.x = game.roots->uiRoot->Size().x;
}

void FirstCharaDetail::CharaDetail_LoadChara(bool withExpAni) {
  Browser().ShowChara(withExpAni);
  const auto training = Browser().Training();
  // The star button needs a character of at least level 1 that is below the star limit.
  Show(charaDetail_root, kStarUpButton, training->lv > 0 && training->star < kCharaMaxStars);
  // Positions count from 0, so 3 stars reveal the slots 0, 1 and 2. Only the icon and background
  // are hidden; the slot itself stays active.
  for (const Ref<Node>& skill : charaDetail_root->Find("ctn/ctn_skill/skills")->Children()) {
    for (const char* part : {"icon", "bg"}) Show(skill, part, skill->SiblingIndex() < training->star);
  }
  for (const Ref<Node>& star : charaDetail_root->Find("ctn/ctn_skill/stars")->Children()) {
    Show(star, "icon", star->SiblingIndex() < training->star);
  }
}

// `tags_show` marks the open tab, while `tags` holds the button that leads to the other one. The
// level tab therefore shows the skill button, and the reverse.
void FirstCharaDetail::CharaDetail_setCtn(CharaDetailCtn ctn) {
  const bool isLevel = ctn == CharaDetailCtn::等级;
  for (const char* path : {"ctn/ctn_lv", "ctn/tags_show/lv", "ctn/tags/skill"}) Show(charaDetail_root, path, isLevel);
  for (const char* path : {"ctn/ctn_skill", "ctn/tags_show/skill", "ctn/tags/lv"})
    Show(charaDetail_root, path, !isLevel);
}

// The index is not checked here, so the caller must pass one that the browser's rune list has. The
// sheet slides up by its own height.
void FirstCharaDetail::OpenCharaDetail_runeDetail(int index) {
  const Rune rune(Browser().Runes()[index], RuneType::通用饰品);
  const Ref<Node> sheet = Show(charaDetail_root, kRuneDetail);
  PlaySfx("event:/sfx/Info_on");
  DoMoveAnchor(sheet, {0, 0}, {0, sheet->Size().y});
  SetSprite(sheet, "icon/visual", rune.Data().img);
  SetText(sheet, "icon/name", Tr(rune.Data().title));
  SetText(sheet, "desc/tmp", rune.Desc());
}

void FirstCharaDetail::CloseRuneDetail() {
  const Ref<Node> sheet = charaDetail_root->Find(kRuneDetail);
  PlaySfx("event:/sfx/Info_off");
  // The sheet is switched off only when the slide down has ended, as it would otherwise vanish at
  // once.
  DoMoveAnchor(sheet, {0, sheet->Size().y}, {0, 0}, kTime, kEaseOut,
               WhileAlive(sheet, [sheet] { sheet->SetActive(false); }));
}

void FirstCharaDetail::StarUp() {
  const Ref<Node> button = charaDetail_root->Find(kStarUpButton);
  if (!Browser().CanStarUp()) {
    // The hint is placed in the effect pool's own coordinates, so the button's world position is
    // converted first.
    const Vec2 place = game.roots->vfx_pool->InverseTransformPoint(button->Position());
    game.floatingTexts->MakeShopHintFont(place, Tr("ui_startUp_itemReqHint"), kRed);
    PlaySfx(game.sound->sfx_ui_purchase_fail);
    return ShakeRefusal(button, button, 0.25f);
  }
  game.sound->PlayClick();
  PressBounce(button);
  // The star is raised before the redraw, which reads the new count, and the celebration opens
  // last over a panel that is up to date.
  Browser().StarUp();
  CharaDetail_LoadChara(false);
  game.celebrations->OpenStarUp(Browser().charaDetail_nowCharaId);
}

}  // namespace quennet
