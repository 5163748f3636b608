/*
 * Lets the player leaf through the heroes, pick one to play and see its level, stars and runes.
 * The hero on show is charaDetail_nowCharaId, which may differ from run->nowCharaId, the one in
 * use, until Choose makes them equal. Attach has to come first, as it sets the stage and starts
 * from the hero in use. The turn buttons change only the id and call onTurn; ShowChara redraws the
 * stage from that id and the hero's training.
 */
#include "game/collection/heroes/chara_browser.h"

#include "game/collection/heroes/chara_growth.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/actor_assets.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_tmp.h"
#include "game/data/records.h"
#include "game/map/map_hero.h"
#include "game/runes/rune_data.h"

namespace quennet {
namespace {

/// The locked hero's pill as the panel draws it for a line, and for two with what they keep above and below them.
constexpr float kLockedHintHeight = 1.05f;
constexpr float kLockedHintTwoLines = 1.6f;
constexpr float kLockedHintInset = 0.17f;

}  // namespace

// Stores the choice and, when it is a change, puts the new figure on the map. std::exchange gives
// back the former id, so choosing the same hero leaves the map figure and its animation alone.
void UseChara(GameMain& game, int charaId) {
  game.playerData->SetPlayInfo(PlayerData_Game::当前使用角色Id, std::to_string(charaId));
  if (std::exchange(game.run->nowCharaId, charaId) == charaId) return;
  const Ref<Skeleton> onMap = game.mapHero->map_player_spine();
  onMap->SetRig(LoadCharaSpine(charaId, false));
  onMap->Play("Idle-1", true);
}

void CharaBrowser::Attach(Ref<Node> newStage, Action onTurn, std::function<void(int)> newOnRune,
                          Ref<Node> closeButton) {
  stage = newStage;
  onRune = std::move(newOnRune);
  charaDetail_nowCharaId = game.run->nowCharaId;
  WireTurnButton("btn_next", 1, onTurn);
  WireTurnButton("btn_last", -1, onTurn);
  OnClick(stage, "btn_select", [this, closeButton] { Choose(closeButton); });
}

// Sorted, because turning steps by position and ShowChara takes the first and last ids as the two
// ends.
List<int> CharaBrowser::CharaList() const {
  List<int> ids = game.data->id2CharaDic.Keys();
  ids.Sort();
  return ids;
}

std::shared_ptr<CharaTrainData> CharaBrowser::Training() const {
  return game.playerData->GetTrainCharaInfo(charaDetail_nowCharaId);
}

List<int> CharaBrowser::Runes() const { return game.data->chara2RuneList.GetOr(charaDetail_nowCharaId); }

bool CharaBrowser::CanStarUp() const {
  return Training()->star < kCharaMaxStars && game.playerData->GetItemNum(ShardItemId(charaDetail_nowCharaId)) > 0;
}

// Spends one shard for one star. CanStarUp has to hold beforehand, as neither the shards nor the
// limit is checked here.
void CharaBrowser::StarUp() {
  game.playerData->AddItem(ShardItemId(charaDetail_nowCharaId), -1);
  ++Training()->star;
  game.playerData->SaveAllToLocal();
}

void CharaBrowser::WireTurnButton(const char* path, int step, Action onTurn) {
  OnTap(stage, path, [=, this] {
    PlaySfx("event:/sfx/stage/charStats/switch");
    const List<int> ids = CharaList();
    const int index = ids.IndexOf(charaDetail_nowCharaId) + step;
    // On the last hero of five, index 4 plus 1 is no index, so the id stays and onTurn is not
    // called.
    if (!ids.HasIndex(index)) return;
    charaDetail_nowCharaId = ids[index];
    onTurn();
  });
}

void CharaBrowser::Choose(Ref<Node> closeButton) {
  if (game.run->nowCharaId == charaDetail_nowCharaId) return;
  game.sound->PlayClick();
  PlaySfx("event:/sfx/stage/charStats/choose");

  List<Ref<Node>> waiting{stage->Find("btn_select"), stage->Find("btn_next"), stage->Find("btn_last")};
  if (closeButton) waiting.Add(closeButton);
  // The callback reads the shown hero only when the bounce ends, so turning and closing are held
  // off until then.
  for (const Ref<Node>& button : waiting) SetInteractable(button, false);
  PressBounce(waiting[0], WhileAlive(stage, [this, waiting] {
                for (const Ref<Node>& button : waiting) SetInteractable(button, true);
                UseChara(game, charaDetail_nowCharaId);
                game.playerData->SaveAllToLocal();
                stage->Get<Skeleton>("profile/spine")->PlayThenLoop("Choose-1", "Idle-1");
                ShowChoice();
              }));
}

void CharaBrowser::ShowChara(bool withExpAni) {
  const int id = charaDetail_nowCharaId;
  const List<int> ids = CharaList();
  Show(stage, "btn_next", id != ids.Last());
  Show(stage, "btn_last", id != ids[0]);
  SetText(stage, "name/tmp", Tr(game.data->id2CharaDic[id]->name));

  const Ref<Skeleton> figure = stage->Get<Skeleton>("profile/spine");
  figure->SetRig(LoadCharaSpine(id, true));
  figure->Play("Idle-1", true);

  // Level 0 stands for a hero not yet owned, who gets the locked hint in place of the select
  // button and the stars.
  const bool owned = Training()->lv > 0;
  Show(stage, "btn_select", owned);
  // Heroes are called at the tent, which the story puts up only after the second stage: till then the hero says when.
  if (!owned) {
    const Ref<LocalTmp> locked = stage->Get<LocalTmp>("hint_notUnlock/tmp");
    locked->key = game.playerData->HasGameKey(kTentUpKey) ? "chara_locked" : "chara_locked_tentShut";
    locked->UpdateStrWithKey();
    // Words that take more than a line take a taller pill, which keeps them clear of its rim.
    const Ref<Node> pill = stage->Find("hint_notUnlock");
    const Ref<Node> words = pill->Find("tmp");
    // Both heights go back to the one-line size before the lines are counted, since the pill may
    // still be tall from an earlier call.
    pill->sizeDelta.y = kLockedHintHeight;
    words->sizeDelta.y = 0;
    if (words->Get<Text>()->LineTexts().size() > 1) {
      pill->sizeDelta.y = kLockedHintTwoLines;
      words->sizeDelta.y = -2 * kLockedHintInset;
    }
  }
  Show(stage, "hint_notUnlock", !owned);
  for (const Ref<Node>& star : Show(stage, "profile/stars", owned)->Children()) {
    // With 3 stars, the children 0, 1 and 2 are lit.
    Show(star, "icon", star->SiblingIndex() < Training()->star);
  }
  ShowChoice();
  ShowLevel(withExpAni);
  ShowRunes();
}

void CharaBrowser::ShowChoice() {
  const bool inUse = game.run->nowCharaId == charaDetail_nowCharaId;
  Show(stage, "btn_select/on", inUse);
  Show(stage, "btn_select/off", !inUse);
}

void CharaBrowser::ShowLevel(bool withExpAni) {
  const Ref<Node> tab = stage->Find("ctn/ctn_lv");
  const int lv = Training()->lv;
  Show(tab, "btn_lvUp", lv > 0 && lv < CharaLvMax);
  Show(tab, "hint_lvMax", lv >= CharaLvMax);

  // At the top level the saved experience is not used. A hero at level 0 is measured against the
  // experience that level 1 needs.
  const CharaProgress progress =
      lv >= CharaLvMax ? ProgressWith(lv, 0) : CharaProgress{lv, Training()->nowExp, GetCharaLvUpExp(std::max(lv, 1))};
  SetText(tab, "progress/lv/tmp", std::to_string(lv));
  SetText(tab, "progress/tmp", Fraction(progress.exp, progress.expMax));

  const Ref<Image> bar = tab->Get<Image>("progress/val");
  if (!withExpAni) {
    bar->fillAmount = progress.Rate();
  } else if (progress.Rate() < bar->fillAmount) {
    // A rate lower than the bar shows is taken as a level gained: from 0.8 to 0.3 the bar fills to
    // 1, then starts at 0 and rises to 0.3.
    DoFillAmount(DoFillAmount(bar, bar->fillAmount, 1), 0, progress.Rate());
  } else {
    DoFillAmount(bar, bar->fillAmount, progress.Rate());
  }
}

void CharaBrowser::ShowRunes() {
  const List<int> runes = Runes();
  FillList(stage->Find("ctn/ctn_lv/runeList/ctn"), runes.Count(), [&](Ref<Node> item, int index) {
    const RuneData& rune = *game.data->id2RuneDataDic[runes[index]];
    SetSprite(item, "icon", rune.img);
    ShowRareMark(item->Find("rare"), rune.rare);
    SetText(Show(item, "lockMask", Training()->lv < rune.unlockLv), "tmp", LevelText(rune.unlockLv));
    // The callback receives the position in Runes(), not the rune's id.
    OnClick(item, "", [this, index] { onRune(index); });
  });
}

}  // namespace quennet
