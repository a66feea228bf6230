// tools/vqdict/export_sqlite.cpp: the export into a SQLite file.
// The file is built under the name FILE.part in one transaction, without a journal, and renamed
// to FILE when everything is in it; a failed export removes FILE.part and leaves FILE as it was.
#include <sqlite3.h>

#include <set>

#include "platform/platform.h"
#include "tools/vqdict/dictionary_json.h"
#include "tools/vqdict/export_sink.h"
#include "tools/vqdict/text_encoding.h"

namespace {

std::string utf8(const std::string& bytes) { return utf8_from_dos(bytes); }

class SqliteSink : public ExportSink {
 public:
  SqliteSink(std::string path, std::string part) : path_(std::move(path)), part_(std::move(part)) {}
  ~SqliteSink() override {
    if (insert_ != nullptr) sqlite3_finalize(insert_);
    if (db_ != nullptr) sqlite3_close(db_);
    if (!finished_) plat_delete(part_.c_str());
  }

  bool start(std::string* why) {
    if (sqlite3_open_v2(part_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      return failed(why, "cannot create " + part_);
    return exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", why);
  }

  bool begin_table(const Table& table, std::string* why) override {
    table_ = &table;
    std::string create = "CREATE TABLE " + sql_identifier(utf8(table.name)) + " (";
    std::string insert = "INSERT INTO " + sql_identifier(utf8(table.name)) + " VALUES (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
      const Column& c = table.columns[i];
      create += (i ? ", " : "") + sql_identifier(utf8(c.name)) + " " + sqlite_type_of(c.type);
      insert += i ? ", ?" : "?";
    }
    if (!exec(create + ")", why)) return false;
    if (sqlite3_prepare_v2(db_, (insert + ")").c_str(), -1, &insert_, nullptr) != SQLITE_OK)
      return failed(why, "cannot prepare the rows of " + utf8(table.name));
    return true;
  }

  bool row(const std::vector<ExportValue>& values, std::string* why) override {
    for (size_t i = 0; i < values.size(); ++i) {
      const ExportValue& v = values[i];
      const int at = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      switch (v.kind) {
        case ValueKind::kNull: rc = sqlite3_bind_null(insert_, at); break;
        case ValueKind::kInteger: rc = sqlite3_bind_int64(insert_, at, v.integer); break;
        case ValueKind::kReal: rc = sqlite3_bind_double(insert_, at, v.real); break;
        case ValueKind::kText:
          rc = sqlite3_bind_text(insert_, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
          break;
      }
      if (rc != SQLITE_OK) return failed(why, "cannot write a row of " + utf8(table_->name));
    }
    const int rc = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) return failed(why, "cannot write a row of " + utf8(table_->name));
    return true;
  }

  bool end_table(int64_t* written, std::string* why) override {
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    const std::string name = utf8(table_->name);
    for (const Column& c : table_->columns) {
      if (!c.indexed) continue;
      // Index names share one case-blind name space: TABLE.COLUMN, with a number behind it in the
      // rare case that another table and column give the same name.
      std::string index_name = name + "." + utf8(c.name);
      for (int n = 2; !index_names_.insert(folded(index_name)).second; ++n)
        index_name = name + "." + utf8(c.name) + "#" + std::to_string(n);
      const std::string index = sql_identifier(index_name);
      if (!exec("CREATE INDEX " + index + " ON " + sql_identifier(name) + " (" + sql_identifier(utf8(c.name)) + ")", why))
        return false;
    }
    return count("SELECT COUNT(*) FROM " + sql_identifier(name), written, why);
  }

  bool finish(const Dictionary& dict, std::string* why) override {
    if (!exec(kDocumentation, why)) return false;
    for (const Table* t : tables_by_name(dict, TableKind::kTable)) {
      if (!insert("vqdict_tables", {text(t->name), number(t->rows), number(t->read_password), number(t->modify_password)}, why))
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
    if (sqlite3_close(db_) != SQLITE_OK) return failed(why, "cannot complete " + part_);
    db_ = nullptr;
    if (plat_rename(part_.c_str(), path_.c_str()) != 0)
      return failed(why, "cannot rename " + part_ + " to " + path_ + " (DOS error " + std::to_string(plat_last_error()) + ")");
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
  static Cell text(const std::string& dos_bytes) { return {2, 0, utf8_from_dos(dos_bytes)}; }
  static Cell plain(const std::string& utf8_text) { return {2, 0, utf8_text}; }
  // Words that may be absent: null when they are.
  static Cell words(const std::string& utf8_text) { return utf8_text.empty() ? null() : plain(utf8_text); }
  // A name that may be absent: null when it is.
  static Cell optional(const std::string& dos_bytes) { return dos_bytes.empty() ? null() : text(dos_bytes); }
  static std::string folded(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  }

  bool insert(const char* table, const std::vector<Cell>& cells, std::string* why) {
    std::string sql = std::string("INSERT INTO ") + table + " VALUES (";
    for (size_t i = 0; i < cells.size(); ++i) sql += i ? ", ?" : "?";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, (sql + ")").c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      return failed(why, std::string("cannot write ") + table);
    for (size_t i = 0; i < cells.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      if (cells[i].kind == 0) sqlite3_bind_null(stmt, at);
      else if (cells[i].kind == 1) sqlite3_bind_int64(stmt, at, cells[i].number);
      else sqlite3_bind_text(stmt, at, cells[i].text.data(), static_cast<int>(cells[i].text.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || failed(why, std::string("cannot write ") + table);
  }

  bool count(const std::string& sql, int64_t* out, std::string* why) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return failed(why, "cannot count rows");
    const bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) *out = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return ok || failed(why, "cannot count rows");
  }

  bool exec(const std::string& sql, std::string* why) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    *why = "SQLite: " + std::string(message != nullptr ? message : "failure");
    sqlite3_free(message);
    return false;
  }

  bool failed(std::string* why, const std::string& what) {
    *why = what + (db_ != nullptr ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
    return false;
  }

  static constexpr const char* kDocumentation =
      "CREATE TABLE vqdict_tables (name TEXT, rows INTEGER, read_password INTEGER, modify_password INTEGER);"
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

  std::string path_, part_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  const Table* table_ = nullptr;
  std::set<std::string> index_names_;
  bool finished_ = false;
};

}  // namespace

std::string sql_identifier(const std::string& utf8_name) {
  std::string out = "\"";
  for (char c : utf8_name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::unique_ptr<ExportSink> open_sqlite_sink(const std::string& path, std::string* why) {
  // SQLite opens the file itself: it gets the host path that the platform finds for the name.
  std::string host;
  if (!plat_host_path(path.c_str(), true, &host)) {
    *why = "cannot create " + path + " (DOS error " + std::to_string(plat_last_error()) + ")";
    return nullptr;
  }
  const std::string part = host + ".part";
  plat_delete(part.c_str());  // a leftover of a failed run
  auto sink = std::make_unique<SqliteSink>(host, part);
  if (!sink->start(why)) return nullptr;
  return sink;
}
