// Typed reading of JSON members, as the sheets and the servers write them, and a compact JSON writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "base/json_fwd.h"

namespace quennet::StaticConfig {

/// What the readers parse: a string itself, a number's digits, "True" or "False", or JSON text. Null throws.
std::string TextForm(const Json& value);
int ToInt(const Json& value);
float ToFloat(const Json& value);

// All readers throw when `object` is not a JSON object.
bool isContainsKey(const Json& object, std::string_view field);

// These give 0 or "" for a member that is absent or null; the integers also for one that is no integer.
int readInt(const Json& object, std::string_view field);
int64_t readLong(const Json& object, std::string_view field);
std::string tryReadStringOrEmpty(const Json& object, std::string_view field);

// These throw for an absent member, and give 0, false or null for a null one.
float readFloat(const Json& object, std::string_view field);
bool readBool(const Json& object, std::string_view field);
/// The member, of whatever type.
const Json& readObject(const Json& object, std::string_view field);
/// JSON null unless the member is an object.
const Json& readJson(const Json& object, std::string_view field);

// These throw for a member that is absent or null.
std::string readString(const Json& object, std::string_view field);
/// JSON null, which has no elements, unless the member is an array.
const Json& readJsonArray(const Json& object, std::string_view field);
List<int> readIntList(const Json& object, std::string_view field);
List<std::string> readStringArray(const Json& object, std::string_view field);
/// Throws unless the member is an array.
const Json& readObjectList(const Json& object, std::string_view field);

/// An array of {"Key", "Value"} objects. Exists for int64 to int64 or float, and string to string or Json.
template <class Key, class Value>
Json SerializeDictionary(const Dictionary<Key, Value>& dictionary);
/// Reads back such an array, or an object. Nothing when the member is neither; throws when it is absent.
template <class Key, class Value>
std::optional<Dictionary<Key, Value>> readDictionary(const Json& object, std::string_view field);

/// JSON text without white space, in which only quotes, backslashes and \b \f \n \r \t are escaped.
std::string MySerializeJsonObject(const Json& json);

/// Removes an element by moving the last one into its place.
template <class T>
void SwapRemoveAt(List<T>& list, int index) {
  std::swap(list[index], list.Last());
  list.RemoveLast();
}

}  // namespace quennet::StaticConfig
