// A rig on a node, in the world or in the interface, with the animations that it plays.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/graphic.h"
#include "engine/skeleton/skeleton_data.h"

namespace quennet {

/// One playing of an animation.
struct TrackEntry {
  bool IsComplete() const { return time >= duration; }

  std::string name;
  /// The animation's length in seconds.
  float duration = 0;
  bool loop = false;
  /// Seconds played.
  float time = 0;
  float timeScale = 1;
  /// Seconds of blending from the pose before.
  float mixDuration = 0;
  /// At the end, and for a loop at the end of each round.
  Event<> onComplete;

  const Animation* animation = nullptr;
  /// Of a queued entry: how far the one before must have played; 0 is to the end of its round.
  float delay = 0;
};

/// Draws with the rig's origin at the node's pivot. An unknown animation or skin is reported by `WarnMissing`; such an
/// animation lasts no time. A finished animation holds its last pose.
class Skeleton : public Graphic {
 public:
  Skeleton() { raycastTarget = false; }
  void Describe(Properties& properties) override;
  void Draw(Painter& painter) override;

  SkeletonData* Rig() const { return rig; }
  /// Also does `Initialize`. The skin is kept when the new rig has it.
  void SetRig(SkeletonData* rig);
  /// Drops all tracks and starts `startingAnimation`, when the rig has it.
  void Initialize();

  const std::string& Skin() const { return skin; }
  bool HasSkin(std::string_view name) const;
  /// Takes effect at once; "" and "default" are the rig's own sprites.
  void SetSkin(std::string name);

  bool HasAnimation(std::string_view name) const;
  /// Replaces what the track plays and has queued. Higher tracks override lower ones.
  std::shared_ptr<TrackEntry> Play(std::string_view name, bool loop = false, int track = 0);
  std::shared_ptr<TrackEntry> Queue(std::string_view name, bool loop = false, float delay = 0, int track = 0);
  /// `name` once, then `then` looping. Returns the first.
  std::shared_ptr<TrackEntry> PlayThenLoop(std::string_view name, std::string_view then);
  /// Null, or "", when the track is empty.
  std::shared_ptr<TrackEntry> Current(int track = 0);
  std::string CurrentName(int track = 0);
  void ClearTracks();

  /// Where a bone is now, in the node's local space; nothing when the rig lacks it.
  std::optional<PlacedBone> Bone(std::string_view name);

  /// In a scene: `animation` and `Skeleton.loop`.
  std::string startingAnimation;
  bool startingLoop = true;
  float timeScale = 1;
  bool unscaledTime = false;
  bool flipX = false;
  /// After an entry's own `onComplete`.
  Event<const TrackEntry&> onComplete;

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::shared_ptr<TrackEntry> previous;
    std::deque<std::shared_ptr<TrackEntry>> queued;
    float mixTime = 0;
  };

  void OnUpdate() override;
  Track& TrackAt(int index);
  std::shared_ptr<TrackEntry> MakeEntry(std::string_view name, bool loop) const;
  static void Begin(Track& track, std::shared_ptr<TrackEntry> entry);
  void Advance(int trackIndex, float deltaTime);
  std::vector<PlacedBone> PlaceBones();

  SkeletonData* rig = nullptr;
  std::string skin;
  std::vector<Track> tracks;
  bool initialized = false;
};

/// Keeps its node on a bone.
class BoneFollower : public Component {
 public:
  void Describe(Properties& properties) override;
  /// Follows now, without waiting for the frame's late update.
  void Initialize();

  /// When not set, the nearest skeleton above.
  Ref<Skeleton> skeleton;
  /// In a scene: `BoneFollower.bone`. Nothing is followed while it is empty.
  std::string boneName;
  bool followRotation = true;
  bool followScale = true;

 private:
  void OnLateUpdate() override { Initialize(); }
};

}  // namespace quennet
