// The fields of a component that scene files set and that cloning copies.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/fwd.h"

namespace quennet {

/// Reads a field from its text in a scene file; `owner` is where node paths start. Throws on a mistake. Overload it
/// beside a type of your own to make that type a property.
void ParseProperty(bool& field, std::string_view text, Node& owner);
void ParseProperty(int& field, std::string_view text, Node& owner);
void ParseProperty(float& field, std::string_view text, Node& owner);
void ParseProperty(std::string& field, std::string_view text, Node& owner);
/// One number stands for all the components.
void ParseProperty(Vec2& field, std::string_view text, Node& owner);
void ParseProperty(Vec3& field, std::string_view text, Node& owner);
void ParseProperty(Vec4& field, std::string_view text, Node& owner);
void ParseProperty(Color& field, std::string_view text, Node& owner);
void ParseProperty(Curve& field, std::string_view text, Node& owner);
void ParseProperty(const Sprite*& field, std::string_view text, Node& owner);
void ParseProperty(SkeletonData*& field, std::string_view text, Node& owner);

/// A hexadecimal colour or a name of the palette, with an optional "/alpha".
Color ParseColor(std::string_view text);

namespace property_detail {

/// A path from `owner`, or "template:Folder/name". Empty text gives null.
Node* NodeAt(std::string_view text, Node& owner);
Object* ObjectOn(Node* node, bool (*isWanted)(Object*));
List<std::string> ListItems(std::string_view text);
int NameIndex(std::string_view text, std::string_view names);

}  // namespace property_detail

template <class T>
void ParseProperty(Ref<T>& field, std::string_view text, Node& owner) {
  const auto isWanted = [](Object* object) { return dynamic_cast<T*>(object) != nullptr; };
  field = dynamic_cast<T*>(property_detail::ObjectOn(property_detail::NodeAt(text, owner), isWanted));
}

/// An enum without names is written as its number.
template <class Enum>
requires std::is_enum_v<Enum>
void ParseProperty(Enum& field, std::string_view text, Node& owner) {
  int number = 0;
  ParseProperty(number, text, owner);
  field = static_cast<Enum>(number);
}

template <class T>
void ParseProperty(List<T>& field, std::string_view text, Node& owner) {
  field.Clear();
  for (const std::string& item : property_detail::ListItems(text)) {
    T value{};
    ParseProperty(value, item, owner);
    field.Add(std::move(value));
  }
}

/// From each object of a tree being cloned to its copy.
using CloneMap = std::map<const Object*, Object*>;

template <class T>
void CopyProperty(T& to, const T& from, const CloneMap&) {
  to = from;
}

/// A reference into the cloned tree follows it into the copy.
template <class T>
void CopyProperty(Ref<T>& to, const Ref<T>& from, const CloneMap& copies) {
  const auto copy = copies.find(from.Get());
  to = copy == copies.end() ? from : Ref<T>(static_cast<T*>(copy->second));
}

template <class T>
void CopyProperty(List<T>& to, const List<T>& from, const CloneMap& copies) {
  to = from;
  for (int i = 0; i < from.Count(); ++i) CopyProperty(to[i], from[i], copies);
}

/// Collects what `Component::Describe` lists: `properties.Add("speed", speed);`.
class Properties {
 public:
  struct Property {
    std::string_view name;
    void* field;
    void (*parse)(const Property& property, std::string_view text, Node& owner);
    void (*copy)(void* to, const void* from, const CloneMap& copies);
    std::string_view memberNames;
  };

  template <class T>
  void Add(std::string_view name, T& field) {
    const auto parse = [](const Property& property, std::string_view text, Node& owner) {
      ParseProperty(*static_cast<T*>(property.field), text, owner);
    };
    all.push_back({name, &field, parse, &Copy<T>});
  }

  /// An enum written by name; `memberNames` lists the members from 0 on, separated by spaces.
  template <class Enum>
  void Add(std::string_view name, Enum& field, std::string_view memberNames) {
    const auto parse = [](const Property& property, std::string_view text, Node&) {
      *static_cast<Enum*>(property.field) = static_cast<Enum>(property_detail::NameIndex(text, property.memberNames));
    };
    all.push_back({name, &field, parse, &Copy<Enum>, memberNames});
  }

  std::vector<Property> all;

 private:
  template <class T>
  static void Copy(void* to, const void* from, const CloneMap& copies) {
    CopyProperty(*static_cast<T*>(to), *static_cast<const T*>(from), copies);
  }
};

}  // namespace quennet
