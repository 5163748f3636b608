// A rig as its file describes it: bones, skins and animations.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fwd.h"

namespace quennet {

/// A bone relative to its parent.
struct BonePose {
  Vec2 position{0, 0};
  float angle = 0;
  Vec2 scale{1, 1};
  Color color;
  const Sprite* sprite = nullptr;
};

/// A bone relative to the rig's origin.
struct PlacedBone {
  glm::mat3 transform{1};
  Color color;
  const Sprite* sprite = nullptr;
};

struct Timeline {
  enum class Channel { X, Y, Angle, Scale, ScaleX, ScaleY, Alpha, Color, Sprite };
  enum class Ease { Smooth, Linear, In, Out, Back, Step };

  struct Key {
    float time = 0;
    /// How the value gets here from the key before.
    Ease ease = Ease::Smooth;
    Vec4 value{0};
    /// Of the sprite channel; nothing stands for the skin's sprite.
    std::optional<const Sprite*> sprite;
  };

  int bone = 0;
  Channel channel = Channel::X;
  std::vector<Key> keys;
};

struct Animation {
  /// Sets in `pose` what this animation keys, as of `time`, relative to `rest`.
  void Apply(float time, const std::vector<BonePose>& rest, std::vector<BonePose>& pose) const;

  float duration = 0;
  std::vector<Timeline> timelines;
};

class SkeletonData {
 public:
  struct Bone {
    std::string name;
    /// Parents come first; the root has -1.
    int parent = -1;
    BonePose rest;
    bool additive = false;
  };

  /// `source` is a `<rig>` with everything that it inherits written out. Throws on a mistake.
  SkeletonData(std::string name, std::string_view source);

  /// -1 or null when there is none.
  int FindBone(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
  /// The pose without animation, in that skin.
  std::vector<BonePose> RestPose(std::string_view skin) const;
  std::vector<PlacedBone> Place(const std::vector<BonePose>& pose) const;

  std::string name;
  /// Seconds of blending between one animation and the next.
  float defaultMix = 0.06f;
  std::vector<Bone> bones;
  std::vector<int> drawOrder;
  std::map<std::string, std::map<int, const Sprite*>, std::less<>> skins;
  std::map<std::string, Animation, std::less<>> animations;
};

}  // namespace quennet
