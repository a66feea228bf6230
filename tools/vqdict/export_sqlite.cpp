// tools/vqdict/export_sqlite.cpp: the export into a SQLite file.
// The file is built under the name FILE.part in one transaction, without a journal and without
// syncing (nothing under FILE.part is worth keeping until it is complete), and renamed to FILE
// when everything is in it; a failed export removes FILE.part and leaves FILE as it was.
// Rows go in through one prepared statement that inserts a batch of rows at a time, their values
// bound as numbers and texts straight from the row (no value is turned into text and back).
#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "common/checked_output.h"
#include "common/file_errors.h"
#include "platform/platform.h"
#include "tools/vqdict/dictionary_json.h"
#include "tools/vqdict/export_sink.h"
#include "tools/vqdict/text_encoding.h"

namespace {

constexpr int kBatchRows = 64;

// Turns the calls of an export into SQL on one SQLite connection. open_sqlite_sink picks the file
// names and starts the sink; begin_table then creates a table and prepares one INSERT, which row
// binds and runs for each row until end_table drops it, adds the indexes and counts the rows. The
// calls must come in that order, because row and end_table use the statement and the table pointer
// that begin_table leaves behind. finish records the dictionary in tables of its own, then
// commits, closes and renames. Until finish has succeeded, destroying the sink discards the
// partial file.
std::string utf8(const std::string& bytes) { return utf8_from_dos(bytes); }

// One value of a row waiting in the batch: its texts lie in the batch's byte store.
struct BatchCell {
  enum Kind : uint8_t { kNull, kInteger, kReal, kText, kBlob } kind;
  int64_t integer;
  double real;
  uint32_t at, length;  // the text's place in the store
};

class SqliteSink : public ExportSink {
 public:
  SqliteSink(std::string name, std::string path, std::string part)
      : name_(std::move(name)), path_(std::move(path)), part_(std::move(part)) {}
  ~SqliteSink() override {
    finalize_inserts();
    if (db_ != nullptr) sqlite3_close(db_);
    if (!finished_) plat_delete(part_.c_str());
  }

  bool start(std::string* why) {
    if (sqlite3_open_v2(part_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      return failed(why, "create");
    // Temporary files stay files: an index sorted in memory-held temporary files takes twice as
    // long as one sorted through the file system's cache.
    return exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; BEGIN", why);
  }

  bool begin_table(const Table& table, const std::string& export_name, std::string* why) override {
    table_ = &table;
    table_name_ = export_name;
    exported_.push_back({&table, export_name});
    columns_ = static_cast<int>(table.columns.size());
    std::string create = "CREATE TABLE " + sql_identifier(export_name) + " (";
    for (int i = 0; i < columns_; ++i) {
      const Column& c = table.columns[static_cast<size_t>(i)];
      create += (i ? ", " : "") + sql_identifier(utf8(c.name)) + " " + sqlite_type_of(c.type);
    }
    if (!exec(create + ")", why)) return false;
    // As many rows a statement as the limit on bound values allows, up to kBatchRows.
    const int limit = sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    batch_rows_ = std::max(1, std::min(kBatchRows, limit / std::max(1, columns_)));
    if (!prepare(batch_rows_, &insert_batch_, why) || !prepare(1, &insert_one_, why)) return false;
    cells_.clear();
    cells_.reserve(static_cast<size_t>(batch_rows_ * columns_));
    store_.clear();
    return true;
  }

  bool row(const std::vector<ExportValue>& values, std::string* why) override {
    for (const ExportValue& v : values) {
      BatchCell c{BatchCell::kNull, 0, 0, 0, 0};
      switch (v.kind) {
        case ValueKind::kNull: break;
        case ValueKind::kInteger:
          c.kind = BatchCell::kInteger;
          c.integer = v.integer;
          break;
        case ValueKind::kReal:
          c.kind = BatchCell::kReal;
          c.real = v.real;
          break;
        case ValueKind::kDollar:
          if (dollar_as_real(v.integer, &c.real)) {
            c.kind = BatchCell::kReal;
          } else {  // an amount of 16 digits: its exact decimals, which no affinity converts
            c.kind = BatchCell::kBlob;
            keep_text(v, &c);
          }
          break;
        case ValueKind::kText:
          c.kind = BatchCell::kText;
          keep_text(v, &c);
          break;
      }
      cells_.push_back(c);
    }
    if (cells_.size() < static_cast<size_t>(batch_rows_ * columns_)) return true;
    return insert_rows(insert_batch_, 0, batch_rows_, why);
  }

  bool end_table(int64_t* written, std::string* why) override {
    const int waiting = columns_ > 0 ? static_cast<int>(cells_.size()) / columns_ : 0;
    for (int r = 0; r < waiting; ++r)
      if (!insert_rows(insert_one_, r, 1, why)) return false;
    cells_.clear();
    store_.clear();
    finalize_inserts();
    for (const Column& c : table_->columns) {
      if (!c.indexed) continue;
      // Index names share one case-blind name space: TABLE.COLUMN, with a number behind it in the
      // rare case that another table and column give the same name.
      std::string index_name = table_name_ + "." + utf8(c.name);
      for (int n = 2; !index_names_.insert(folded(index_name)).second; ++n)
        index_name = table_name_ + "." + utf8(c.name) + "#" + std::to_string(n);
      if (!exec("CREATE INDEX " + sql_identifier(index_name) + " ON " + sql_identifier(table_name_) + " (" +
                    sql_identifier(utf8(c.name)) + ")",
                why))
        return false;
    }
    return count("SELECT COUNT(*) FROM " + sql_identifier(table_name_), written, why);
  }

  bool finish(const Dictionary& dict, std::string* why) override {
    if (!exec(kDocumentation, why)) return false;
    for (const Table* t : tables_by_name(dict, TableKind::kTable)) {
      Cell exported_as = null();
      for (const auto& [table, name] : exported_)
        if (table == t) exported_as = plain(name);
      if (!insert("vqdict_tables", {text(t->name), number(t->rows), number(t->read_password), number(t->modify_password),
                                    exported_as},
                  why))
        return false;
      for (const Column& c : t->columns)
        if (!insert("vqdict_columns", {text(t->name), number(c.position), text(c.name), plain(type_name_of(c.type)),
                                       number(c.length), number(c.indexed), plain(sqlite_type_of(c.type))}, why))
          return false;
    }
    for (const Computed& c : dict.computed)
      if (!insert("vqdict_computed", {text(c.table), text(c.column), text(c.expression)}, why)) return false;
    for (const View& v : dict.views) {
      if (!insert("vqdict_views", {text(v.name), v.has_where ? text(v.where) : null()}, why)) return false;
      for (size_t i = 0; i < v.columns.size(); ++i) {
        const ViewColumn& c = v.columns[i];
        std::string tables;
        for (const std::string& t : c.tables) tables += (tables.empty() ? "" : " ") + t;
        if (!insert("vqdict_view_columns", {text(v.name), number(static_cast<int64_t>(i) + 1), text(c.name),
                                            plain(type_name_of(c.type)), text(tables)}, why))
          return false;
      }
    }
    for (size_t r = 0; r < dict.rules.size(); ++r) {
      const Rule& rule = dict.rules[r];
      const int64_t id = static_cast<int64_t>(r) + 1;
      for (const RuleTarget& t : rule.targets)
        if (!insert("vqdict_rules", {number(id), number(rule.number), text(t.table), text(t.message), text(rule.text)}, why))
          return false;
      for (size_t i = 0; i < rule.conditions.size(); ++i) {
        const RuleCondition& c = rule.conditions[i];
        const bool first = i == 0;
        if (!insert("vqdict_rule_conditions",
                    {number(id), number(static_cast<int64_t>(i) + 1), first ? null() : words(connector_words(c.connector)),
                     text(c.column), optional(c.table), words(operator_word(c.op)), optional(c.column2),
                     optional(c.table2),
                     c.column2.empty() ? text(c.value) : null(), text(condition_text(c, first))},
                    why))
          return false;
      }
    }
    if (!insert("vqdict_dictionary", {plain(json_text(dictionary_json(dict)))}, why)) return false;
    if (!exec("COMMIT", why)) return false;
    if (sqlite3_close(db_) != SQLITE_OK) return failed(why, "write");
    db_ = nullptr;
    if (plat_rename(part_.c_str(), path_.c_str()) != 0) {
      *why = file_failure("replace", name_);
      return false;
    }
    finished_ = true;
    return true;
  }

 private:
  // A value for insert(): null, a number, or UTF-8 text.
  struct Cell {
    int kind;  // 0 null, 1 number, 2 text
    int64_t number;
    std::string text;
  };
  static Cell null() { return {0, 0, ""}; }
  static Cell number(int64_t n) { return {1, n, ""}; }
  // For names and values straight from the dictionary, which are code page 437. Text that is
  // already UTF-8 must go through plain(), or each of its bytes from 0x80 up would be converted a
  // second time.
  static Cell text(const std::string& dos_bytes) { return {2, 0, utf8_from_dos(dos_bytes)}; }
  static Cell plain(const std::string& utf8_text) { return {2, 0, utf8_text}; }
  // Words that may be absent: null when they are.
  static Cell words(const std::string& utf8_text) { return utf8_text.empty() ? null() : plain(utf8_text); }
  // A name that may be absent: null when it is.
  static Cell optional(const std::string& dos_bytes) { return dos_bytes.empty() ? null() : text(dos_bytes); }
  // Folds ASCII letters only, as SQLite does when it compares names; the bytes of other UTF-8
  // characters are left alone.
  static std::string folded(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  }

  // Keeps the text of a value (a text, or an amount's decimals) in the batch's store.
  void keep_text(const ExportValue& v, BatchCell* c) {
    c->at = static_cast<uint32_t>(store_.size());
    append_value_text(v, &store_);
    c->length = static_cast<uint32_t>(store_.size()) - c->at;
  }

  bool prepare(int rows, sqlite3_stmt** stmt, std::string* why) {
    std::string one = "(";
    for (int i = 0; i < columns_; ++i) one += i ? ", ?" : "?";
    one += ")";
    std::string sql = "INSERT INTO " + sql_identifier(table_name_) + " VALUES ";
    for (int r = 0; r < rows; ++r) sql += (r ? ", " : "") + one;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), stmt, nullptr) == SQLITE_OK) return true;
    return failed(why, "write");
  }

  // Binds `rows` rows of the batch, from row `first`, to stmt and runs it; the batch is emptied
  // once all of it has gone in.
  bool insert_rows(sqlite3_stmt* stmt, int first, int rows, std::string* why) {
    const BatchCell* cell = cells_.data() + static_cast<size_t>(first * columns_);
    const int values = rows * columns_;
    for (int i = 0; i < values; ++i, ++cell) {
      const int at = i + 1;
      int rc = SQLITE_OK;
      switch (cell->kind) {
        case BatchCell::kNull: rc = sqlite3_bind_null(stmt, at); break;
        case BatchCell::kInteger: rc = sqlite3_bind_int64(stmt, at, cell->integer); break;
        case BatchCell::kReal: rc = sqlite3_bind_double(stmt, at, cell->real); break;
        case BatchCell::kText:
          rc = sqlite3_bind_text(stmt, at, store_.data() + cell->at, static_cast<int>(cell->length), SQLITE_STATIC);
          break;
        case BatchCell::kBlob:
          rc = sqlite3_bind_blob(stmt, at, store_.data() + cell->at, static_cast<int>(cell->length), SQLITE_STATIC);
          break;
      }
      if (rc != SQLITE_OK) return failed(why, "write");
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) return failed(why, "write");
    if (stmt == insert_batch_) {
      cells_.clear();
      store_.clear();
    }
    return true;
  }

  void finalize_inserts() {
    sqlite3_finalize(insert_batch_);
    sqlite3_finalize(insert_one_);
    insert_batch_ = insert_one_ = nullptr;
  }

  bool insert(const char* table, const std::vector<Cell>& cells, std::string* why) {
    std::string sql = std::string("INSERT INTO ") + table + " VALUES (";
    for (size_t i = 0; i < cells.size(); ++i) sql += i ? ", ?" : "?";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, (sql + ")").c_str(), -1, &stmt, nullptr) != SQLITE_OK) return failed(why, "write");
    for (size_t i = 0; i < cells.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      if (cells[i].kind == 0) sqlite3_bind_null(stmt, at);
      else if (cells[i].kind == 1) sqlite3_bind_int64(stmt, at, cells[i].number);
      else sqlite3_bind_text(stmt, at, cells[i].text.data(), static_cast<int>(cells[i].text.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || failed(why, "write");
  }

  bool count(const std::string& sql, int64_t* out, std::string* why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return failed(why, "count the rows of");
    const bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) *out = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return ok || failed(why, "count the rows of");
  }

  bool exec(const std::string& sql, std::string* why) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    *why = "cannot write " + name_ + ": SQLite: " + std::string(message != nullptr ? message : "failure");
    sqlite3_free(message);
    return false;
  }

  // "cannot VERB FILE: SQLite's reason", naming the file as the user named it.
  bool failed(std::string* why, const char* verb) {
    *why = std::string("cannot ") + verb + " " + name_ +
           (db_ != nullptr ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
    return false;
  }

  static constexpr const char* kDocumentation =
      "CREATE TABLE vqdict_tables (name TEXT, rows INTEGER, read_password INTEGER, modify_password INTEGER,"
      " sqlite_name TEXT);"
      "CREATE TABLE vqdict_columns (table_name TEXT, position INTEGER, name TEXT, vespra_type TEXT,"
      " length INTEGER, indexed INTEGER, sqlite_type TEXT);"
      "CREATE TABLE vqdict_computed (table_name TEXT, column_name TEXT, expression TEXT);"
      "CREATE TABLE vqdict_views (name TEXT, where_clause TEXT);"
      "CREATE TABLE vqdict_view_columns (view_name TEXT, position INTEGER, name TEXT, vespra_type TEXT,"
      " tables TEXT);"
      "CREATE TABLE vqdict_rules (rule INTEGER, number INTEGER, table_name TEXT, message TEXT,"
      " conditions TEXT);"
      "CREATE TABLE vqdict_rule_conditions (rule INTEGER, position INTEGER, connector TEXT,"
      " column_name TEXT, table_name TEXT, operator TEXT, column2 TEXT, table2 TEXT, value TEXT,"
      " condition TEXT);"
      "CREATE TABLE vqdict_dictionary (json TEXT);";

  std::string name_, path_, part_;  // the file as the user named it, its host path, the staging file
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_batch_ = nullptr;
  sqlite3_stmt* insert_one_ = nullptr;
  const Table* table_ = nullptr;
  std::string table_name_;
  int columns_ = 0, batch_rows_ = 1;
  std::vector<BatchCell> cells_;
  std::string store_;
  std::vector<std::pair<const Table*, std::string>> exported_;  // each table, its name in the file
  std::set<std::string> index_names_;
  bool finished_ = false;
};

}  // namespace

// For example, a"b becomes "a""b", so a name with quotes, blanks or SQL keywords stays one
// identifier.
std::string sql_identifier(const std::string& utf8_name) {
  std::string out = "\"";
  for (char c : utf8_name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::unique_ptr<ExportSink> open_sqlite_sink(const std::string& path, const SinkOptions& options,
                                             std::string* why, SinkRefusal* refusal) {
  *refusal = SinkRefusal::kUsage;
  if (options.inputs != nullptr && (!output_spares_inputs(*options.inputs, path, why) ||
                                    !output_spares_inputs(*options.inputs, path + kStagingSuffix, why)))
    return nullptr;
  *refusal = SinkRefusal::kOutput;
  // SQLite opens the file itself: it gets the host path that the platform finds for the name.
  std::string host;
  if (!plat_host_path(path.c_str(), true, &host)) {
    *why = file_failure("create", path);
    return nullptr;
  }
  const std::string part = host + kStagingSuffix;
  plat_delete(part.c_str());  // a leftover of a failed run
  auto sink = std::make_unique<SqliteSink>(path, host, part);
  if (!sink->start(why)) return nullptr;
  *refusal = SinkRefusal::kNone;
  return sink;
}
