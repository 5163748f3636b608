/*
 * Keeps a single pop-up of a hero's skills, built from its template when first needed.
 * OpenCharaDetail_skill settles which hero is meant, builds the panel if there is none, then
 * either fades it out or fades it in and has the rows filled anew. The hero's id is held by the
 * character browser, not here.
 */
#include "game/collection/heroes/chara_skill_list.h"

#include "game/collection/heroes/chara_browser.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/panel_kit.h"
#include "game/core/player_data.h"
#include "game/core/screen_fit.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

constexpr Color kLockedTint{0.3f, 0.3f, 0.3f};
/// What a row needs besides its description.
constexpr float kRowPadding = 4;

}  // namespace

void CharaSkillList::OpenCharaDetail_skill(bool open, int id) {
  // A reference, so an id passed in changes the browser's hero as well.
  int& shownId = game.charaDetail->browser->charaDetail_nowCharaId;
  if (id != -1) shownId = id;
  if (!charaDetail_skillDesc) InitCharaDetail_skill();
  if (!open) return FadeOutAndDestroy(charaDetail_skillDesc);
  FadeIn(charaDetail_skillDesc);
  ShowSkills(shownId);
}

// Works from the template's scale, not the present one, so repeated calls do not compound.
void CharaSkillList::FollowWindow() {
  if (charaDetail_skillDesc)
    charaDetail_skillDesc->Find("ctn")->SetScale(designedScale * game.screenFit->CappedScale());
}

void CharaSkillList::InitCharaDetail_skill() {
  const Ref<Node> root = charaDetail_skillDesc = BuildPanel("CharaSkillDesc");
  designedScale = root->Find("ctn")->localScale.x;
  FollowWindow();
  OnClick(root, "ctn/btn_close", [this, root] {
    PlaySfx("event:/sfx/Info_off");
    PressBounce(root->Find("ctn/btn_close"));
    OpenCharaDetail_skill(false);
  });
}

void CharaSkillList::ShowSkills(int charaId) {
  const List<int>& skills = game.data->chara2SkillList[charaId];
  const int stars = game.playerData->GetTrainCharaInfo(charaId)->star;
  FillList(charaDetail_skillDesc->Find("ctn/skillList/ctn/list"), skills.Count(), [&](Ref<Node> row, int index) {
    const Rune skill(skills[index], RuneType::角色技能);
    // With 2 stars the skills at 0 and 1 are unlocked; the one at 2 is dimmed and headed as
    // locked.
    const bool unlocked = index < stars;
    SetSprite(row, "icon/visual", skill.Data().img)->color = unlocked ? kWhite : kLockedTint;
    SetText(row, "icon/name", Tr(skill.Data().title));
    Show(row, "downLine", skills.HasIndex(index + 1));
    const Ref<Text> description =
        SetText(row, "desc/tmp", (unlocked ? "" : Tr("ui_notUnlock") + "\n") + KeepLastAsideWhole(skill.Desc()));
    // Measured once the text is set, as its height depends on it.
    row->sizeDelta.y = description->PreferredHeight() + kRowPadding;
  });
}

}  // namespace quennet
