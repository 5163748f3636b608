#include "engine/services/prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "base/crypto.h"
#include "base/log.h"

namespace quennet {
namespace {

/// Marks a store that is being set aside.
constexpr const char* kSetAsideSuffix = "-setaside";

template <class T>
const T* Lookup(const std::map<std::string, SqlValue>& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

Path WithSuffix(const Path& file, std::string_view suffix) { return file.string().append(suffix); }

void AppendNumber(std::string& bytes, uint64_t number) {
  for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<char>(number >> shift & 0xff));
}

/// Of the key and the value, type and all, as SQLite keeps them: a NaN is kept as no value.
int64_t Checksum(const std::string& key, const SqlValue& value) {
  std::string bytes;
  AppendNumber(bytes, key.size());
  bytes += key;
  if (const auto* integer = std::get_if<int64_t>(&value)) {
    bytes += 'i';
    AppendNumber(bytes, static_cast<uint64_t>(*integer));
  } else if (const auto* real = std::get_if<double>(&value); real && !std::isnan(*real)) {
    bytes += 'f';
    AppendNumber(bytes, std::bit_cast<uint64_t>(*real));
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    bytes += 't';
    bytes += *text;
  }
  const std::string digest = crypto::Sha256(bytes);
  uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) sum = sum << 8 | static_cast<uint8_t>(digest[i]);
  return static_cast<int64_t>(sum);
}

/// Gives a store from before the checksums its checksums. False when it cannot be written now: it is then read as it
/// is, and given them at a later start.
bool AddChecksums(Database& database) {
  try {
    database.Transaction([&] {
      database.Run("ALTER TABLE prefs ADD COLUMN sum INTEGER");
      for (const SqlRow& row : database.Run("SELECT rowid, CAST(coalesce(key, '') AS TEXT), value FROM prefs")) {
        database.Run("UPDATE prefs SET sum = ? WHERE rowid = ?", {Checksum(row.Text(1), row.values[2]), row.values[0]});
      }
    });
    return true;
  } catch (const SqlError& error) {
    if (error.IsDamage()) throw;
    Log::Warning("cannot add checksums to the preferences: {}", error.what());
    return false;
  }
}

/// Reads every value of an open store, each checked against its checksum. False when the store is damaged. A store
/// from before the checksums is read as it is, once, and given them if `upgrade`.
bool ReadChecked(Database& database, std::map<std::string, SqlValue>& values, bool upgrade) {
  if (database.Run("PRAGMA integrity_check")[0].Text(0) != "ok") return false;
  const int64_t columns = database.Run("SELECT count(*) FROM pragma_table_info('prefs')")[0].Integer(0);
  if (columns == 0) database.Run("CREATE TABLE prefs (key TEXT PRIMARY KEY, value, sum INTEGER)");
  if (columns != 0 && columns != 2 && columns != 3) return false;
  const bool checked = columns != 2 || (upgrade && AddChecksums(database));

  std::map<std::string, SqlValue> read;
  const char* query = checked ? "SELECT CAST(coalesce(key, '') AS TEXT), value, sum FROM prefs"
                              : "SELECT CAST(coalesce(key, '') AS TEXT), value, NULL FROM prefs";
  for (const SqlRow& row : database.Run(query)) {
    const auto* sum = std::get_if<int64_t>(&row.values[2]);
    if (checked && (!sum || *sum != Checksum(row.Text(0), row.values[1]))) return false;
    read[row.Text(0)] = row.values[1];
  }
  values = std::move(read);
  return true;
}

}  // namespace

/// The system lifts the lock when the process ends, however it ends.
class Prefs::FolderLock {
 public:
  explicit FolderLock(const Path& folder) {
    create_directories(folder);
    descriptor = open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) Fail("Cannot use the data folder {}: {}.", folder.string(), std::strerror(errno));
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return;
    close(descriptor);
    Fail("Another copy of the game is using the saves in {}. Close it first.", folder.string());
  }
  ~FolderLock() { close(descriptor); }

 private:
  int descriptor;
};

Prefs::Prefs(const Path& folder)
    : file(folder / "prefs.db"), backup(folder / "prefs.good.db"), lock(std::make_unique<FolderLock>(folder)) {
  // Only a store read whole and sound may become the last good copy.
  if (TryOpen()) {
    BackUp();
  } else {
    Recover();
  }
}

Prefs::~Prefs() {
  Commit();
  if (!failing) BackUp();
}

bool Prefs::TryOpen() {
  // To SQLite a missing or emptied file is a new database. Beside a backup it is a loss, or a restore that a kill cut
  // short.
  if (exists(backup) && (!exists(file) || file_size(file) == 0)) return false;
  // A store that was being set aside when a kill came: what is left of it is not to be trusted.
  if (exists(WithSuffix(file, kSetAsideSuffix))) return false;
  for (const bool exclusive : {false, true}) {
    try {
      database.emplace(file, exclusive);
      return ReadChecked(*database, values, /*upgrade=*/true);
    } catch (const SqlError& error) {
      // On a full disk the memory that the log shares cannot be made; a connection that keeps the file to itself
      // needs none, and reads the saves while nothing can be stored.
      if (error.IsNoRoom() && !exclusive) {
        Log::Warning("cannot open {} as usual: {}", file.string(), error.what());
        // A good copy just put in place is told first, and the first save that fails then tells of the full disk.
        if (!trouble) {
          trouble = Trouble::DiskFull;
          // Told once: saves that fail until there is room again say no more.
          failing = true;
        }
        continue;
      }
      if (!error.IsDamage()) Fail("Cannot open the saves in {}: {}.", file.string(), error.what());
      return false;
    }
  }
  return false;
}

// Each step leaves the damaged store or the backup in place, so a kill at any moment ends in a recovery at the next
// start.
void Prefs::Recover() {
  if (!SetAside()) return PlayFromBackupInMemory();
  // A full disk met by the first try is told after the recovery, at the first save that fails.
  failing = false;
  if (exists(backup)) {
    // Written beside and renamed, so that the store is either missing or whole.
    if (const int error = TryWriteFile(file, ReadFile(backup))) {
      if (!IsNoRoom(error)) Fail("cannot write {}: {}", file.string(), std::strerror(error));
      return PlayFromBackupInMemory();
    }
    trouble = Trouble::RestoredFromBackup;
    if (TryOpen()) return;
    if (!SetAside()) return PlayFromBackupInMemory();
    // Its copy is kept aside; left in place, it would be taken for the last good one again.
    remove(backup);
  }
  trouble = Trouble::StartedAfresh;
  if (!TryOpen()) Fail("Cannot make {}.", file.string());
}

bool Prefs::SetAside() {
  const auto present = [&](const char* suffix) { return exists(WithSuffix(file, suffix)); };
  Path aside;
  if (present("") || present("-wal")) {
    // A log left by an earlier copy would be read into this one.
    for (int number = 1; aside.empty() || exists(aside) || exists(WithSuffix(aside, "-wal")); ++number) {
      aside = file.parent_path() / fmt::format("prefs.damaged-{}.db", number);
    }
  }
  // Copied before the connection closes, since closing folds the write-ahead log into the file. Each copy appears
  // whole and readable or not at all: a copy cut short by a kill would be left open to its writer alone.
  for (const char* suffix : {"", "-wal"}) {
    if (!present(suffix)) continue;
    if (const int error = TryWriteFile(WithSuffix(aside, suffix), ReadFile(WithSuffix(file, suffix)))) {
      if (!IsNoRoom(error)) Fail("cannot write {}: {}", WithSuffix(aside, suffix).string(), std::strerror(error));
      Log::Warning("no room to keep a copy of the damaged preferences; they stay in {}", file.string());
      // Both are set aside together, at a start with room.
      remove(aside);
      return false;
    }
  }
  database.reset();
  values.clear();
  // The store is first moved out of the way, in one step, so that neither it without its log nor a log without it can
  // be opened after a kill; the mark that it leaves goes last.
  const Path marked = WithSuffix(file, kSetAsideSuffix);
  if (exists(file)) rename(file, marked);
  for (const char* suffix : {"-wal", "-shm"}) remove(WithSuffix(file, suffix));
  remove(marked);
  if (!aside.empty()) Log::Warning("the preferences were damaged and are kept as {}", aside.string());
  return true;
}

// The damaged store, or the missing one with the good copy beside it, is left for the next start to mend.
void Prefs::PlayFromBackupInMemory() {
  Log::Warning("the disk is full: the game goes on from the last good copy of the preferences and stores nothing");
  database.reset();
  values.clear();
  try {
    if (exists(backup)) {
      Database good = Database::ReadOnly(backup);
      if (!ReadChecked(good, values, /*upgrade=*/false)) values.clear();
    }
  } catch (const SqlError& error) {
    Log::Warning("cannot read the last good copy of the preferences: {}", error.what());
    values.clear();
  }
  trouble = Trouble::DamagedOnFullDisk;
  inMemory = failing = true;
}

void Prefs::BackUp() {
  if (values.empty()) return;
  const Path draft = WithSuffix(backup, ".part");
  try {
    remove(draft);
    // The constructor leaves the database open or fails.
    database->Run("VACUUM INTO ?", {draft.string()});  // NOLINT(bugprone-unchecked-optional-access)
    // The copy is read back as a start would read it: the store may have been damaged since it was opened.
    bool sound = false;
    {
      Database copy = Database::ReadOnly(draft);
      std::map<std::string, SqlValue> copied;
      sound = ReadChecked(copy, copied, /*upgrade=*/false) && copied == values;
    }
    if (!sound) {
      remove(draft);
      return Log::Warning("the preferences were damaged while the game ran; the last good copy is kept");
    }
    rename(draft, backup);
  } catch (const std::exception& exception) {
    Log::Warning("cannot back the preferences up: {}", exception.what());
  }
}

int Prefs::GetInt(const std::string& key, int absent) const {
  const auto* value = Lookup<int64_t>(values, key);
  return value ? static_cast<int>(*value) : absent;
}

float Prefs::GetFloat(const std::string& key, float absent) const {
  const auto* value = Lookup<double>(values, key);
  return value ? static_cast<float>(*value) : absent;
}

std::string Prefs::GetString(const std::string& key, std::string absent) const {
  const auto* value = Lookup<std::string>(values, key);
  return value ? *value : absent;
}

void Prefs::Set(const std::string& key, SqlValue value) {
  // SQLite keeps a NaN as no value, and so the store reads it back.
  if (const auto* real = std::get_if<double>(&value); real && std::isnan(*real)) value = std::monostate{};
  SqlValue& stored = values[key];
  if (stored == value) return;
  stored = std::move(value);
  changed.insert(key);
}

void Prefs::DeleteKey(const std::string& key) {
  if (values.erase(key)) changed.insert(key);
}

void Prefs::DeleteAll() {
  for (const auto& [key, value] : values) changed.insert(key);
  values.clear();
}

void Prefs::Commit() {
  if (changed.empty() || inMemory) return;
  Invoke(beforeCommit);
  try {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the constructor leaves the database open or fails.
    database->Transaction([this] {
      for (const std::string& key : changed) {
        const auto value = values.find(key);
        if (value == values.end()) {
          database->Run("DELETE FROM prefs WHERE key = ?", {key});
        } else {
          database->Run("INSERT OR REPLACE INTO prefs (key, value, sum) VALUES (?, ?, ?)",
                        {key, value->second, Checksum(key, value->second)});
        }
      }
    });
    changed.clear();
    failing = false;
  } catch (const SqlError& error) {
    if (std::exchange(failing, true)) return;
    Log::Warning("cannot save to {}: {}", file.string(), error.what());
    trouble = error.IsNoRoom() ? Trouble::DiskFull : Trouble::CannotWrite;
  }
}

}  // namespace quennet
