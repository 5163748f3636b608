/*
 * Reads a rig from XML into bones, skins and animations, and evaluates them. Reading happens once,
 * in the constructor of `SkeletonData`, where `RigReader` fills the object in place and stops with
 * `Fail` on names or keys that it cannot accept. Afterwards a pose goes through three steps:
 * `RestPose` gives each bone's resting values in a skin, `Animation::Apply` overwrites the keyed
 * channels, and `Place` combines each bone with its parent. Poses, placed bones and `bones` share
 * the same indices throughout.
 */
#include "engine/skeleton/skeleton_data.h"

#include <numeric>
#include <pugixml.hpp>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/properties.h"
#include "engine/services/resources.h"

namespace quennet {
namespace {

using Channel = Timeline::Channel;
using Ease = Timeline::Ease;

// The position of a word becomes the enum value, so the words must stay in the order of `Ease`.
Ease ReadEase(std::string_view name) {
  return static_cast<Ease>(property_detail::NameIndex(name, "smooth linear in out back step"));
}

// Maps the share of time between two keys to a share of the way. `Back` overshoots before it
// settles: at t = 2/3 it gives 10/9. `Step` stays at 0, so the old value holds until the next
// key's time is reached.
float Eased(Ease ease, float t) {
  const float u = 1 - t;
  switch (ease) {
    case Ease::Smooth: return t * t * (3 - 2 * t);
    case Ease::Linear: return t;
    case Ease::In: return t * t;
    case Ease::Out: return 1 - u * u;
    case Ease::Back: return 1 - u * u * (3 * u - 2);
    case Ease::Step: return 0;
  }
  return t;
}

// One number serves for both parts: "2" gives (2, 2) and "2 3" gives (2, 3). Callers that want a
// single number take `x`.
Vec2 ReadPair(pugi::xml_attribute attribute, float absent) {
  if (!attribute) return Vec2(absent);
  const List<std::string> words = Words(attribute.value());
  if (words.Empty() || words.Count() > 2) Fail("'{}' is not one or two numbers", attribute.value());
  return {ParseFloat(words[0]), ParseFloat(words.Last())};
}

class RigReader {
 public:
  RigReader(SkeletonData& data, pugi::xml_node rig) : data(data), art(rig.attribute("art").value()) {
    data.defaultMix = ReadPair(rig.attribute("mix"), data.defaultMix).x;
    // The root is made here rather than read, and always has index 0. `orders` gets one element
    // for each bone, in step with `data.bones`.
    data.bones.push_back({.name = "root", .rest = {.scale = ReadPair(rig.attribute("scale"), 1)}});
    orders.push_back(0);
    for (const pugi::xml_node bone : rig.children("bone")) ReadBone(bone, 0);
    data.drawOrder.resize(data.bones.size());
    std::iota(data.drawOrder.begin(), data.drawOrder.end(), 0);
    // Being stable, the sort keeps bones of equal order as they stand in the file, a parent
    // beneath its children; an order of -1 puts a bone behind those with 0.
    std::ranges::stable_sort(data.drawOrder, {}, [this](int bone) { return orders[bone]; });

    // Skins and animations refer to bones by name, so all bones must have been read by now.
    for (const pugi::xml_node skin : rig.children("skin")) ReadSkin(skin);
    for (const pugi::xml_node animation : rig.children("animation")) ReadAnimation(animation);
  }

 private:
  const Sprite* SpriteNamed(const std::string& name) const {
    if (name.empty() || name == "-") return nullptr;
    // A name with a slash is a full path; any other is appended to `art` as it is, with no
    // separator put between.
    return Resources::Get().LoadSprite(Contains(name, "/") ? name : art + name);
  }

  int BoneNamed(std::string_view name) const {
    const int bone = data.FindBone(name);
    if (bone < 0) Fail("there is no bone {}", name);
    return bone;
  }

  void ReadBone(pugi::xml_node element, int parent) {
    const std::string name = element.attribute("name").value();
    if (data.FindBone(name) >= 0) Fail("there are two bones named {}", name);
    BonePose rest{.position = ReadPair(element.attribute("at"), 0),
                  .angle = ReadPair(element.attribute("angle"), 0).x,
                  .scale = ReadPair(element.attribute("scale"), 1),
                  .color = ParseColor(element.attribute("color").as_string("#fff")),
                  .sprite = SpriteNamed(element.attribute("sprite").value())};
    rest.color.a *= ReadPair(element.attribute("alpha"), 1).x;
    const int index = static_cast<int>(data.bones.size());
    // The bone is added before its children are read. This gives them a valid parent index and
    // puts each parent ahead of its children, which `Place` relies on.
    data.bones.push_back({name, parent, rest, std::string_view(element.attribute("blend").value()) == "add"});
    orders.push_back(ParseInt(element.attribute("order").as_string("0")));
    for (const pugi::xml_node child : element.children("bone")) ReadBone(child, index);
  }

  void ReadSkin(pugi::xml_node element) {
    auto& skin = data.skins[element.attribute("name").value()];
    for (const pugi::xml_attribute slot : element.attributes()) {
      // Each attribute but the name is a bone. A value of "-" stores null, which hides the bone's
      // sprite in this skin, unlike a bone left out, which keeps its own.
      if (std::string_view(slot.name()) != "name") skin[BoneNamed(slot.name())] = SpriteNamed(slot.value());
    }
  }

  void ReadAnimation(pugi::xml_node element) {
    Animation& animation = data.animations[element.attribute("name").value()];
    animation.duration = ParseFloat(element.attribute("length").value());
    for (const pugi::xml_node track : element.children("track")) {
      // The packer notes on a borrowed track the length that its key times were written for.
      const float written = ReadPair(track.attribute("span"), animation.duration).x;
      // Each remaining attribute becomes a timeline of its own, so one track element can key
      // several channels of its bone with a shared ease.
      for (const pugi::xml_attribute keys : track.attributes()) {
        const std::string_view name = keys.name();
        if (name == "bone" || name == "ease" || name == "span") continue;
        Timeline timeline{.bone = BoneNamed(track.attribute("bone").value())};
        // The words must keep the order of `Channel`, as their positions are its values.
        timeline.channel =
            static_cast<Channel>(property_detail::NameIndex(name, "x y angle scale scaleX scaleY alpha color sprite"));
        ReadKeys(timeline, Words(keys.value()), ReadEase(track.attribute("ease").as_string("smooth")), written);
        // Fits the keys to this animation: with a length of 2 and a span of 4, a key written at 1
        // moves to 0.5.
        for (Timeline::Key& key : timeline.keys) key.time *= written > 0 ? animation.duration / written : 1;
        animation.timelines.push_back(std::move(timeline));
      }
    }
  }

  // A key is "value", "time:value" or "time:value:ease". Keys without a time are placed by their
  // position: three words over a length of 2 fall at 0, 1 and 2, and a single one at 0.
  void ReadKeys(Timeline& timeline, const List<std::string>& words, Ease ease, float length) const {
    if (words.Empty()) Fail("a track has no keys");
    for (int i = 0; i < words.Count(); ++i) {
      List<std::string> parts = Split(words[i], ':');
      // The ease is read before the time is removed below, since that shifts the parts and leaves
      // the value at index 0.
      Timeline::Key key{.ease = parts.Count() > 2 ? ReadEase(parts[2]) : ease};
      key.time = parts.Count() > 1
                     ? ParseFloat(parts.RemoveAt(0))
                     : length * static_cast<float>(i) / static_cast<float>(std::max(words.Count() - 1, 1));
      if (timeline.channel == Channel::Sprite) {
        // "*" leaves the key empty, which later means the sprite of the rest pose; "-" is a set
        // but null sprite and shows none.
        if (parts[0] != "*") key.sprite = SpriteNamed(parts[0]);
      } else if (timeline.channel == Channel::Color) {
        const Color color = ParseColor(parts[0]);
        key.value = {color.r, color.g, color.b, color.a};
      } else {
        key.value = Vec4(ParseFloat(parts[0]));
      }
      // `ApplyTimeline` searches by time and needs sorted keys. Two keys at the same time are
      // allowed and make the value jump.
      if (i > 0 && key.time < timeline.keys.back().time) Fail("the key {} is out of order", words[i]);
      timeline.keys.push_back(key);
    }
  }

  SkeletonData& data;
  const std::string art;
  std::vector<int> orders;
};

// Finds the keys around `time` and blends with the ease of the later one: linear keys of 10 at 0
// and 20 at 1 give 12.5 at 0.25. Before the first key and after the last, that key's value holds.
// There must be at least one key, which `ReadKeys` sees to.
void ApplyTimeline(const Timeline& timeline, float time, const BonePose& rest, BonePose& pose) {
  const auto next = std::ranges::upper_bound(timeline.keys, time, {}, &Timeline::Key::time);
  const Timeline::Key& last = next == timeline.keys.begin() ? *next : *(next - 1);
  Vec4 value = last.value;
  if (next != timeline.keys.end() && next->time > last.time) {
    value = glm::mix(value, next->value, Eased(next->ease, (time - last.time) / (next->time - last.time)));
  }
  // Positions and angles are added to the rest pose, while scales, alpha and colour multiply it,
  // so one animation suits bones that rest differently.
  switch (timeline.channel) {
    case Channel::X: pose.position.x = rest.position.x + value.x; break;
    case Channel::Y: pose.position.y = rest.position.y + value.x; break;
    case Channel::Angle: pose.angle = rest.angle + value.x; break;
    case Channel::Scale: pose.scale = rest.scale * value.x; break;
    case Channel::ScaleX: pose.scale.x = rest.scale.x * value.x; break;
    case Channel::ScaleY: pose.scale.y = rest.scale.y * value.x; break;
    // A bone that is hidden at rest is shown by its keys alone.
    case Channel::Alpha: pose.color.a = Clamp01((rest.color.a > 0 ? rest.color.a : 1) * value.x); break;
    // Keeps the alpha already in the pose, so colour and alpha timelines do not undo each other in
    // either order.
    case Channel::Color: pose.color = (rest.color * Color{value.r, value.g, value.b}).WithAlpha(pose.color.a); break;
    case Channel::Sprite:
      // Before the first key the sprite stays as the pose has it, unlike the other channels, which
      // already take the first key's value.
      if (time >= last.time) pose.sprite = last.sprite.value_or(rest.sprite);
      break;
  }
}

}  // namespace

void Animation::Apply(float time, const std::vector<BonePose>& rest, std::vector<BonePose>& pose) const {
  for (const Timeline& timeline : timelines) ApplyTimeline(timeline, time, rest[timeline.bone], pose[timeline.bone]);
}

SkeletonData::SkeletonData(std::string name, std::string_view source) : name(std::move(name)) {
  pugi::xml_document document;
  // The parameter `name` has been moved from, so the message needs the member.
  if (!document.load_buffer(source.data(), source.size())) Fail("the rig {} is damaged", this->name);
  RigReader(*this, document.first_child());
}

int SkeletonData::FindBone(std::string_view boneName) const {
  const auto bone = std::ranges::find(bones, boneName, &Bone::name);
  return bone == bones.end() ? -1 : static_cast<int>(bone - bones.begin());
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
  const auto animation = animations.find(animationName);
  // The pointer leads into the map and stays valid while the element does. Track entries keep it,
  // so the rig data must outlive them.
  return animation == animations.end() ? nullptr : &animation->second;
}

std::vector<BonePose> SkeletonData::RestPose(std::string_view skinName) const {
  std::vector<BonePose> pose;
  for (const Bone& bone : bones) pose.push_back(bone.rest);
  // A name without a skin is no error here: the bones simply keep their own sprites.
  if (const auto skin = skins.find(skinName); skin != skins.end()) {
    for (const auto& [bone, sprite] : skin->second) pose[bone].sprite = sprite;
  }
  return pose;
}

std::vector<PlacedBone> SkeletonData::Place(const std::vector<BonePose>& pose) const {
  std::vector<PlacedBone> placed;
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& own = pose[i];
    const Vec2 along(std::cos(glm::radians(own.angle)), std::sin(glm::radians(own.angle)));
    // The columns are the x axis, the y axis and the position. An angle of 90 with a scale of (2,
    // 1) gives axes of (0, 2) and (-1, 0).
    const glm::mat3 local(Vec3(along * own.scale.x, 0), Vec3(Vec2(-along.y, along.x) * own.scale.y, 0),
                          Vec3(own.position, 1));
    const PlacedBone parent = bones[i].parent < 0 ? PlacedBone{} : placed[bones[i].parent];
    // Alpha passes down the tree, so 0.5 under 0.5 shows at 0.25, but a parent's colour does not
    // tint its children.
    placed.push_back({parent.transform * local, own.color.WithAlpha(own.color.a * parent.color.a), own.sprite});
  }
  return placed;
}

}  // namespace quennet
