// The key-value store that holds the player's settings and saves.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/event.h"
#include "base/files.h"
#include "base/sqlite.h"
#include "engine/service.h"

namespace quennet {

/// What a frame wrote is stored at its end, all or nothing. A key read as another type than it has counts as absent.
/// Each value is stored with a checksum of its key and value: a store whose checksums or structure do not hold is
/// damaged, and the last good copy is replaced only by a store that was read sound.
class Prefs : public Service<Prefs> {
 public:
  /// Throws when another copy of the game uses the folder. A damaged store is set aside and its last good copy used.
  explicit Prefs(const Path& folder);
  ~Prefs();

  bool HasKey(const std::string& key) const { return values.contains(key); }
  int GetInt(const std::string& key, int absent = 0) const;
  float GetFloat(const std::string& key, float absent = 0) const;
  std::string GetString(const std::string& key, std::string absent = {}) const;

  void SetInt(const std::string& key, int value) { Set(key, int64_t{value}); }
  void SetFloat(const std::string& key, float value) { Set(key, double{value}); }
  void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// Stores the changes now. On failure they are kept for the next try.
  void Commit();
  /// Runs before a commit that has changes to store, when the values read are the ones about to be stored.
  Action beforeCommit;

  /// What the player must be told. The game takes it when it can show it.
  /// `DamagedOnFullDisk`: the store was damaged and the disk too full to put the last good copy in its place; the
  /// game goes on from that copy, read into memory, and stores nothing until a start with room.
  enum class Trouble { RestoredFromBackup, StartedAfresh, CannotWrite, DiskFull, DamagedOnFullDisk };
  std::optional<Trouble> TakeTrouble() { return std::exchange(trouble, std::nullopt); }

 private:
  class FolderLock;

  void Set(const std::string& key, SqlValue value);
  /// False when the store is damaged.
  bool TryOpen();
  void Recover();
  /// False, with the store left as it is, when the disk has no room for its copy.
  bool SetAside();
  /// Goes on from the last good copy without a store on the disk.
  void PlayFromBackupInMemory();
  void BackUp();

  const Path file;
  const Path backup;
  std::unique_ptr<FolderLock> lock;
  std::optional<Database> database;
  std::map<std::string, SqlValue> values;
  std::set<std::string> changed;
  std::optional<Trouble> trouble;
  bool failing = false;
  /// Nothing is stored until the next start.
  bool inMemory = false;
};

}  // namespace quennet
