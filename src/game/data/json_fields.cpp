/*
 * Reads typed fields out of JSON objects and writes JSON back as text. The readers go through
 * Find, which throws when asked about anything but an object, and differ in what they do about a
 * missing, null or ill-typed member: some throw, others give a default. Numbers are read by way of
 * their text, so 5 and "5" are the same to them. Dictionaries are stricter about type and are
 * saved as lists of key and value.
 */
#include "game/data/json_fields.h"

#include "base/error.h"
#include "base/format.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"

namespace quennet::StaticConfig {
namespace {

// Returned by reference where a member has the wrong kind, so it must outlive the calls. Looping
// over it makes no turns, as over an empty list.
const Json kNull;

// Gives nullptr for a missing member only; a member that is null is found. The pointer leads into
// the object and is good only while that lives unchanged.
const Json* Find(const Json& object, std::string_view field) {
  if (!object.is_object()) Fail("cannot read {}: the value is not a JSON object", field);
  const auto member = object.find(field);
  return member == object.end() ? nullptr : &*member;
}

const Json& Required(const Json& object, std::string_view field) {
  const Json* member = Find(object, field);
  if (!member || member->is_null()) Fail("{} not found in dataJsonObject", field);
  return *member;
}

// Takes a value only if its JSON type fits, without converting text: "5" is no int64_t, and
// neither is 5.0. A float accepts integers too, so one that was saved without a fraction still
// reads back.
template <class T>
std::optional<T> As(const Json& value) {
  bool fits = std::is_same_v<T, Json> && value.is_object();
  fits |= std::is_same_v<T, std::string> && value.is_string();
  fits |= std::is_same_v<T, int64_t> && value.is_number_integer();
  fits |= std::is_same_v<T, float> && value.is_number();
  return fits ? std::optional<T>(std::in_place, value.get<T>()) : std::nullopt;
}

/// JSON values hold doubles. A float becomes the one that prints with its digits: 0.1, and not 0.100000001490116.
template <class T>
Json ValueOf(const T& value) {
  if constexpr (std::is_same_v<T, float>) return TryParseDouble(ToText(value)).value_or(value);
  return value;
}

// Declared ahead because members and values call each other for nested containers.
void SerializeValue(const Json& value, std::string& text);

void SerializeString(std::string_view string, std::string& text) {
  constexpr std::string_view kEscaped = "\"\\\b\f\n\r\t";
  constexpr std::string_view kLetters = "\"\\bfnrt";
  text += '"';
  for (const char character : string) {
    // The two strings run in parallel: a line break is at 4 in the first, and at 4 in the second
    // stands 'n', so it is written as \n. Bytes of UTF-8 letters beyond ASCII match nothing and
    // pass unchanged.
    const size_t escape = kEscaped.find(character);
    if (escape != kEscaped.npos) text += '\\';
    text += escape == kEscaped.npos ? character : kLetters[escape];
  }
  text += '"';
}

void SerializeMembers(const Json& container, std::string& text) {
  text += container.is_object() ? '{' : '[';
  for (auto member = container.begin(); member != container.end(); ++member) {
    if (member != container.begin()) text += ',';
    // Asked for each member because only an object's iterator has a key; on a list key() would
    // throw.
    if (container.is_object()) {
      SerializeString(member.key(), text);
      text += ':';
    }
    SerializeValue(*member, text);
  }
  text += container.is_object() ? '}' : ']';
}

/// 15 significant digits, or 17 when those do not read back to the same value.
std::string RoundTripText(double number) {
  std::string text = ToText(number);
  // The sum of 0.1 and 0.2 prints as 0.3 with 15 digits, which reads back as another number, so it
  // is written as 0.30000000000000004. A text that does not parse compares unequal and takes the
  // long form too.
  return TryParseDouble(text) == number ? text : fmt::format("{:.17G}", number);
}

void SerializeValue(const Json& value, std::string& text) {
  if (value.is_string()) {
    SerializeString(value.get_ref<const std::string&>(), text);
  } else if (value.is_structured()) {
    SerializeMembers(value, text);
  } else {
    // Here dump sees only integers, booleans and null, whose text needs no care about digits or
    // escapes.
    text += value.is_number_float() ? RoundTripText(value.get<double>()) : value.dump();
  }
}

}  // namespace

// Strings come without quotes, and booleans with a capital, unlike in the serialized JSON. This is
// the common step that lets the readers take a number or its text.
std::string TextForm(const Json& value) {
  if (value.is_null()) Fail("a JSON null has no text");
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  return value.is_number_float() ? ToText(value.get<double>()) : JsonText(value);
}

int ToInt(const Json& value) { return ParseInt(TextForm(value)); }

// Commas count as separators of thousands and are dropped: "1,250.5" is 1250.5, but "1,5" is 15.
float ToFloat(const Json& value) { return ParseFloat(Replace(TextForm(value), ",", "")); }

// True also for a member that is null.
bool isContainsKey(const Json& object, std::string_view field) { return Find(object, field) != nullptr; }

// The lenient reader: a missing member, a null and a text that is no integer all give 0.
int readInt(const Json& object, std::string_view field) {
  return TryParseInt(tryReadStringOrEmpty(object, field)).value_or(0);
}

int64_t readLong(const Json& object, std::string_view field) {
  return TryParseInt64(tryReadStringOrEmpty(object, field)).value_or(0);
}

std::string tryReadStringOrEmpty(const Json& object, std::string_view field) {
  const Json* member = Find(object, field);
  return member && !member->is_null() ? TextForm(*member) : "";
}

// Unlike readInt, throws when the member is missing; only a null gives 0.
float readFloat(const Json& object, std::string_view field) {
  const Json& member = readObject(object, field);
  return member.is_null() ? 0 : ToFloat(member);
}

bool readBool(const Json& object, std::string_view field) {
  const Json& member = readObject(object, field);
  if (member.is_null()) return false;
  // Case and outer spaces do not matter, so " TRUE " is true. The number 1 becomes the text "1"
  // and is refused.
  const std::string word = ToLower(Trim(TextForm(member)));
  if (word != "true" && word != "false") Fail("{} is not a boolean: {}", field, word);
  return word == "true";
}

// Returns a member of whatever kind, null included, and throws only when there is none. The
// reference leads into the object, so the object must outlive it.
const Json& readObject(const Json& object, std::string_view field) {
  const Json* member = Find(object, field);
  if (!member) FailKey(field);
  return *member;
}

const Json& readJson(const Json& object, std::string_view field) {
  const Json& member = readObject(object, field);
  return member.is_object() ? member : kNull;
}

std::string readString(const Json& object, std::string_view field) { return TextForm(Required(object, field)); }

// Throws for a missing or null member, but gives null for one of another kind, which the list
// readers below turn into an empty list.
const Json& readJsonArray(const Json& object, std::string_view field) {
  const Json& member = Required(object, field);
  return member.is_array() ? member : kNull;
}

List<int> readIntList(const Json& object, std::string_view field) {
  List<int> numbers;
  for (const Json& element : readJsonArray(object, field)) numbers.Add(ToInt(element));
  return numbers;
}

List<std::string> readStringArray(const Json& object, std::string_view field) {
  List<std::string> texts;
  for (const Json& element : readJsonArray(object, field)) texts.Add(TextForm(element));
  return texts;
}

// Stricter than readJsonArray: a sheet of the wrong kind stops the load instead of passing for an
// empty one. The rows themselves are not checked here.
const Json& readObjectList(const Json& object, std::string_view field) {
  const Json& member = Required(object, field);
  if (!member.is_array()) Fail("{} is not an array", field);
  return member;
}

template <class Key, class Value>
Json SerializeDictionary(const Dictionary<Key, Value>& dictionary) {
  // Made a list at once, so that an empty dictionary is written as [] and not as null.
  Json entries = Json::array();
  for (const auto& [key, value] : dictionary) entries.push_back({{"Key", key}, {"Value", ValueOf(value)}});
  return entries;
}

// Reads the list that SerializeDictionary writes, or a plain object whose member names are the
// keys. Names are strings, so with int64_t keys a plain object gives nullopt unless it is empty. A
// missing field throws, whereas null or a bare value gives nullopt.
template <class Key, class Value>
std::optional<Dictionary<Key, Value>> readDictionary(const Json& object, std::string_view field) {
  const Json& member = readObject(object, field);
  if (!member.is_structured()) return std::nullopt;

  const bool isList = member.is_array();
  Dictionary<Key, Value> dictionary;
  for (auto entry = member.begin(); entry != member.end(); ++entry) {
    // An entry that is no object contains nothing, so it also ends the reading without a result.
    if (isList && !(entry->contains("Key") && entry->contains("Value"))) return std::nullopt;
    const std::optional<Key> key = As<Key>(isList ? entry->at("Key") : Json(entry.key()));
    // One bad or repeated key rejects the whole dictionary, while a value of the wrong type below
    // merely becomes the default one.
    if (!key || dictionary.Contains(*key)) return std::nullopt;
    dictionary.Set(*key, As<Value>(isList ? entry->at("Value") : *entry).value_or(Value()));
  }
  return dictionary;
}

// The template bodies are in this file, so other files can link only against the pairs of types
// listed here. A new pair needs its lines here, and its types must be among those that As knows.
template Json SerializeDictionary(const Dictionary<int64_t, int64_t>&);
template Json SerializeDictionary(const Dictionary<int64_t, float>&);
template Json SerializeDictionary(const Dictionary<std::string, std::string>&);
template Json SerializeDictionary(const Dictionary<std::string, Json>&);
template std::optional<Dictionary<int64_t, int64_t>> readDictionary(const Json&, std::string_view);
template std::optional<Dictionary<int64_t, float>> readDictionary(const Json&, std::string_view);
template std::optional<Dictionary<std::string, std::string>> readDictionary(const Json&, std::string_view);
template std::optional<Dictionary<std::string, Json>> readDictionary(const Json&, std::string_view);

std::string MySerializeJsonObject(const Json& json) {
  std::string text;
  SerializeValue(json, text);
  return text;
}

}  // namespace quennet::StaticConfig
