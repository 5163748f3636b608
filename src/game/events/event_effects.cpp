/*
 * Places effect nodes under the world's effect layer or inside the event window and drives them
 * with tweens and delays. Two lists keep them apart by lifetime: window objects go when
 * `EventFlow::Open` calls `ClearWindow`, while `EventSpineEffect` nodes stay until the id
 * "closeEffect". The black mask and the played cards are in neither list and destroy themselves by
 * time. An effect that holds the script sets the flags in `EventFlow` and gives control back
 * through `AwaitTap`.
 */
#include "game/events/event_effects.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/battle_types.h"
#include "game/battle/card_looks.h"
#include "game/battle/card_views.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/data/card_data.h"
#include "game/data/static_config.h"
#include "game/events/event_flow.h"
#include "game/events/event_portrait.h"
#include "game/events/event_view.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

/// The moments of the card play, in seconds from its start.
constexpr float kCardsRise = 0.5f, kCardsLightUp = 1, kCardsFly = 2, kCardsHit = 2.5f, kCardsGone = 4;

// The position and scale are reset after parenting, so the copy sits at its parent's origin
// whatever the template had stored, and it is switched on even if the template is inactive.
Ref<Node> Place(Ref<Node> original, Ref<Node> parent) {
  const Ref<Node> copy = Instantiate(original, parent);
  copy->SetLocalPosition(Vec3(0));
  copy->SetScale(1);
  copy->SetActive(true);
  return copy;
}

/// Nothing happens if the node has gone by then.
void After(Ref<Node> node, float seconds, Action action) {
  // The lambda copies the node and the action, because the arguments of this call are gone when
  // the delay ends.
  DoDelay(node, seconds, [=] {
    if (node) action();
  });
}

}  // namespace

// `ambience` refers to the instance held by `game.sound`, so the old sound must be stopped and
// released before the assignment overwrites it. If creation fails, a default instance takes its
// place and still receives the volume and start calls. `EventFlow::Close` passes an empty path to
// end in silence.
void EventEffects::Amb_Play(std::string_view path) {
  SoundInstance& ambience = game.sound->ambPlaying;
  ambience.Stop();
  ambience.Release();
  if (path.empty()) return;
  ambience = Audio::Get().CreateInstance(path).value_or(SoundInstance());
  if (!ambience.IsValid()) WarnMissing(fmt::format("ambience {}", path));
  ambience.SetVolume(game.sound->volume_bgm);
  ambience.Start();
}

void EventEffects::MakeBlackMask1s() {
  DestroyAfter(Place(Resources::Get().LoadTemplate("Vfx/vfx_blackMask_1s"), game.roots->vfx_pool), 1);
}

Ref<Node> EventEffects::LayerOf(const EventEffectTarget& target) const {
  if (target.layer == EventEffectTarget::Layer::World) return game.roots->vfx_pool;
  return game.eventView->root_event->Find(target.layer == EventEffectTarget::Layer::Background ? "ctn/vfxBg"
                                                                                               : "ctn/vfxRoot");
}

// Returns null for a missing prefab and records nothing, so a caller that uses the result has to
// check it.
Ref<Node> EventEffects::PlaceBundle(const std::string& name, Ref<Node> parent) {
  const Ref<Node> original = LoadPrefabAB(name);
  if (!original) return nullptr;
  placedObjects.Add(Place(original, parent));
  return placedObjects.Last();
}

// The name needs both parts around '#': "smoke#Open" places the prefab "smoke" and plays "Open" on
// the first skeleton in its tree.
void EventEffects::PlaceAnimation(const EventEffectTarget& target) {
  const List<std::string> nameAndAnimation = Split(target.name, '#');
  const Ref<Node> effect = PlaceBundle(nameAndAnimation[0], LayerOf(target));
  if (!effect) return;
  const Ref<Skeleton> skeleton = effect->FirstInTree<Skeleton>();
  skeleton->Play(nameAndAnimation[1]);
  if (target.layer == EventEffectTarget::Layer::Background) game.eventView->event_bg_temp = skeleton;
}

// "attack" and "runAway" are reserved words here; any other name is taken as a prefab.
void EventEffects::PlaceObject(const EventEffectTarget& target) {
  if (target.name == "attack") {
    MakeCardPlayVfx(LayerOf(target));
  } else if (target.name == "runAway") {
    const Ref<Node> camera = game.roots->uiCam->node;
    // Only the depth is read from the camera, with x and y fixed at 0, so a hop that starts during
    // another one still uses the same resting point.
    const Vec3 rest{0, 0, camera->localZ};
    const Tween hop = DoMove(camera, rest, rest - Vec3(0, 1, 0), kTime, EaseType::Parabolic);
    DoMove(hop, rest, rest - Vec3(0, 0.5f, 0), 0.1f, EaseType::Parabolic);
  } else {
    PlaceBundle(target.name, LayerOf(target));
  }
}

void EventEffects::ClearWindow() {
  // The list is emptied before the nodes are destroyed, so a second call finds nothing to do.
  for (const Ref<Node>& object : std::exchange(placedObjects, {})) Destroy(object);
}

// An unknown id is only logged. Effects add up, since showing one does not remove those before it.
void EventEffects::EventSpineEffect(const std::string& id) {
  Log::Info("EventSpineEffect: {}", id);
  const Ref<Node> pool = game.roots->vfx_pool;
  if (id == "showGold") ShowItem("Gold");
  if (id == "showBlood") ShowItem("Blood");
  if (id == "showSword") ShowItem("Sword");
  if (id == "showLight") HoldScriptFor(AddEffect("Vfx/Event_Light", pool), "Play");
  if (id == "showLight2") HoldScriptFor(AddEffect("Vfx/GotComeVFX", pool), "Play");
  if (id == "purpleLight")
    HoldScriptFor(AddEffect("Vfx/PurpleLightEffect", game.eventView->root_event->Find("ctn/vfxRoot")), "Light");
  if (id == "closeEffect") CloseEffects();
}

Ref<Skeleton> EventEffects::AddEffect(const std::string& path, Ref<Node> parent) {
  eventEffectObj.Add(Place(Resources::Get().LoadTemplate(path), parent));
  return eventEffectObj.Last()->FirstInTree<Skeleton>();
}

// The order matters: the skin is set before anything plays, and the looping idle is queued behind
// the "ItemShow" that `HoldScriptFor` starts. The script resumes when "ItemShow" ends, while the
// item idles on until "closeEffect".
void EventEffects::ShowItem(const std::string& skin) {
  const Ref<Skeleton> item = AddEffect("Vfx/ItemShowVFX", game.roots->vfx_pool);
  item->SetSkin(skin);
  HoldScriptFor(item, "ItemShow");
  item->Queue("ItemShowIdle", true);
  DoMove(item->node, Vec3(0), {0, 1, 0}, 1.5f, EaseType::Decelerate);
  DoScale(item->node, Vec2(1), Vec2(2), 1.5f, EaseType::Decelerate);
}

// `eventDelaying` makes `PlayRow` stop after the current command and the tap handler ignore taps.
// With an animation of 2 seconds, `AwaitTap` clears it after 2 seconds and shows the marker.
void EventEffects::HoldScriptFor(Ref<Skeleton> effect, const std::string& animation) {
  game.events->event_clickable = false;
  game.events->eventDelaying = true;
  // By the clock, so that the script goes on even if the effect is closed before its end.
  DoDelay(game.node, effect->Play(animation)->duration, [this] { game.events->AwaitTap(); });
}

void EventEffects::CloseEffects() {
  // Nodes already destroyed are skipped. An effect added during the half-second fade goes into the
  // emptied list and is left alone.
  for (const Ref<Node>& effect : std::exchange(eventEffectObj, {})) {
    if (effect) DoHide(effect, 0.5f, EaseType::Bounce, [effect] { Destroy(effect); });
  }
}

void EventEffects::EventMapEffect(const std::string& id) {
  Log::Info("EventMapEffect: {}", id);
  if (id != "hideButter") return;
  // Both flags are set before the 1.2 second wait, so they cover the wait as well as the
  // animation. The first key is added as the animation starts, the second at its end.
  butterIsHiding = true;
  game.map->clickBlock = true;
  DoDelay(game.node, 1.2f, [this] {
    const Ref<Skeleton> companion = game.mapHero->map_playerButterfly_spine;
    game.mapKeys->MapAddKey("save$getButterReady");
    companion->node->SetActive(true);
    DoDelay(game.node, companion->Play("Companion_Hide")->duration, [this] {
      butterIsHiding = false;
      game.mapKeys->MapAddKey("save$getButter");
      game.map->clickBlock = false;
    });
  });
}

// The child order of the prefab gives each card its index. The returned node lives for 4 seconds,
// so a caller must not count on it after that.
Ref<Node> EventEffects::MakeCardPlayVfx(Ref<Node> parent) {
  const Ref<Node> cards = Place(LoadPrefabAB("vfx_cardPlay4"), parent ? parent : game.roots->vfx_pool);
  for (int i = 0; i < cards->ChildCount(); ++i) PlayCard(cards->Child(i), i);
  // The hit comes half a second after the flight begins at 2 seconds, and is dropped if the cards
  // are removed earlier.
  After(cards, kCardsHit, [this] { HitPortrait(); });
  DestroyAfter(cards, kCardsGone);
  return cards;
}

void EventEffects::PlayCard(Ref<Node> card, int index) {
  static const List<std::string> kFlights = {"Fly-VH-1", "Fly-VH-2", "Fly-VH-4", "Fly-VH-5"};
  const Ref<Skeleton> face = card->Get<Skeleton>("spine"), shadow = card->Get<Skeleton>("spine_shadow"),
                      trail = card->Get<Skeleton>("spine_trail");
  trail->color = GetTrailColor(CardElementType::红);
  // The index doubles as the weapon type, so a child beyond the list of flights keeps the skin it
  // has and later borrows the first flight.
  if (kFlights.HasIndex(index)) face->SetSkin(CardData::GetSkinName(CardWeaponType(index), CardElementType::红));
  face->Play("Idle-1", true);
  shadow->Play("Idle-1", true);
  trail->Play("Play-1");

  const float x = card->LocalPosition().x;
  const Vec3 inHand{x, game.cardViews->cardItemRootPos->Position().y, 0};
  const Vec3 played{x, game.cardViews->cardItemRootPos_played->Position().y, 0};
  // The card starts 2 units below the hand. Both moves last 0.5 seconds, matching the gaps from 0
  // to `kCardsRise` and on to `kCardsLightUp`; a change to one of these moments needs the
  // durations changed too, or the moves overlap or pause.
  card->SetLocalPosition(inHand - Vec3(0, 2, 0));
  DoMove(card, card->LocalPosition(), inHand, 0.5f);
  After(card, kCardsRise, [=] {
    DoMove(card, inHand, played, 0.5f);
    trail->Play("Play2");
  });
  After(card, kCardsLightUp, [=] { StaticConfig::SetLightUpAni(face, PairsType::大四重揍); });
  After(card, kCardsFly, [=] {
    for (const Ref<Skeleton>& skeleton : {face, shadow}) skeleton->Play(kFlights[kFlights.HasIndex(index) ? index : 0]);
  });
}

// Does nothing while the portrait is hidden, as it may be when the cards are played outside an
// event. The jump is relative to the present scale: 0.8 peaks at 0.88.
void EventEffects::HitPortrait() {
  const Ref<Image> portrait = game.eventPortrait->event_charaImg;
  if (!portrait->node->IsActiveInHierarchy()) return;
  const float scale = portrait->node->localScale.x;
  DoJump(DoJump(portrait->node, scale, 1.1f * scale, 0.1f), scale, 1.1f * scale, 0.1f);
  DoFlashColor(portrait, kWhite, kRed);
}

}  // namespace quennet
