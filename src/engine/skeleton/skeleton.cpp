/*
 * Plays animations on numbered tracks and turns the result into placed bones for drawing.
 * `OnUpdate` moves the current entry of each track forward, calls the listeners at the end of a
 * round and starts queued entries; nothing is posed there. The pose is worked out afresh in
 * `PlaceBones` whenever `Draw` or `Bone` asks, from the rig's rest pose and the entries' times.
 * Tracks come into being on demand through `TrackAt`, which first starts the starting animation if
 * that has not happened yet. A follower reads one placed bone and copies it to its own node.
 */
#include "engine/skeleton/skeleton.h"

#include "base/log.h"
#include "engine/scene/properties.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"

namespace quennet {
namespace {

constexpr int kMaxTracks = 8;

// A loop wraps, so 5 seconds into a 2 second animation shows second 1, while a single playing
// stops at its duration and so holds the last pose. Without an animation the pose stays as the
// lower tracks left it.
void ApplyEntry(const TrackEntry& entry, const std::vector<BonePose>& rest, std::vector<BonePose>& pose) {
  if (!entry.animation) return;
  const bool wraps = entry.loop && entry.duration > 0;
  entry.animation->Apply(wraps ? std::fmod(entry.time, entry.duration) : std::min(entry.time, entry.duration), rest,
                         pose);
}

// The angle takes the shorter way and lands exactly on `to`: from 350 to 10 the turn is 20, so it
// starts at -10, which looks like 350, and ends at 10. A sprite cannot be blended and changes at
// once.
BonePose Mix(const BonePose& from, const BonePose& to, float t) {
  // An animation may end a whole turn from where the next begins.
  const float turn = std::remainder(to.angle - from.angle, 360.f);
  return {Lerp(from.position, to.position, t), to.angle - turn * (1 - t), Lerp(from.scale, to.scale, t),
          Lerp(from.color, to.color, t), to.sprite};
}

/// Whether the entry reached the end of a round on its way from `before` to its present time.
bool EndedRound(const TrackEntry& entry, float before) {
  // An entry without length ends once, on the first step away from 0; otherwise it would report an
  // end on every frame.
  if (entry.duration <= 0) return before == 0 && entry.time > 0;
  if (!entry.loop) return before < entry.duration && entry.time >= entry.duration;
  // Compares whole rounds: with a duration of 2, going from 1.5 to 2.1 passes from round 0 to
  // round 1. A step across several rounds still counts as one end.
  return std::floor(entry.time / entry.duration) > std::floor(before / entry.duration);
}

}  // namespace

void Skeleton::Describe(Properties& properties) {
  Graphic::Describe(properties);
  properties.Add("rig", rig);
  properties.Add("skin", skin);
  properties.Add("animation", startingAnimation);
  properties.Add("loop", startingLoop);
  properties.Add("timeScale", timeScale);
  properties.Add("unscaledTime", unscaledTime);
  properties.Add("flipX", flipX);
}

void Skeleton::SetRig(SkeletonData* newRig) {
  rig = newRig;
  // `HasSkin` looks in `rig`, so the new rig has to be in place before this.
  if (!HasSkin(skin)) skin.clear();
  Initialize();
}

void Skeleton::Initialize() {
  ClearTracks();
  if (HasAnimation(startingAnimation)) Play(startingAnimation, startingLoop);
}

void Skeleton::ClearTracks() {
  // Set before anything is played, because `Play` goes through `TrackAt`, which would otherwise
  // call `Initialize` again without end.
  initialized = true;
  tracks.clear();
}

bool Skeleton::HasSkin(std::string_view name) const {
  return name.empty() || name == "default" || (rig && rig->skins.contains(name));
}

void Skeleton::SetSkin(std::string name) {
  if (!HasSkin(name)) WarnMissing(fmt::format("skin '{}' of {}", name, rig ? rig->name : node->FullPath()));
  skin = std::move(name);
}

bool Skeleton::HasAnimation(std::string_view name) const { return rig && rig->FindAnimation(name); }

Skeleton::Track& Skeleton::TrackAt(int index) {
  // Starting here keeps a later `OnUpdate` from replacing what the caller is about to play.
  // Growing `tracks` below can move them, so a `Track&` must not be kept across a call that may
  // reach this method.
  if (!initialized) Initialize();
  if (index < 0 || index >= kMaxTracks) Fail("there is no animation track {}", index);
  if (index >= std::ssize(tracks)) tracks.resize(index + 1);
  return tracks[index];
}

std::shared_ptr<TrackEntry> Skeleton::MakeEntry(std::string_view name, bool loop) const {
  auto entry = std::make_shared<TrackEntry>();
  entry->name = name;
  entry->loop = loop;
  // An unknown name still gives a usable entry: its duration stays 0, so it completes on its first
  // step and lets the queue go on.
  entry->animation = rig ? rig->FindAnimation(name) : nullptr;
  if (entry->animation) {
    entry->duration = entry->animation->duration;
    entry->mixDuration = rig->defaultMix;
  } else {
    WarnMissing(fmt::format("animation '{}' of {}", name, rig ? rig->name : node->FullPath()));
  }
  return entry;
}

// Only one earlier entry is faded out, and its time no longer advances, so the blend starts from a
// frozen pose. If the current entry was never shown, the older `previous` stays as the one to
// blend from.
void Skeleton::Begin(Track& track, std::shared_ptr<TrackEntry> entry) {
  // What was never shown is not blended from.
  if (track.current && track.current->time > 0) track.previous = track.current;
  track.current = std::move(entry);
  track.mixTime = 0;
}

std::shared_ptr<TrackEntry> Skeleton::Play(std::string_view name, bool loop, int trackIndex) {
  const std::shared_ptr<TrackEntry> entry = MakeEntry(name, loop);
  Track& track = TrackAt(trackIndex);
  track.queued.clear();
  Begin(track, entry);
  return entry;
}

std::shared_ptr<TrackEntry> Skeleton::Queue(std::string_view name, bool loop, float delay, int trackIndex) {
  // On an empty track there is nothing to wait for, so the entry starts now and `delay` is not
  // used.
  if (!Current(trackIndex)) return Play(name, loop, trackIndex);
  const std::shared_ptr<TrackEntry> entry = MakeEntry(name, loop);
  entry->delay = delay;
  TrackAt(trackIndex).queued.push_back(entry);
  return entry;
}

std::shared_ptr<TrackEntry> Skeleton::PlayThenLoop(std::string_view name, std::string_view then) {
  const std::shared_ptr<TrackEntry> first = Play(name);
  Queue(then, true);
  return first;
}

std::shared_ptr<TrackEntry> Skeleton::Current(int trackIndex) { return TrackAt(trackIndex).current; }

std::string Skeleton::CurrentName(int trackIndex) { return Current(trackIndex) ? Current(trackIndex)->name : ""; }

void Skeleton::OnUpdate() {
  if (!initialized) Initialize();
  const Time& time = Time::Get();
  const float dt = (unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * timeScale;
  // The size is read again on each pass, since listeners called by `Advance` may clear the tracks
  // or add some. With no time passing, nothing moves and no listener is called.
  for (int i = 0; i < std::ssize(tracks) && dt > 0; ++i) Advance(i, dt);
}

void Skeleton::Advance(int trackIndex, float dt) {
  Track& track = tracks[trackIndex];
  if (!track.current) return;
  const float before = track.current->time;
  track.current->time += dt * track.current->timeScale;
  // Blending runs on the skeleton's time, not on the entry's own `timeScale`, so a slowed entry
  // still blends in at the usual pace.
  track.mixTime += dt;
  if (track.mixTime >= track.current->mixDuration) track.previous = nullptr;

  const bool endedRound = EndedRound(*track.current, before);
  if (!endedRound && track.queued.empty()) return;
  // This copy keeps the entry alive while listeners run, even if one of them replaces it on the
  // track.
  const std::shared_ptr<TrackEntry> entry = track.current;
  if (endedRound) {
    Guard([&] { entry->onComplete.Invoke(); });
    Guard([&] { onComplete.Invoke(*entry); });
  }

  // The listeners may have played something else or dropped the tracks.
  Track& after = TrackAt(trackIndex);
  if (after.current != entry || after.queued.empty()) return;
  const float delay = after.queued.front()->delay;
  // A positive delay is measured in total seconds played, not within a round: with a duration of 1
  // and a delay of 2.5 the next entry starts in the third round. Without one, a loop waits for its
  // round to end, while a single playing that had already finished when the entry was queued gives
  // way at once.
  if (delay > 0 ? entry->time >= delay
                : endedRound || (entry->IsComplete() && (!entry->loop || entry->duration <= 0))) {
    Begin(after, after.queued.front());
    after.queued.pop_front();
  }
}

// Needs a rig, which both callers check first. Tracks are applied in rising order on one pose, so
// a higher one overrides just the channels that it keys.
std::vector<PlacedBone> Skeleton::PlaceBones() {
  if (!initialized) Initialize();
  const std::vector<BonePose> rest = rig->RestPose(skin);
  std::vector<BonePose> pose = rest;
  for (const Track& track : tracks) {
    if (!track.current) continue;
    const bool mixing = track.previous && track.mixTime < track.current->mixDuration;
    // Copied before the current entry is applied, so that both sides of the blend build on the
    // same pose from the lower tracks. While `mixing` holds, `mixDuration` is above 0, so the
    // division below is sound.
    std::vector<BonePose> faded = mixing ? pose : std::vector<BonePose>();
    ApplyEntry(*track.current, rest, pose);
    if (!mixing) continue;
    ApplyEntry(*track.previous, rest, faded);
    for (size_t i = 0; i < pose.size(); ++i)
      pose[i] = Mix(faded[i], pose[i], track.mixTime / track.current->mixDuration);
  }
  // Bone 0 is the root that all others hang from. Negating its x, angle and x scale together
  // mirrors the whole rig; the scale alone would leave its offset and turn unmirrored.
  if (flipX) {
    pose[0].position.x *= -1;
    pose[0].angle *= -1;
    pose[0].scale.x *= -1;
  }
  return rig->Place(pose);
}

std::optional<PlacedBone> Skeleton::Bone(std::string_view name) {
  const int bone = rig ? rig->FindBone(name) : -1;
  if (bone < 0) return std::nullopt;
  return PlaceBones()[bone];
}

void Skeleton::Draw(Painter& painter) {
  if (!rig || color.a <= 0) return;
  const std::vector<PlacedBone> placed = PlaceBones();
  for (const int index : rig->drawOrder) {
    const PlacedBone& bone = placed[index];
    if (!bone.sprite || bone.color.a <= 0) continue;
    painter.DrawSprite(*bone.sprite, bone.transform, bone.color * color * tint, rig->bones[index].additive);
  }
}

void BoneFollower::Describe(Properties& properties) {
  properties.Add("skeleton", skeleton);
  properties.Add("bone", boneName);
  properties.Add("followRotation", followRotation);
  properties.Add("followScale", followScale);
}

void BoneFollower::Initialize() {
  if (!skeleton && node->Parent()) skeleton = node->Parent()->FirstInParents<Skeleton>();
  if (!skeleton || boneName.empty()) return;
  const std::optional<PlacedBone> bone = skeleton->Bone(boneName);
  if (!bone) return;

  const Vec2 xAxis = bone->transform[0], yAxis = bone->transform[1];
  node->SetPosition(skeleton->node->TransformPoint({Vec2(bone->transform[2]), 0}));
  // The angle is taken from the y axis because `flipX` reverses the x axis: an unturned root then
  // has x at (-1, 0), which would read as half a turn, but y still at (0, 1). An axis of no length
  // has no direction to follow.
  if (followRotation && yAxis != Vec2(0)) {
    node->SetRotation(skeleton->node->Rotation() * Euler({0, 0, glm::degrees(std::atan2(-yAxis.x, yAxis.y))}));
  }
  // Lengths are never negative, so a mirrored bone passes on its size but not its mirroring.
  if (followScale) node->localScale = {glm::length(xAxis), glm::length(yAxis), 1};
}

}  // namespace quennet
