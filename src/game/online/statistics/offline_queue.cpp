/*
 * Stores unsent statistics records as one JSON text in the preferences and reads them back. Save
 * turns each record into JSON with Write, which seals its key, IV and account id; Load goes the
 * other way through Read. Both take the sealing key from StorageKey, which keeps it in a file
 * apart from the records. Changes to offlineDataDict or buildingData outlast the run only once
 * Save has stored them.
 */
#include "game/online/statistics/offline_queue.h"

#include "base/codec.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "game/data/json_fields.h"

namespace quennet {
namespace {

constexpr size_t kStorageKeySize = 32;

Path KeyFile() { return Application::Get().dataFolder / "statistics.key"; }
constexpr const char* kIdentityFields[] = {"accountID", "playerID", "msgTime", "sessionID", "staticsticsPK"};
constexpr const char* kSecretFields[] = {"shareAESKey", "shareAESIV", "accountID"};

Json Write(const OfflineRecord& record, const std::string& storageKey) {
  Json json = {{"url", record.url},
               {"shareAESKey", record.sharedKeys.key},
               {"shareAESIV", record.sharedKeys.iv},
               {"statisticsMsgKey", record.statisticsMsgKey},
               {"paramsDict", StaticConfig::SerializeDictionary(record.paramsDict)},
               {"requestHeader", StaticConfig::SerializeDictionary(record.requestHeader)}};
  for (const char* field : kIdentityFields) json[field] = record.identity.GetOr(field);
  // Runs after the identity loop, which writes accountID in plain text; here that is replaced by
  // its sealed form. Base64 makes the sealed bytes fit for JSON.
  for (const char* field : kSecretFields) {
    json[field] = ToBase64(crypto::Seal(json[field].get<std::string>(), storageKey));
  }
  return json;
}

TextMap ReadMap(const Json& json, const char* field) {
  if (!json.contains(field)) return {};
  return StaticConfig::readDictionary<std::string, std::string>(json, field).value_or(TextMap());
}

OfflineRecord Read(Json json, const std::string& storageKey) {
  for (const char* field : kSecretFields) {
    json[field] = crypto::Unseal(FromBase64(json.at(field).get<std::string>()), storageKey);
  }
  OfflineRecord record = {
      .url = json.at("url"),
      .sharedKeys = {json.at("shareAESKey"), json.at("shareAESIV")},
      .statisticsMsgKey = StaticConfig::readInt(json, "statisticsMsgKey"),
      .paramsDict = ReadMap(json, "paramsDict"),
      .requestHeader = ReadMap(json, "requestHeader"),
  };
  // A record whose paramsDict already carries sessionID and staticsticsPK gets back only
  // accountID, playerID and msgTime here.
  for (const char* field : kIdentityFields) {
    if (!record.paramsDict.Contains(field)) record.identity.Set(field, json.at(field));
  }
  return record;
}

}  // namespace

void OfflineQueue::Load() {
  KeepToOwner(KeyFile());
  offlineDataDict.Clear();
  buildingData.reset();
  const std::string text = Prefs::Get().GetString(SaveLocalDataKey);
  if (text.empty()) return;

  bool damaged = false;
  // Wraps each entry as well as the whole text: with three entries and the second unreadable, the
  // first and third are kept and buildingData is still read.
  const auto orDrop = [&](const Action& read) {
    try {
      read();
    } catch (const std::exception& error) {
      Log::Warning("dropping stored statistics that cannot be read: {}", error.what());
      damaged = true;
    }
  };
  const Json stored = TryParseJson(text).value_or(Json());
  orDrop([&] {
    for (const Json& entry : stored.at("postDataDict")) {
      orDrop([&] { offlineDataDict.Set(entry.at("Key"), Read(entry.at("Value"), StorageKey())); });
    }
    const Json& building = stored.at("buildingData");
    // Save writes an empty object when there is no building record, so a missing paramsDict means
    // none.
    if (building.contains("paramsDict")) buildingData = Read(building, StorageKey());
  });
  // Writes the survivors back, so that the dropped entries are not met again at the next load.
  if (damaged) Save();
}

void OfflineQueue::Save() {
  try {
    Json records = Json::array();
    for (const auto& [key, record] : offlineDataDict) {
      records.push_back({{"Key", key}, {"Value", Write(record, StorageKey())}});
    }
    const Json building = buildingData ? Write(*buildingData, StorageKey()) : Json::object();
    // Reached only when every record has been converted, so a failure before it leaves the stored
    // text as it was.
    Prefs::Get().SetString(SaveLocalDataKey, JsonText({{"postDataDict", records}, {"buildingData", building}}));
  } catch (const std::exception& error) {
    Log::Warning("the unsent statistics cannot be stored: {}", error.what());
  }
}

const std::string& OfflineQueue::StorageKey() {
  if (!storageKey.empty()) return storageKey;
  const Path file = KeyFile();
  std::string key = TryReadFile(file).value_or("");
  // A missing or wrongly sized file, say of 31 bytes, gets a fresh key; records sealed under the
  // old one cannot be opened with it.
  if (key.size() != kStorageKeySize) {
    key = crypto::RandomBytes(kStorageKeySize);
    WriteFile(file, key, FileAccess::OwnerOnly);
  }
  return storageKey = key;
}

}  // namespace quennet
