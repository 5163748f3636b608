/*
 * Plays the level-up and star-up celebrations as timed shows. Each builds a fresh panel, fills in
 * its texts at once, hides or scales to nothing what is to appear later, and brings it in with
 * delays counted from the start. The level-up ends in a list of the hero's runes with the new ones
 * first, the star-up in the stars and the skill that the new star unlocks.
 */
#include "game/collection/heroes/celebrations.h"

#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/actor_assets.h"
#include "game/core/player_data.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

/// By then everything has appeared.
constexpr float kClosableAfter = 4;
// The list unrolls at a steady time per row: 4 rows reach a height of 6 in 0.2 seconds.
constexpr float kRowHeight = 1.5f;
constexpr float kSecondsPerRow = 0.05f;
constexpr float kSecondsPerStar = 0.25f;
/// A rune that the hero had before this level stands back behind the ones the level brings: its row, words and
/// marks are dimmed, so that only the new ones read as news.
constexpr Color kEarlierRowTint{0.62f, 0.62f, 0.74f, 0.85f};
constexpr Color kEarlierWords{0.76f, 0.78f, 0.86f, 0.8f};
constexpr float kEarlierMarkAlpha = 0.7f;

Ref<Node> BuildCelebration(std::string_view name) {
  const Ref<Node> root = BuildPanel(name);
  FitPanel(root);
  const Ref<Node> close = OnClick(root, "btn_close", [root] { FadeOutAndDestroy(root); })->node;
  // The button is wired but off at first; only the timer turns it on and shows its hint, so the
  // celebration cannot be dismissed before its parts have appeared.
  SetInteractable(close, false);
  After(root, kClosableAfter, [close] {
    SetInteractable(close, true);
    FadeIn(close->Find("hint"));
  });
  return root;
}

// The figure is left at scale 0 with its idle running; the caller has to show it later, or it
// stays invisible.
Ref<Skeleton> PrepareFigure(Ref<Node> node, int charaId) {
  const Ref<Skeleton> figure = node->Get<Skeleton>();
  figure->SetRig(LoadCharaSpine(charaId, true));
  figure->Play("Idle-1", true);
  node->SetScale(0);
  return figure;
}

void DropStarsIn(Ref<Node> row, int stars, float startTime) {
  FillList(row, stars, [=](Ref<Node> star, int index) {
    star->SetScale(0);
    // With a start of 2.5, the first star sets off at 2.5 seconds and the third at 3.0. Each
    // shrinks from three times its size while it fades in.
    After(star, startTime + static_cast<float>(index) * kSecondsPerStar, [star] {
      DoScale(star, Vec2(3), Vec2(1), kTime, EaseType::Overshoot);
      DoGraphicAlpha(star->Get<Image>(), 0, 1);
    });
  });
}

}  // namespace

void Celebrations::OpenLvUp(int charaId, int fromLv, int toLv) {
  const Ref<Node> root = root_lvUp = BuildCelebration("LvUp");
  PlaySfx("event:/sfx/stage/charStats/char_LevelUp");
  root->Get<Skeleton>("aniCtn/spine_bg")->PlayThenLoop("play1", "play2");
  SetText(root, "aniCtn/tmp_lvFrom", std::to_string(fromLv));
  SetText(root, "aniCtn/tmp_lvTo", std::to_string(toLv));

  const Ref<Skeleton> figure = PrepareFigure(root->Find("aniCtn/spine_player"), charaId);
  After(root, 1, [figure] { DoShow(figure->node, 0, 1, kTime, EaseType::Overshoot); });
  After(root, 1.25f, [figure] { figure->PlayThenLoop("Choose-1", "Idle-1"); });

  const Ref<Node> group = Show(root, "ctn", false)->Find("group");
  const auto rows = static_cast<float>(ListRunes(group, charaId, fromLv, toLv));
  // A hero with no rune to list keeps ctn hidden, and the two timers that would unfold it are not
  // set.
  if (rows == 0) return;
  // Flattened after the rows were filled in and before ctn is shown, so that the unrolling starts
  // from nothing.
  group->sizeDelta.y = 0;
  After(root, 2, [root] { DoScale(Show(root, "ctn"), {1, 0}, {1, 1}, kTime, EaseType::Overshoot); });
  After(root, 2.25f, [group, rows] {
    DoSizeDelta(group, group->sizeDelta, {group->sizeDelta.x, rows * kRowHeight}, rows * kSecondsPerRow,
                EaseType::Accelerate);
  });
}

int Celebrations::ListRunes(Ref<Node> group, int charaId, int fromLv, int toLv) const {
  const auto unlockLv = [this](int id) { return game.data->id2RuneDataDic[id]->unlockLv; };
  List<int> ids = game.data->chara2RuneList.GetOr(charaId).Where([&](int id) { return unlockLv(id) <= toLv; });
  // Going from level 4 to 6, runes unlocked at 5 and 6 come before those of level 4 or lower.
  ids.Sort([&](int a, int b) { return (unlockLv(a) > fromLv) > (unlockLv(b) > fromLv); });

  FillList(group, ids.Count(), [&](Ref<Node> row, int index) {
    const RuneData& rune = *game.data->id2RuneDataDic[ids[index]];
    const bool isNew = rune.unlockLv > fromLv;
    SetSprite(row, "icon", rune.img);
    ShowRareMark(row->Find("rare"), rune.rare);
    Show(row, "icon_unlock", isNew);
    Show(row, "icon_lvUp", !isNew);
    SetText(row, "tmp", Tr(isNew ? "iap_unlocked" : "ui_chara_lvUp") + " " + Tr(rune.title));
    if (isNew) return;
    row->Get<Image>()->color = row->Get<Image>()->color * kEarlierRowTint;
    row->Get<Text>("tmp")->color = row->Get<Text>("tmp")->color * kEarlierWords;
    for (const char* mark : {"icon", "icon_lvUp"})
      row->Get<Image>(mark)->color = row->Get<Image>(mark)->color * kWhite.WithAlpha(kEarlierMarkAlpha);
  });
  return ids.Count();
}

void Celebrations::OpenStarUp(int charaId) {
  const Ref<Node> root = root_starUp = BuildCelebration("StarUp");
  // The new star is already counted here, so this is both the number of stars dropped in and the
  // one a new skill is matched to.
  const int stars = game.playerData->GetTrainCharaInfo(charaId)->star;
  PlaySfx("event:/sfx/stage/charStats/rankUp");
  FadeIn(root);
  root->Get<Skeleton>("spine_bg")->PlayThenLoop("Play1", "play2");

  const Ref<Skeleton> figure = PrepareFigure(root->Find("spine_player"), charaId);
  After(root, 2, [figure] { DoShow(figure->node, 0, 1.2f, kTime, EaseType::Overshoot); });

  const Ref<Node> name = root->Find("name");
  SetText(name, "tmp", Tr(game.data->id2CharaDic[charaId]->name));
  name->SetScale(0);
  After(root, 2.25f, [name] { DoShow(name); });
  DropStarsIn(root->Find("star"), stars, 2.5f);

  const Ref<Node> ctn = root->Find("ctn");
  ShowNewSkill(charaId, stars);
  ctn->SetScale(0);
  ctn->Get<CanvasGroup>("info")->alpha = 0;
  After(root, 3, [ctn] {
    DoScale(ctn, Vec2(0), Vec2(1), 0.5f, EaseType::Overshoot,
            WhileAlive(ctn, [ctn] { FadeGroup(ctn->Find("info"), 0, 1); }));
  });
}

void Celebrations::ShowNewSkill(int charaId, int stars) const {
  for (const int id : game.data->chara2SkillList[charaId]) {
    // For a skill, unlockLv is compared with stars, not with the hero's level. With no match the
    // text is left as the panel has it.
    if (game.data->id2CharaSkillDic[id]->unlockLv != stars) continue;
    SetText(root_starUp, "ctn/info/tmp_new", KeepLastAsideWhole(Rune(id, RuneType::角色技能).Desc()));
  }
}

}  // namespace quennet
