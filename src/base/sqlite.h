// A small face on SQLite: bound statements and transactions. Failures throw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "base/error.h"
#include "base/files.h"
#include "base/list.h"

struct sqlite3;

namespace quennet {

using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

class SqlError : public Error {
 public:
  SqlError(int code, const std::string& message, int systemError = 0)
      : Error(message), code(code), systemError(systemError) {}

  /// The file is not a sound database, as opposed to being out of reach or out of room.
  bool IsDamage() const;
  /// The disk, or the player's share of it, is full.
  bool IsNoRoom() const;

 private:
  int code;
  /// The error number of the system call that failed, if one did.
  int systemError;
};

struct SqlRow {
  /// These throw when the column holds another type.
  int64_t Integer(int column) const { return std::get<int64_t>(values[column]); }
  const std::string& Text(int column) const { return std::get<std::string>(values[column]); }

  List<SqlValue> values;
};

/// One connection, in write-ahead-log mode, for one thread at a time.
class Database {
 public:
  /// `exclusive` keeps the file to this connection, whose log then needs no memory shared on the disk: the way to read
  /// a store on a full disk.
  explicit Database(const Path& file, bool exclusive = false);
  /// Opens an existing file for reading only, as it is, without turning its log mode on.
  static Database ReadOnly(const Path& file);

  /// Runs one statement with `values` bound to its `?` marks.
  List<SqlRow> Run(std::string_view statement, const List<SqlValue>& values = {});
  /// Makes each table of `definitions` (a name and its columns in brackets) that is not there yet. Throws a damage
  /// when those that are there differ from what the definitions make: a store whose schema was changed on the disk
  /// passes SQLite's own checks and fails only the queries that meet the change.
  void MakeTables(const List<std::string>& definitions);
  /// Commits what `work` did, or nothing of it when it throws.
  void Transaction(const std::function<void()>& work);

 private:
  Database() = default;
  void Check(int code) const;

  std::shared_ptr<sqlite3> connection;
};

}  // namespace quennet
