/*
 * Builds the panel that closes a run, plays it in step by step, and hands control back when the
 * player confirms. `OpenSummaryPanel` saves an abyss result, sets the texts and hides the parts;
 * then one step starts the next at the end of its tween or delay: `PlayOpening`, `ShowTitle`,
 * `ShowContent`, and from there the best damage and the confirm button side by side. The steps
 * share `root_summary` and `won`, and go through `WhileOpen`, so that a destroyed panel stops the
 * chain. `Close` fades the panel out and then runs the caller's `summaryEndInvoke`.
 */
#include "game/battle/summary.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/enemy_hit.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hero_hp.h"
#include "game/battle/keyframes.h"
#include "game/battle/locks.h"
#include "game/battle/number_text.h"
#include "game/battle/replay.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/achieve_counters.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_keys.h"
#include "game/map/run_statistics.h"
#include "game/online/rank/rank_data.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/rune.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_views.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// Snaps a text open as it shoots in from the right.
void WhipIn(Ref<Node> text, Action onEnd = {}) {
  // Keeps the height and drives x from 8.26 past the middle to 0, so the text has to belong at x 0
  // of its anchor.
  const float y = text->anchoredPosition.y;
  KeyedScale(text, {1, 0}, {{4, {1, 1.2103f}}, {2, {1, 1}}}, kEaseInOut);
  KeyedAnchor(text, {8.26f, y}, {{4, {-1.052f, y}}, {2, {0, y}}}, kEaseOut, std::move(onEnd));
}

/// The record's tag stands beside the caption over the best hit, from a clear gap past the caption's words to just
/// inside the edge of the well above it, and its words shrink to that room: nearer, the two read as one crowded line.
/// Where a language's caption leaves the tag too little room for its words at their full size, the caption moves over
/// to the left as far as gives it that. A narrow window scales the whole panel alike.
void FitRecordTag(Ref<Node> group, float edge) {
  constexpr float kPastCaption = 1.2f, kInsideEdge = 0.35f;
  const Ref<Text> caption = group->Get<Text>("caption");
  const Ref<Node> tag = group->Find("NewRecord");
  const Ref<Text> words = tag->Get<Text>("tmp");
  const Rect said = caption->ShownRect();
  const float to = edge - kInsideEdge;
  // Say `edge` is 8, the caption's words reach from -3 to 3 and the tag wants 4. The tag could run
  // from 4.2 to 7.65, which is 3.45, so the caption moves 0.55 to the left and the tag gets its 4,
  // centred on 5.65.
  const float want = std::min(words->PreferredWidth(), words->node->Size().x);
  const float room = to - (caption->node->LocalPosition().x + said.Max().x + kPastCaption);
  const float leftmost = kInsideEdge - edge - (caption->node->LocalPosition().x + said.min.x);
  const float shift = std::max(std::min(room - want, 0.f), leftmost);
  caption->node->SetLocalPosition(caption->node->LocalPosition() + Vec3(shift, 0, 0));
  const float from = caption->node->LocalPosition().x + said.Max().x + kPastCaption;
  tag->SetLocalPosition({(from + to) / 2, tag->LocalPosition().y, 0});
  words->node->SetSize({std::max(to - from, 0.f), words->node->Size().y});
}

/// Hides a skeleton until `Reveal`.
void Conceal(Ref<Skeleton> skeleton) { skeleton->SetAlpha(0); }

float Reveal(Ref<Skeleton> skeleton, std::string_view animation, std::string_view idle) {
  skeleton->color = kWhite;
  return skeleton->PlayThenLoop(animation, idle)->duration;
}

}  // namespace

// `won` and the callback are set first, since the steps below and `Close` read them. With `open`
// false the other arguments are ignored.
void Summary::OpenSummaryPanel(bool open, SummaryType type, Action endInvoke) {
  if (!open) return Close();
  won = type == SummaryType::战斗胜利;
  summaryEndInvoke = std::move(endInvoke);
  if (!root_summary) InitSummary();
  if (game.mapConfig->IsAbyssMap() && !game.run->isAbyssSimulating) RecordAbyss();
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::combatSummary, Number(type));

  game.heroHp->ShowLowHpVfx(false);
  // A message of the map, such as the stage won or the prick that ended the run, is read by now or said again below.
  game.popups->OpenTempPopHint(false);
  game.sound->Bgm_Pause(BgmType::ALL);
  game.enemy->OpenEnemyDesc(false);
  game.cardViews->OpenCardDesc(0);
  game.locks->ResetLockInfo();

  Prepare();
  FadeIn(root_summary);
  DoGraphicAlpha(root_summary->Get<Image>("bgMask"), 0, 0.9f, kTime, kEaseOut, WhileOpen([this] { PlayOpening(); }));
  game.runStatistics->PostDungeonStatisticsData();
}

// Holds the panel as it was when the step was wrapped, not the member. A step left over from a
// destroyed panel is dropped, even if a new panel has been opened since.
Action Summary::WhileOpen(Action step) const {
  return [panel = root_summary, step = std::move(step)] {
    if (panel) step();
  };
}

// Scales the outer nodes. The opening animates children such as `fit/bg` and the buttons'
// `offset`, so neither scale overwrites the other.
void Summary::FitToScreen() {
  const float scale = game.screenFit->CappedScale();
  for (const char* path : {"title", "vfx_title", "ctn", "btn", "startAni", "fit"})
    root_summary->Find(path)->SetScale(scale);
  // The hint of a defeat pops in to that scale once it shows.
  if (const Ref<Node> hint = root_summary->Find("ctn_hint"); hint->IsActiveSelf()) hint->SetScale(scale);
}

// Runs when there is no panel yet. The hero and the runes are filled in here, once for the panel's
// life; what depends on the outcome is set in `Prepare`.
void Summary::InitSummary() {
  root_summary = Instantiate(LoadResource("UI/Panel/Summary"), game.roots->popPanelRoot);
  for (const char* path : {"btn", "ctn_hint/btn"}) {
    OnClick(root_summary, path, [this, button = root_summary->Get<Button>(path)] {
      game.replay->AddPlayBack(PlayBackType::离开结算);
      game.sound->PlayClick();
      // Off before the bounce, so that a second tap during it can't close the panel again.
      button->interactable = false;
      PressBounce(button->node, [this] { Close(); });
    });
  }
  FitToScreen();

  OnClick(root_summary, "", [this] { game.runeDetail->OpenRuneDesc(false); });

  ShowHero();
  // In a language read from the right the rows of runes stand at the right, under their headings, as the headings do.
  const bool fromTheRight = game.localization->localizationType == LocalizationType::ar;
  for (const char* path : {"ctn/upGroup/runeGroup", "ctn/upGroup/taliGroup"}) {
    const Ref<LayoutGroup> row = root_summary->Get<LayoutGroup>(path);
    row->align.x = fromTheRight ? 1 : 0;
    row->gatherShortRow = true;
  }
  ShowRunes(root_summary->Find("ctn/upGroup/runeGroup"), game.run->nowRuneList);
  ShowRunes(root_summary->Find("ctn/upGroup/taliGroup"), game.run->nowRuneList_Tali);
  Show(root_summary, "ctn/upGroup/none", game.run->NowAllRuneList().Empty());
  // The talismans' heading stands only over a row that holds some.
  Show(root_summary, "ctn/upGroup/taliTitle", !game.run->nowRuneList_Tali.Empty());
  game.localization->RefreshLocalization(root_summary);
}

void Summary::ShowHero() {
  const Ref<Node> group = root_summary->Find("ctn/upGroup");
  const Ref<Skeleton> hero = group->Get<Skeleton>("profile/spine");
  hero->SetRig(LoadCharaSpine(game.run->nowCharaId, true));
  hero->Play("Idle-1", true);
  const auto training = game.playerData->GetTrainCharaInfo(game.run->nowCharaId);
  FillList(group->Find("starGroup"), training->star, [](Ref<Node>, int) {});
  SetText(group, "lv/tmp", LevelText(std::max(training->lv, 1)));
}

void Summary::ShowRunes(Ref<Node> group, const List<RunePtr>& runes) {
  FillList(group, runes.Count(), [&](Ref<Node> slot, int index) {
    const RunePtr rune = runes[index];
    SetSprite(slot, "", RarityFrame(rune->Data().rare));
    SetSprite(slot, "icon", rune->Data().img);
    // Runs long after this call has returned, so it holds `rune` and `slot` by value.
    OnClick(slot, "", [this, rune, slot] {
      game.runeDetail->OpenRuneDesc(true, rune, true);
      // A second tap on the rune only closes its box.
      game.runeDetail->btn_runeDescMask->opener = slot;
    });
  });
}

// Reads `won`, which has to be set by then. A defeat saves the enemies beaten on this level and
// nothing more; a win may open the next level, saves the full count and hands the best damage to
// the ranking.
void Summary::RecordAbyss() {
  PlayerData& profile = *game.playerData;
  const int level = game.abyss->nowLv;
  if (!won) return profile.SetAbyssStageProgress(level, game.abyss->enemyKilled);

  const int highest = TryParseInt(profile.GetPlayInfo(PlayerData_Game::深渊层数进度)).value_or(0);
  // The saved number is the highest level opened. Winning level 5 with 5 saved makes it 6; with 8
  // saved it stays 8, and the last level opens nothing. An entry that can't be read as a number
  // counts as 0.
  if (level < game.abyss->AbyssLvMax() && highest <= level)
    profile.SetPlayInfo(PlayerData_Game::深渊层数进度, std::to_string(level + 1));
  profile.savedGameKey.Set("0_4", true);
  profile.savedGameKey.Set("0_10", true);
  profile.SetAbyssStageProgress(level, AbyssConfig::AllFightAmount);
  RankServerPlayerData::SavePlayerAbyssRank(level, game.run->NowAbyssMaxDmg());
}

// Chapter 2 and map 3 give the key `map_2_3_title`; with no chapter it is `map_3_title`. The abyss
// puts its level after a translated word, with a hyphen between.
std::string Summary::PlaceName() const {
  const MapConfig& map = *game.mapConfig;
  if (map.IsAbyssMap()) return Format("{0}-{1}", Tr("term_93"), game.abyss->nowLv);
  return Tr(map.nowChapter.empty() ? Format("map_{0}_title", map.nowMapId)
                                   : Format("map_{0}_{1}_title", map.nowChapter, map.nowMapId));
}

Ref<Node> Summary::ConfirmButton() const { return root_summary->Find(won ? "btn" : "ctn_hint/btn"); }

/// Sets the texts of the outcome, and hides everything until its turn comes.
void Summary::Prepare() {
  Show(root_summary, "title/titleBg", won);
  Show(root_summary, "title/titleBg_fail", !won);
  Show(root_summary, "vfx_title/bind/tmp", won);
  Show(root_summary, "vfx_title/bind/tmp_fail", !won);
  SetText(root_summary, "title/titleWord/tmp", PlaceName());
  // A defeat after a boss has fallen loses the run, not the stage: the hint says which stays won.
  const List<std::string> stagesWon = game.mapKeys->StagesWonThisRun();
  if (!won && !stagesWon.Empty() && game.data->id2MapDataDic.Contains(stagesWon.Last()))
    SetText(root_summary, "ctn_hint/tmp",
            Tr("summary_hint_stageWon", game.data->id2MapDataDic[stagesWon.Last()]->Title()));

  Conceal(root_summary->Get<Skeleton>("startAni"));
  Conceal(root_summary->Get<Skeleton>("vfx_title"));
  root_summary->Find("fit/bg")->SetScale(0);
  for (const char* path : {"title", "ctn/upGroup", "ctn/MaxDamage"}) root_summary->Get<CanvasGroup>(path)->alpha = 0;
  for (const char* path : {"vfx_title/bind", "ctn_hint", "ctn/MaxDamage/tmp", "ctn/MaxDamage/tmp_fail",
                           "ctn/MaxDamage/NewRecord", "ctn/MaxDamage/vfx_highScore"})
    Show(root_summary, path, false);
  // Both buttons start dead and without size. `ShowConfirmButton` wakes the one that suits the
  // outcome, once it has landed.
  for (const char* path : {"btn", "ctn_hint/btn"}) {
    root_summary->Get<Button>(path)->interactable = false;
    root_summary->Find(path)->Find("offset")->SetScale(0);
  }
}

void Summary::PlayOpening() {
  PlaySfx(won ? "event:/sfx/sfx_level_success" : "event:/sfx/sfx_level_failed");
  const float seconds =
      Reveal(root_summary->Get<Skeleton>("startAni"), won ? "Play-1" : "Play-0", won ? "Idle-1" : "Idle-0");
  // The delay hangs on `game.node` and outlives the panel, which is why the step is wrapped.
  DoDelay(game.node, seconds, WhileOpen([this] { ShowTitle(); }));
}

void Summary::ShowTitle() {
  const Ref<Skeleton> carrier = root_summary->Get<Skeleton>("vfx_title");
  Reveal(carrier, won ? "Start-1" : "Start-2", won ? "Idle-1" : "Idle-2");
  const Ref<Text> word = Show(carrier->node, "bind")->Get<Text>(won ? "tmp" : "tmp_fail");
  // Half the word's width to the left of 1.4, then scaled: a word 6 wide stands at -1.6, and at
  // scale 0.8 at -1.28.
  carrier->node->SetLocalPosition({(1.4f - 0.5f * word->PreferredWidth()) * carrier->node->localScale.x, 6, 0});
  word->SetAlpha(0);
  DoGraphicAlpha(word, 0, 1);
  DoCanvasAlpha(root_summary->Get<CanvasGroup>("title"), 0, 1);
  KeyedScale(root_summary->Find("fit/bg"), {1.5f, 0},
             {{7, {1, 1.1384f}, EaseType::AcDecelerate}, {2, {1, 0.9651f}}, {2, {1, 1}}}, kEaseInOut,
             WhileOpen([this] { ShowContent(); }));
}

void Summary::ShowContent() {
  DoCanvasAlpha(root_summary->Get<CanvasGroup>("ctn/upGroup"), 0, 1, kTime, kEaseOut,
                WhileOpen([this] { ShowBestDamage(); }));
  if (!won)
    DoScale(Show(root_summary, "ctn_hint"), Vec2(0), Vec2(game.screenFit->CappedScale()), kTime, EaseType::Overshoot);
  // Runs beside the fade above and doesn't wait for the damage to be counted up. A defeat waits a
  // full second, which gives the hint that holds its button time to pop in.
  DoDelay(game.node, won ? 0.5f : 1, WhileOpen([this] { ShowConfirmButton(); }));
}

void Summary::ShowBestDamage() {
  const Ref<Node> group = root_summary->Find("ctn/MaxDamage");
  DoCanvasAlpha(group->Get<CanvasGroup>(), 0, 1, Frames(5));
  const Ref<Text> number = Show(group, won ? "tmp" : "tmp_fail")->Get<Text>();
  WhipIn(number->node,
         [this, number] { DoDelay(game.node, kTime, WhileOpen([this, number] { RollBestDamage(number); })); });

  // Reads the flag and clears it in one step, so a record is celebrated in one summary and not
  // again in the next.
  if (!std::exchange(game.enemyHit->breakDmgRecord, false)) return;
  Show(group, "vfx_highScore")->Get<Skeleton>()->PlayThenLoop("Start", "Idle");
  const Ref<Node> record = Show(group, "NewRecord")->Find("tmp");
  FitRecordTag(group, root_summary->Find("ctn/upGroup")->Size().x / 2);
  record->SetScale(0);
  // Six frames are the length of the number's own `WhipIn`, 4 and 2, so the tag follows as the
  // number lands.
  DoDelay(game.node, Frames(6), WhileOpen([record] { WhipIn(record); }));
}

/// Counts up to the best hit of the last fight, and settles on that of the run.
void Summary::RollBestDamage(Ref<Text> text) {
  // The `BigInt` is multiplied by whole millionths, not by a fraction. With a best of 2000 and a
  // progress of 0.25 this is 2000 * 250000 / 1000000 = 500; dividing first would lose the
  // remainder.
  constexpr int kSteps = 1'000'000;
  const BigInt best = game.run->total_maxDamage_stage;
  const auto step = [text, best](const DoTweenClip& clip) {
    text->text = GetCuledNumStr(BigInt(best * RoundToInt(clip.Progress() * kSteps) / kSteps), true);
    // Goes 0, 1, 0 over four frames, so the number pulses between 1 and 1.1 times its size until
    // the count is done.
    const float swing = 1 - std::abs(std::fmod(clip.countingTime / Frames(2), 2.f) - 1);
    text->node->SetScale(clip.Progress() < 1 ? 1 + 0.1f * swing : 1);
  };
  DoUpdate(text->node, step, 1,
           WhileOpen([this, text] { text->text = GetCuledNumStr(game.run->total_maxDamage, true); }));
}

void Summary::ShowConfirmButton() {
  const Ref<Node> offset = ConfirmButton()->Find("offset");
  KeyedScale(offset, {1, 0}, {{3, {1, 1.1047f}}, {2, {1, 1}}}, kEaseInOut);
  KeyedMove(offset, {0, 2}, {{3, {0, -0.34f}}, {2, {0, 0.24f}}, {2, {0, 0}}}, kEaseOut,
            WhileOpen([this] { ConfirmButton()->Get<Button>()->interactable = true; }));
}

void Summary::Close() {
  if (!root_summary) return;
  game.runeDetail->OpenRuneDesc(false);
  // The member is emptied before the callback runs, so the same callback can't run twice, and one
  // that opens the next summary may set it again.
  FadeOutAndDestroy(root_summary, [this] { Invoke(std::exchange(summaryEndInvoke, nullptr)); });
}

// Keeps the largest gold of one run, not a sum: with 500 saved, 800 replaces it, and 500 or less
// changes nothing. The counter is stored as text.
void Summary::GameEndRecord() {
  constexpr AchieveType kRecord = AchieveType::一局游戏中累计获得金币数达到X;
  const int gold = game.run->totalValDic[TotalVal::当前章节总获得金币];
  if (gold > ParseInt(game.achieve->GetAchieveData(kRecord)))
    game.achieve->SetAchieveData(kRecord, std::to_string(gold));
}

}  // namespace quennet
