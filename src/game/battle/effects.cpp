/*
 * Spawns short-lived visuals for fights and the interface by copying bound templates or loaded
 * prefabs, placing the copies and animating them. Lifetimes differ: some copies are destroyed
 * after a time or at the end of their movement, while others are left to the caller. Coins start
 * in the interface and, in a fight, are exchanged for real drops on the stage. Marks on cards go
 * through one shared helper that needs the card to have a view.
 */
#include "game/battle/effects.h"

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_views.h"
#include "game/battle/fight_drops.h"
#include "game/battle/floating_texts.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"

namespace quennet {

using namespace DoTweenConfig;

// The copies are made from these templates, so they have to be bound before an effect is
// requested.
Effects::Effects(GameMain& game) : Topic(game) {
  Bind(vfx_runeEffected, "vfx_runeEffected");
  Bind(vfx_runeEffected_L, "vfx_runeEffected_L");
  Bind(vfx_runeSell, "vfx_runeSell");
  Bind(vfx_runeBuy, "vfx_runeBuy");
  Bind(vfx_cardDisable, "vfx_cardDisable");
  Bind(vfx_cardLvUp, "vfx_cardLvUp");
  Bind(vfx_cardBreak, "vfx_cardBreak");
  Bind(vfx_cam_daze, "vfx_cam_daze");
  Bind(vfx_tempIconImg, "vfx_tempIconImg");
  Bind(enemyRuneSpr, "enemyRuneSpr");
}

Ref<Node> Effects::MakeNormalVfx(Vec2 at, Ref<Node> vfx, float seconds) {
  const Ref<Node> effect = Instantiate(vfx, game.roots->vfx_pool);
  effect->SetLocalPosition({at, 0});
  effect->SetActive(true);
  // With 0 or less the copy stays until someone destroys it, as MakeTempFlyMoney does when its
  // flight ends.
  if (seconds > 0) DestroyAfter(effect, seconds);
  return effect;
}

Ref<Node> Effects::MakeNormalVfx_cam(Vec2 at, Ref<Node> vfx, float seconds) {
  const Ref<Node> effect = MakeNormalVfx(at, vfx, seconds);
  effect->sizeDelta = {0, 0};
  return effect;
}

// No end is scheduled here, so the copy lasts until the caller or the owner of the stage layer
// removes it.
Ref<Node> Effects::MakeABVfx(Vec2 at, const std::string& name) {
  const Ref<Node> effect = Instantiate(LoadPrefabAB(name), game.map->stage_vfxStack);
  effect->SetLocalPosition({at, 0});
  effect->SetActive(true);
  return effect;
}

Ref<Node> Effects::MakeTempFlyMoney(Vec2 from, Vec2 to, Action onEnd) {
  constexpr float kFlight = 0.5f;
  // Passes 0 seconds because the end of the flight destroys the node; a timer could cut the flight
  // off.
  const Ref<Node> money = MakeNormalVfx(from, vfx_tempIconImg, 0);
  const Ref<Node> img = money->Find("img");
  DoScale(money, {2, 2}, {1, 1});
  DoRotate(img, {0, 0, 180}, {0, 0, 360}, kFlight);
  // The picture spins and strays on the inner node while the outer one flies straight, so the two
  // movements add up instead of overwriting each other.
  DoMove(img, {0, 0, 0}, {2.f * Random::Get().InsideUnitCircle(), 0}, kFlight, EaseType::Parabolic);
  DoMove(money, {from, 0}, {to, 0}, kFlight, EaseType::Linear, [money, onEnd = std::move(onEnd)] {
    // The node is gone before onEnd runs, so the callback must not rely on it.
    Destroy(money);
    Invoke(onEnd);
  });
  return money;
}

void Effects::MakeMoneyDrop(Vec3 position) {
  constexpr float kFall = 0.5f;
  const Ref<Node> coin = Instantiate(LoadResource("Vfx/UiObj_drop"), game.runeBar->root_runeGroupCtn);
  SetSprite(coin, "body/sprite", game.data->id2ItemDataDic["1"]->img);
  coin->SetPosition(position);

  // Read after the world position is set, to get the same point in the parent's coordinates, which
  // the movements use.
  const Vec3 start = coin->LocalPosition();
  const float floorY = Random::Get().Range(-2.f, 2.f);
  const float endX = Random::Get().Range(-2.f, 2.f);
  DoMove(coin, {start.x, floorY, start.z}, {endX, floorY, 0}, kFall, EaseType::Linear);
  // The outer node slides along the floor while its child drops onto it. With a start height of 5
  // and a floor at -1, the child begins 6 above the node, which looks like 5, and ends at -1.
  DoMove(coin->Child(0), {0, start.y - floorY, 0}, {0, 0, 0}, kFall, EaseType::Bounce);
  if (!game.roots->stage_fight) {
    DoDelay(coin, 1.5f, [coin] { PickUpDrop(coin); });
    return;
  }
  coin->SetScale(0.75f);
  // Slightly longer than the fall of 0.5 s, so the coin is at rest when it is exchanged.
  DoDelay(coin, 0.6f, [this, coin] { LandCoin(coin); });
}

/// Swaps a coin of the interface for one that lies where it seems to, on the stage.
void Effects::LandCoin(Ref<Node> coin) {
  // The fight may have ended during the delay; the coin is then picked up as it would be outside a
  // fight.
  if (!game.roots->stage_fight) return PickUpDrop(coin);
  // Interface and stage have separate cameras, so the point goes through the screen: from the
  // interface camera to pixels, then along a ray of the stage camera.
  const Vec2 onScreen = game.roots->uiCam->WorldToScreenPoint(coin->Position());
  const List<RaycastHit> hits = RaycastAll(game.roots->stageCam->ScreenPointToRay(onScreen), 100);
  const Ref<Node> drop = game.drops->AddDrop("1#1");
  // If the ray meets nothing within 100 units, the drop lands at the hero's position.
  drop->SetPosition(hits.Empty() ? game.mapHero->map_player_spine()->node->Position() : hits[0].point);
  drop->localScale = Vec3(0.7f);
  Destroy(coin);
}

void Effects::MakeSkillGetEffect(Vec2 at, const RunePtr& skill, const std::string& extra) {
  // For a point at height 3 the badge starts at 4.5 and rises to 5, while the title hangs at 2.15.
  const Vec3 from(at.x, at.y + 1.5f, 0);
  const Ref<Node> badge = game.floatingTexts->MakeTempImg(from, skill->Data().img);
  const Ref<Node> back = badge->Find("bg");
  const Ref<Node> icon = badge->Find("icon");
  back->localRotation = Euler({0, 0, 45});
  icon->SetScale(1.4f);
  DoMove(badge, from, from + Vec3(0, 0.5f, 0), 1);
  DoGraphicAlpha(DoDelay(icon, 1, [badge] { Destroy(badge); }), 1, 0, 1);
  DoGraphicAlpha(DoDelay(back, 1), 1, 0, 0.9f);
  // The big title hangs a little below its point, under the cards that the play shows over the hero.
  constexpr float kTitleDrop = 0.85f;
  game.floatingTexts->MakeShopHintFont(at - Vec2(0, kTitleDrop), Tr(skill->Data().title) + extra, SkillTitleColor,
                                       1.6f);
}

void Effects::ShowRuneEffectOnCard(const Sprite* sprite, const List<int>& cardIds) {
  // Played once for the whole list, and also when the list is empty or none of its cards has a
  // view.
  PlaySfx(game.sound->sfx_buff_effect);
  for (const int id : cardIds) MakeRuneEffectOnCard(sprite, id);
}

CardItemUI* Effects::MakeRuneEffectOnCard(const Sprite* sprite, int cardId) {
  CardItemUI* view = MarkCard(sprite, cardId);
  if (view) view->DoRuneAni();
  return view;
}

// Unlike the version for the player's runes, this marks the card without animating it.
CardItemUI* Effects::MakeEnemyRuneEffectOnCard(int cardId) { return MarkCard(enemyRuneSpr, cardId); }

CardItemUI* Effects::MarkCard(const Sprite* sprite, int cardId) {
  CardItemUI* view = game.cardViews->GetHandCardItemWithId(cardId);
  if (!view) return nullptr;
  const Vec3 at = view->transform->LocalPosition();
  game.floatingTexts->DoRuneActiveIcon(game.floatingTexts->MakeTempImg(at, sprite), at);
  return view;
}

SoundInstance Effects::PlayTempSfx(const std::string& path) {
  std::optional<SoundInstance> found = Audio::Get().CreateInstance(path);
  if (!found) WarnMissing(fmt::format("sound: 没有这个音效！[{}]", path));
  // A missing sound is reported and replaced by an empty instance, so the caller always gets
  // something it can stop.
  SoundInstance sound = found.value_or(SoundInstance());
  // Set before the start, so the sound does not begin at another volume.
  sound.SetVolume(game.sound->volume_sfx);
  sound.Start();
  return sound;
}

}  // namespace quennet
