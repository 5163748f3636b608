/*
 * Plays the show after a hero draw as chains of acts, each act starting the next at its hand-over.
 * One chain brings on the stage and the hero, another the texts; when the description has come,
 * the stage becomes ShowTextVfx and a tap may move on. Then the next hero follows, or the grid
 * opens, filling slot by slot until the confirm button appears. The stage decides which taps
 * count, and the two counters tell how far the heroes and the grid have come. Play sets all of
 * this back for each draw.
 */
#include "game/collection/gacha/chara_gacha_reveal.h"

#include "engine/ui/layout.h"
#include "framework/acting/npc_act_player.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/actor_assets.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/runes/rune_views.h"

namespace quennet {
namespace {

constexpr const char* kMainDirector = "gacha_anime";
constexpr const char* kSkip = "gacha_anime/skip";
constexpr const char* kMover = "gacha_anime/move_item";
constexpr const char* kHero = "gacha_anime/move_item/chara_item";
constexpr const char* kItem = "gacha_anime/move_item/ordinary_Item";
constexpr const char* kPlatform = "gacha_anime/move_item/platform";
constexpr const char* kTexts = "text_vfx";
constexpr const char* kNewTag = "text_vfx/newTag";
constexpr const char* kName = "text_vfx/name_rect";
constexpr const char* kDescription = "text_vfx/descPanel";
constexpr const char* kResultDirector = "result_panel/items_result";
constexpr const char* kSlots = "result_panel/items_result/itemRect";
constexpr const char* kSouls = "result_panel/items_result/mat_item";
constexpr const char* kSoulCount = "result_panel/items_result/mat_item/count";
constexpr const char* kConfirm = "result_panel/items_result/confirm_btn";

constexpr int kColumns = 3;

/// How the show begins, and when its stages come, in seconds.
struct Pull {
  const char* sound;
  const char* frontAct;
  const char* backAct;
  // Play turns these into the delays of the acts. In a rare pull the platform is due at 2.4 and
  // the texts at 3.1, so the hero stands there before his name comes.
  float item, platform, upward, texts;
};

constexpr Pull kRarePull{
    "event:/gacha/anim_pullRare", "Acts/summon_front_rare", "Acts/summon_back_rare", 2.2f, 2.4f, 2.8f, 3.1f};
constexpr Pull kNormalPull{
    "event:/gacha/anim_pullNorm", "Acts/summon_front_normal", "Acts/summon_back_normal", 1.5f, 1.8f, 2.2f, 2.5f};

void RestartAtOnce(Ref<NpcActPlayer> player) {
  // The zero stays in the player's config after this run, which is why Play writes the delays
  // again for each show.
  player->config->delay = 0;
  ReplayAct(player->node);
}

/// At its hand-over the player starts those others, and when it is cut so are they.
void Lead(Ref<NpcActPlayer> leader, List<const char*> followers, Action also = {}) {
  // Both handlers are assigned, not added to, so a player can have one Lead at a time. What else
  // it must do at its hand-over has to go into `also`.
  leader->OnHandleInvoke = [=] {
    for (const char* path : followers) leader->node->Get<NpcActPlayer>(path)->Action();
    Invoke(also);
  };
  leader->EndInvoke = [=] {
    for (const char* path : followers) CutAct(leader->node->Find(path));
  };
}

}  // namespace

CharaGachaReveal::CharaGachaReveal(GameMain& game, Ref<Node> root, Action onConfirm) : Topic(game), root(root) {
  WireStage();
  WireTexts();
  WireGrid();
  OnClick(root, kSkip, [this] { SkipToResult(); });
  OnClick(root, "", [this, root] {
    // The first taps, before anything has appeared, do not bring up the skip button; later ones
    // do, and may advance the show as well.
    if (currentStage != GachaStage::Start) Show(root, kSkip);
    Advance();
  });
  OnTap(root, kConfirm, [root, onConfirm] {
    root->SetActive(false);
    onConfirm();
  });
  root->SetActive(false);
}

Ref<NpcActPlayer> CharaGachaReveal::Actor(const char* path) const { return root->Get<NpcActPlayer>(path); }

void CharaGachaReveal::WireStage() {
  for (const char* path : {kHero, kItem}) {
    const Ref<Graphic> picture = root->Get<Graphic>(path);
    // The picture is drawn from its act's hand-over until the act ends, so it does not stand on
    // the stage during the delay.
    Actor(path)->OnHandleInvoke = [this, picture] {
      Enter(GachaStage::ShowItem);
      picture->SetEnabled(true);
    };
    Actor(path)->EndInvoke = [picture] { picture->SetEnabled(false); };
  }
  Actor(kPlatform)->OnHandleInvoke = [this] { OnPlatformShown(); };
  Actor(kMover)->OnHandleInvoke = [this] { Enter(GachaStage::Upward); };
}

void CharaGachaReveal::WireTexts() {
  // Looked up at each call, not at wiring, since currentShow moves on from hero to hero.
  const auto isNew = [this] { return draw.results[currentShow].isNew; };
  Actor(kTexts)->OnHandleInvoke = [=, this] {
    if (isNew()) PlaySfx("event:/gacha/anim_newCharInfo");
    // A new hero gets the tag first, and the tag then starts the name; a known one goes straight
    // to the name.
    Actor(isNew() ? kNewTag : kName)->Action();
  };
  Actor(kTexts)->EndInvoke = [this] {
    for (const char* path : {kNewTag, kName, kDescription}) Actor(path)->Cut();
  };
  Lead(Actor(kNewTag), {"buttombg", "blingVfx"}, [this] { Actor(kName)->Action(); });
  Lead(Actor(kName), {"bg", "bfVfx"}, [=, this] {
    if (!isNew()) PlaySfx("event:/gacha/anim_dupeCharInfo");
    Actor(kDescription)->Action();
    // This has to follow the check of isNew above, which still needs the present hero. It also has
    // to come before the description ends, because from then on a tap shows the result at
    // currentShow.
    ++currentShow;
  });
  Lead(Actor(kDescription), {"content"}, [this] { Enter(GachaStage::ShowTextVfx); });
}

// The confirm button follows the last slot, or the count of souls when there is one.
void CharaGachaReveal::WireGrid() {
  const Ref<Node> slots = root->Find(kSlots);
  for (const Ref<Node>& slot : slots->Children()) {
    Lead(slot->Get<NpcActPlayer>(), {"effect_spine"}, [this, slots] {
      PlaySfx("event:/gacha/showReward");
      // The first slot is started elsewhere, and each one starts its successor. With 5 results the
      // last hand-over raises currentItem to 5, and no further slot is started.
      if (++currentItem < draw.results.Count()) return slots->Child(currentItem)->Get<NpcActPlayer>()->Action();
      if (draw.matDrop == 0) Actor(kConfirm)->Action();
    });
  }
  Lead(Actor(kSouls), {"count"});
  Actor(kSoulCount)->OnHandleInvoke = [this] {
    if (draw.matDrop > 0) Actor(kConfirm)->Action();
  };
}

// Cutting the texts also cuts the tag, the name and the description, through the EndInvoke set in
// WireTexts.
void CharaGachaReveal::StopAll() {
  for (const char* path : {kMainDirector, kTexts, kResultDirector}) Actor(path)->Cut();
}

void CharaGachaReveal::Enter(GachaStage stage) {
  // ShowResult is final for a show: an act that hands over late, after a skip, cannot take the
  // stage back and make taps advance behind the grid.
  if (currentStage != GachaStage::ShowResult) currentStage = stage;
}

void CharaGachaReveal::Play(CharaDraw granted) {
  root->SetActive(true);
  StopAll();
  draw = std::move(granted);
  // Assigned directly, because Enter would refuse to leave the ShowResult of the show before.
  currentStage = GachaStage::Start;
  currentShow = currentItem = 0;
  for (const char* hidden : {kSkip, kHero, kItem, "result_panel"}) Show(root, hidden, false);

  // The draw must hold at least one result. Heroes are sorted to the front when it is granted, so
  // the first result decides for the whole show.
  const Pull& pull = draw.results[0].isChara() ? kRarePull : kNormalPull;
  Actor(kHero)->config->delay = Actor(kItem)->config->delay = pull.item;
  Actor(kPlatform)->config->delay = pull.platform;
  Actor(kMover)->config->delay = pull.upward;
  Actor(kTexts)->config->delay = pull.texts;
  Actor("gacha_anime/frontAnime")->SwitchConfig(ActNamed(pull.frontAct));
  Actor("gacha_anime/bgAnime")->SwitchConfig(ActNamed(pull.backAct));
  Actor(kMainDirector)->Action();
  Actor(kTexts)->Action();
  PlaySfx(pull.sound);
}

void CharaGachaReveal::OnPlatformShown() {
  Enter(GachaStage::ShowPlatform);
  // The first hero is put on the stage here. A draw that begins with an item has none to show and
  // goes from here to the grid.
  ShowNextItem();
}

void CharaGachaReveal::Advance() {
  if (currentStage != GachaStage::ShowTextVfx) return;
  // Leaving ShowTextVfx at once makes further taps wait until the next hero's description has
  // come.
  Enter(GachaStage::ShowItem);
  // The texts restart before the next step, because that step may open the grid, which cuts them
  // again. In the other order they would run on over the results.
  RestartAtOnce(Actor(kTexts));
  ShowNextItem();
}

void CharaGachaReveal::SkipToResult() {
  // The grid must not be opened twice in one show, since currentItem is set back only by Play and
  // the slots would be counted from the wrong place.
  if (currentStage != GachaStage::Start && currentStage != GachaStage::ShowResult) OpenResult();
}

// Items are seen only in the grid.
void CharaGachaReveal::ShowNextItem() {
  // With two heroes and three items, currentShow is 2 after the second hero, the result there is
  // an item, and the grid opens. With heroes alone the index runs past the end, to the same
  // effect.
  if (!draw.results.HasIndex(currentShow) || !draw.results[currentShow].isChara()) return OpenResult();
  const CharaData& hero = *game.data->id2CharaDic[draw.results[currentShow].charaId];
  Show(root, kHero)->Get<Skeleton>()->SetRig(LoadCharaSpine(hero.id, true));
  RestartAtOnce(Actor(kHero));
  SetText(root->Find(kName), "name_shadow", Tr(hero.name));
  SetText(root->Find(kName), "name_shadow/name", Tr(hero.name));
  SetText(root->Find(kDescription), "content", Tr(hero.desc));
}

void CharaGachaReveal::OpenResult() {
  // Set before the acts are stopped, so that no handler run by the stopping can change the stage.
  currentStage = GachaStage::ShowResult;
  // This ends the lock that the panel set when the draw began; the confirm button needs input
  // again.
  game.roots->s_blockInput = false;
  Show(root, "result_panel");
  StopAll();
  FillList(root->Find(kSlots), draw.results.Count(),
           [this](Ref<Node> slot, int index) { FillSlot(slot, draw.results[index]); });
  // One result gives one column; five give three, and so a second row.
  root->Get<LayoutGroup>(kSlots)->columns = std::min(draw.results.Count(), kColumns);
  SetText(Show(root, kSouls, draw.matDrop > 0), "count", Format("+{0}", draw.matDrop));
  Actor(kResultDirector)->Action();
}

void CharaGachaReveal::FillSlot(Ref<Node> slot, const GachaInfo& result) const {
  SetSprite(slot, "", RarityFrame(result.rare));
  SetSprite(slot, "rank", GetRareTag(result.rare));
  Show(slot, "icon", !result.isChara());
  Show(slot, "chara_spine", result.isChara());
  Show(slot, "effect_spine", result.isChara());
  Show(slot, "new", result.isNew);
  // Stars are shown for a hero the player already had; a new one carries the "new" mark instead.
  const Ref<Node> stars = Show(slot, "ProgressBar/star_panel", result.isChara() && !result.isNew);
  if (!result.isChara()) {
    SetSprite(slot, "icon", game.data->id2ItemDataDic[result.itemId]->img);
    // An item has no hero id, so the figure and the stars below must not be reached.
    return;
  }
  const Ref<Skeleton> figure = slot->Get<Skeleton>("chara_spine/icon");
  figure->SetRig(LoadCharaSpine(result.charaId, true));
  figure->Play("Idle-1", true);
  // The draw was granted before the show, so this is the star count that the player now has.
  LightStars(stars, game.playerData->GetTrainCharaInfo(result.charaId)->star);
}

}  // namespace quennet
