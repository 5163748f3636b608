// Rigs, each written out with the bones, skins and animations that it inherits.
#include <set>

#include "base/dictionary.h"
#include "base/error.h"
#include "base/text.h"
#include "pack/steps.h"
#include "pack/xml_source.h"

namespace quennet {
namespace {

// Stops a circle of `like` from recursing without end. Depth starts at 0 and 8 still passes, so a
// chain may have nine links.
constexpr int kMaxInheritance = 8;

// A node with the file that it came from, which is needed to report its line. It does not own the
// source, which must outlive it.
struct Element {
  std::string Attribute(const char* name) const { return node.attribute(name).value(); }
  Place Where() const { return source->PlaceOf(node); }

  pugi::xml_node node;
  const XmlSource* source = nullptr;
};

using Elements = Dictionary<std::string, Element>;

// Builds one rig and is then done, as `out`, `skins` and `animations` only ever grow. `Inherit`
// gathers everything first; the animations are written last, because their tracks depend on the
// final set of bones.
class RigWriter {
 public:
  RigWriter(Packer& packer, const Elements& rigs, const Elements& motions)
      : packer(packer), rigs(rigs), motions(motions) {}

  std::string Write(const Element& rig) {
    Inherit(rig, 0);
    for (const auto& [name, skin] : skins) out.append_copy(skin.node);
    for (const auto& [name, versions] : animations) {
      pugi::xml_node copy = out.append_child("animation");
      SetAttribute(copy, "name", name);
      // The last version is the one in force. Earlier ones are written only as far as it builds on
      // them through `like`.
      packer.At(versions.Last().Where(),
                [&] { SetAttribute(copy, "length", AddTracks(copy, name, versions.Count() - 1, 0)); });
    }
    return XmlText(out);
  }

 private:
  void Inherit(const Element& rig, int depth) {
    if (const std::string like = rig.Attribute("like"); !like.empty()) {
      if (!rigs.Contains(like) || depth > kMaxInheritance) Fail("cannot be like {}", like);
      // The base goes first, so that what this rig sets afterwards replaces it.
      Inherit(rigs[like], depth + 1);
    }
    for (const char* name : {"art", "scale", "mix"}) {
      if (rig.node.attribute(name)) SetAttribute(out, name, rig.Attribute(name));
    }
    for (const pugi::xml_node bone : rig.node.children("bone")) AddBone(bone, out);
    for (const pugi::xml_node skin : rig.node.children("skin"))
      skins.Set(skin.attribute("name").value(), {skin, rig.source});
    for (const std::string& set : Words(rig.Attribute("motions"))) {
      if (!motions.Contains(set)) Fail("there are no motions named {}", set);
      AddAnimations(motions[set]);
    }
    // After the shared motions, so that a rig's own animation wins over one of the same name in a
    // set.
    AddAnimations(rig);
  }

  pugi::xml_node FindBone(std::string_view name) const {
    if (name == "root") return out;
    return out.find_node([name](pugi::xml_node node) {
      return std::string_view(node.name()) == "bone" && node.attribute("name").value() == name;
    });
  }

  /// A bone that the rig already has is changed where it is.
  void AddBone(pugi::xml_node bone, pugi::xml_node parent) {
    // The search covers the whole rig, so a known bone keeps its parent even if it is now listed
    // under another. Attributes that are not given again keep their inherited values.
    pugi::xml_node copy = FindBone(bone.attribute("name").value());
    if (!copy) copy = parent.append_child("bone");
    for (const pugi::xml_attribute attribute : bone.attributes())
      SetAttribute(copy, attribute.name(), attribute.value());
    for (const pugi::xml_node child : bone.children("bone")) AddBone(child, copy);
  }

  void AddAnimations(const Element& holder) {
    for (const pugi::xml_node animation : holder.node.children("animation")) {
      animations.GetOrAdd(animation.attribute("name").value()).Add({animation, holder.source});
    }
  }

  /// Returns the animation's length. One that is like its own name builds on the version that it replaces.
  std::string AddTracks(pugi::xml_node to, const std::string& name, int version, int depth) {
    const Element& animation = animations[name][version];
    std::string length = animation.Attribute("length");
    if (const std::string like = animation.Attribute("like"); !like.empty()) {
      // If a base rig and this one both define "walk", they are versions 0 and 1, and a "walk"
      // that is like "walk" takes its tracks from version 0. Another name means its latest
      // version. A result of -1 means that there is nothing to build on.
      const int likeVersion = like == name ? version - 1 : animations.GetOr(like).Count() - 1;
      if (likeVersion < 0 || depth > kMaxInheritance) Fail("cannot be like {}", like);
      const std::string inherited = AddTracks(to, like, likeVersion, depth + 1);
      if (length.empty()) length = inherited;
    }
    // A shared set may serve rigs with different bones, so its tracks for bones that this rig
    // lacks are left out. A rig's own tracks are copied without that test.
    const bool shared = std::string_view(animation.node.parent().name()) == "motions";
    for (const pugi::xml_node track : animation.node.children("track")) {
      // The span is the length of the animation that the track was written in, so an inherited
      // track keeps its own when the new animation is longer or shorter.
      if (!shared || FindBone(track.attribute("bone").value())) SetAttribute(to.append_copy(track), "span", length);
    }
    return length;
  }

  Packer& packer;
  const Elements& rigs;
  const Elements& motions;
  pugi::xml_document document;
  pugi::xml_node out = document.append_child("rig");
  Elements skins;
  /// Every definition of each name, the one in force last.
  Dictionary<std::string, List<Element>> animations;
};

}  // namespace

void PackRigs(Packer& packer) {
  const std::list<XmlSource> sources = ReadXmlSources(packer, "rigs", ".xml");
  Elements rigs, motions;
  for (const XmlSource& source : sources) {
    for (const pugi::xml_node node : source.Root().children()) {
      const Element element{node, &source};
      const std::string kind = node.name(), name = element.Attribute("name");
      Elements& named = kind == "rig" ? rigs : motions;
      if (kind != "rig" && kind != "motions") packer.Mistake(element.Where(), "expected <rig> or <motions>");
      if (named.Contains(name)) packer.Mistake(element.Where(), name + " is defined twice");
      named.Set(name, element);
    }
  }
  // A second pass, as a rig may be like one, or use motions, from a file that is read later.
  for (const auto& [name, rig] : rigs) {
    packer.At(rig.Where(), [&] {
      packer.Add(ResourceKind::Rig, name, RigWriter(packer, rigs, motions).Write(rig), rig.Where());
      if (rig.node.attribute("bundle").as_bool()) packer.bundled.Add({ResourceKind::Rig, name});
    });
  }
}

}  // namespace quennet
