/*
 * Opens SQLite connections, runs bound statements and turns failures into `SqlError`. `Run`
 * carries the work: it prepares a statement, binds through `Bind`, reads each row through `Column`
 * and hands result codes to `Check`, which throws. `Transaction` and `MakeTables` are built on
 * `Run`, and `MakeTables` compares schemas through `TablesOf`. The connection belongs to the
 * `Database`, while a statement lives only within one `Run`.
 */
#include "base/sqlite.h"

#include <sqlite3.h>

#include <cerrno>

namespace quennet {
namespace {

// Positions count from 1. `SQLITE_STATIC` makes SQLite keep the pointer instead of copying the
// text, so `value` must outlive the statement; in `Run` it does, as the statement is finalized
// before the call returns.
int Bind(sqlite3_stmt* statement, int position, const SqlValue& value) {
  if (const auto* integer = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(statement, position, *integer);
  if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, position, *real);
  if (const auto* text = std::get_if<std::string>(&value)) {
    return sqlite3_bind_text64(statement, position, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return sqlite3_bind_null(statement, position);
}

SqlValue Column(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return int64_t{sqlite3_column_int64(statement, column)};
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    default: {
      // The text is fetched before its length, since fetching may convert the value and change its
      // byte count. Blobs come this way too. A null pointer, as for a blob of no bytes, becomes an
      // empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
    }
  }
}

/// The tables of a store as SQLite understands them, whatever the words of their definitions: each one's columns,
/// indexes and references.
std::string TablesOf(Database& db) {
  // A table made by `t(id INTEGER PRIMARY KEY, body TEXT)` comes out as `t: [0 id INTEGER 0 - 1 0,
  // 1 body TEXT 0 - 0 0] [] []`.
  static constexpr const char* kParts[] = {
      "SELECT group_concat(cid || ' ' || name || ' ' || type || ' ' || \"notnull\" || ' ' || ifnull(dflt_value, '-') ||"
      " ' ' || pk || ' ' || hidden, ', ') FROM pragma_table_xinfo(?)",
      "SELECT group_concat(list.name || ' ' || list.\"unique\" || ' ' || list.origin || ' ' || list.partial || ' ' ||"
      " info.seqno || ' ' || ifnull(info.name, '-'), ', ') FROM pragma_index_list(?) AS list,"
      " pragma_index_info(list.name) AS info",
      "SELECT group_concat(\"table\" || ' ' || \"from\" || ' ' || ifnull(\"to\", '-') || ' ' || on_update || ' ' ||"
      " on_delete, ', ') FROM pragma_foreign_key_list(?)",
  };
  std::string tables;
  for (const SqlRow& table : db.Run("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
    tables += table.Text(0) + ":";
    for (const char* part : kParts) {
      // An aggregate without GROUP BY gives one row even when it has nothing to gather, so `[0]`
      // exists; its value is then NULL and is written as `[]`.
      const SqlValue described = db.Run(part, {table.Text(0)})[0].values[0];
      tables += " [" + (std::holds_alternative<std::string>(described) ? std::get<std::string>(described) : "") + "]";
    }
    tables += "\n";
  }
  return tables;
}

}  // namespace

// `SQLITE_ERROR` is counted because a query that names a missing table or column fails with it.
bool SqlError::IsDamage() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR; }

// A write that fails for room reads as "database or disk is full"; the shared memory of the log that cannot grow,
// and a sync that cannot flush, as "disk I/O error".
bool SqlError::IsNoRoom() const {
  // The qualified name reaches the free function, which this member would otherwise hide.
  return code == SQLITE_FULL || (code == SQLITE_IOERR && quennet::IsNoRoom(systemError));
}

Database::Database(const Path& file, bool exclusive) {
  sqlite3* opened = nullptr;
  const int code = sqlite3_open(file.c_str(), &opened);
  // SQLite usually gives a handle even when opening fails. It is owned before `Check` so that the
  // message can be read from it and it is closed when `Check` throws.
  connection = {opened, &sqlite3_close};
  Check(code);
  // This has to come before the log mode is set: SQLite does without the shared-memory file only
  // if locking is exclusive before the log is first used.
  if (exclusive) Run("PRAGMA locking_mode = EXCLUSIVE");
  Run("PRAGMA journal_mode = WAL");
  Run("PRAGMA synchronous = NORMAL");
}

Database Database::ReadOnly(const Path& file) {
  Database database;
  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
  database.connection = {opened, &sqlite3_close};
  database.Check(code);
  return database;
}

List<SqlRow> Database::Run(std::string_view text, const List<SqlValue>& values) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(connection.get(), text.data(), static_cast<int>(text.size()), &statement, nullptr));
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalize(statement, &sqlite3_finalize);
  for (int i = 0; i < values.Count(); ++i) Check(Bind(statement, i + 1, values[i]));

  List<SqlRow> rows;
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    rows.Add({});
    for (int i = 0; i < sqlite3_column_count(statement); ++i) rows.Last().values.Add(Column(statement, i));
  }
  // `SQLITE_ROW` and `SQLITE_DONE` are not `SQLITE_OK`, so neither may reach `Check`, which would
  // throw.
  if (code != SQLITE_DONE) Check(code);
  return rows;
}

void Database::MakeTables(const List<std::string>& definitions) {
  Transaction([&] {
    for (const std::string& definition : definitions) Run("CREATE TABLE IF NOT EXISTS " + definition);
  });
  // The same definitions are carried out in an empty database in memory, and the two descriptions
  // must match in full. A table in the file that `definitions` leaves out therefore counts as a
  // difference too.
  Database fresh(":memory:");
  for (const std::string& definition : definitions) fresh.Run("CREATE TABLE " + definition);
  if (TablesOf(*this) != TablesOf(fresh)) {
    throw SqlError(SQLITE_CORRUPT, "the tables differ from those it was made with");
  }
}

void Database::Transaction(const std::function<void()>& work) {
  // This stands outside the `try`: SQLite does not nest transactions, so an inner call throws
  // here, and the rollback is left to the outer one.
  Run("BEGIN IMMEDIATE");
  try {
    work();
    Run("COMMIT");
  } catch (...) {
    // Called directly, not through `Run`, so that a failed rollback cannot throw in place of the
    // first error.
    sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void Database::Check(int code) const {
  // SQLite does not always keep the system's error of a failed write, which the system still holds.
  const int lastError = errno;
  if (code != SQLITE_OK) {
    const int systemError = sqlite3_system_errno(connection.get());
    throw SqlError(code, sqlite3_errmsg(connection.get()), systemError != 0 ? systemError : lastError);
  }
}

}  // namespace quennet
