// tools/vqdict/export.cpp: the export's run: each table's rows into the sink, counted against
// the sink and against the table directory.
#include "tools/vqdict/export.h"

#include "dictionary/dictionary.h"
#include "platform/platform.h"
#include "tools/vqdict/export_sink.h"
#include "tools/vqdict/export_values.h"
#include "tools/vqdict/open_db.h"
#include "tools/vqdict/text_encoding.h"

namespace {

// Copies the rows of each readable user table into an export sink and reports the counts.
// run_export opens the database, reads its dictionary and chooses the SQLite or CSV sink;
// export_all walks the tables, and export_table moves one table's rows through begin_table, row
// and end_table. The sink's finish runs once, after the last table, and is skipped when a table
// fails. Totals and the closing verdict come from a tally kept per table.
constexpr int kProgressMillis = 250;

// The two row counts come from different sides, read from the loop over the cursor and written
// from the sink's end_table. Comparing them is what reveals lost rows.
struct TableTally {
  int64_t read = 0, written = 0, unreadable_values = 0;
};

std::string counted(int64_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Treats the library's untyped list as a contiguous array of entries; i must be below the table's
// number of columns.
const ColumnListEntry* column_at(const void* list, int i) {
  return static_cast<const ColumnListEntry*>(list) + i;
}

// Shows how far the table is, at most every kProgressMillis, when the run shows progress.
class Progress {
 public:
  // The clock starts with the table, so a table finished within the first interval shows nothing.
  Progress(VqdictRun* run, const std::string& table) : run_(run), table_(table), last_(plat_millis()) {}
  ~Progress() {
    if (shown_) run_->progress("");
  }
  void rows(int64_t n) {
    // The clock is read only when the low ten bits of n are zero, at rows 1024, 2048 and so on,
    // which keeps the cost per row small.
    if (!run_->progress || (n & 1023) != 0) return;
    const int64_t now = plat_millis();
    if (now - last_ < kProgressMillis) return;
    last_ = now;
    shown_ = true;
    run_->progress(table_ + ": " + std::to_string(n) + " rows");
  }

 private:
  VqdictRun* run_;
  std::string table_;
  int64_t last_;
  bool shown_ = false;
};

// Whether the user may read the table: neither opening it nor reading its first row is refused.
bool readable(DbHandle* db, int16_t position) {
  TableCursor* cursor = Vqopentableat(db, position);
  int16_t code = 0;
  Vqstatus(&code);
  if (cursor == nullptr) return code != kStatusNoAccess;
  Vqnextrow(cursor);
  Vqstatus(&code);
  Vqclosetable(cursor);
  return code != kStatusNoAccess;
}

// Copies one table into the sink. kVqdictOk, or the code that ends the export (reason in *why).
int export_table(DbHandle* db, const Table& table, int16_t position, const std::string& export_name,
                 ExportSink* sink, VqdictRun* run, TableTally* tally, std::string* why) {
  // By place, not by name: of two tables whose names differ only in case a name finds the first.
  void* list = Vqcolumnlistat(db, position);
  TableCursor* cursor = list != nullptr ? Vqopentableat(db, position) : nullptr;
  if (cursor == nullptr) {
    *why = library_status_text();
    if (list != nullptr) Vqfree(list);
    return kVqdictDatabase;
  }
  const int columns = static_cast<int>(table.columns.size());
  int code = kVqdictOk;
  if (!sink->begin_table(table, export_name, why)) {
    code = kVqdictOutput;
  } else {
    Progress progress(run, utf8_from_dos(table.name));
    std::vector<ExportValue> values(static_cast<size_t>(columns));
    while (const char* row = Vqnextrow(cursor)) {
      ++tally->read;
      for (int i = 0; i < columns; ++i) {
        ExportValue& v = values[static_cast<size_t>(i)];
        read_export_value(db, row, cursor->row_bytes, *column_at(list, i), &v);
        if (v.unreadable) ++tally->unreadable_values;
      }
      if (!sink->row(values, why)) {
        code = kVqdictOutput;
        break;
      }
      progress.rows(tally->read);
    }
    int16_t status = 0;
    Vqstatus(&status);
    if (code == kVqdictOk && status != kStatusEndOfData) {
      *why = "reading its rows: " + library_status_text();
      code = kVqdictDatabase;
    }
    if (code == kVqdictOk && !sink->end_table(&tally->written, why)) code = kVqdictOutput;
  }
  Vqclosetable(cursor);
  Vqfree(list);
  return code;
}

// The name of each table in the output: its own name as the output writes names (UTF-8 for
// SQLite, ASCII letters and digits for files), made distinct without regard to letter case.
std::vector<std::string> names_in_output(const std::vector<const Table*>& tables, bool sqlite) {
  std::vector<std::string> bases;
  for (const Table* t : tables) bases.push_back(sqlite ? utf8_from_dos(t->name) : ascii_name(t->name));
  return export_names(bases);
}

int export_all(DbHandle* db, const Dictionary& dict, const std::string& target, bool sqlite, ExportSink* sink,
               VqdictRun* run) {
  int64_t read = 0, written = 0, unreadable = 0;
  int tables = 0;
  bool counts_match = true;
  const std::vector<const Table*> user_tables = tables_by_name(dict, TableKind::kTable);
  const std::vector<std::string> names = names_in_output(user_tables, sqlite);
  for (size_t i = 0; i < user_tables.size(); ++i) {
    const Table& t = *user_tables[i];
    const int16_t position = static_cast<int16_t>(directory_position(dict, t));  // at most 80 tables
    const std::string name = utf8_from_dos(t.name);
    if (t.columns.empty()) {
      run->document += name + ": no columns, left out\n";
      continue;
    }
    if (!readable(db, position)) {
      run->document += name + ": not readable by this user, left out\n";
      continue;
    }
    TableTally tally;
    std::string why;
    if (int code = export_table(db, t, position, names[i], sink, run, &tally, &why); code != kVqdictOk) {
      run->errors += "vqdict: " + name + ": " + why + "\n";
      return code;
    }
    ++tables;
    read += tally.read;
    written += tally.written;
    unreadable += tally.unreadable_values;
    run->document += name + ": " + std::to_string(tally.read) + " rows read, " + std::to_string(tally.written) +
                     " written";
    if (tally.read != t.rows) run->document += ", the table directory says " + std::to_string(t.rows);
    const std::string own = sqlite ? name : ascii_name(t.name);
    if (names[i] != own) run->document += ", as " + (sqlite ? names[i] : names[i] + ".csv");
    if (tally.unreadable_values != 0)
      run->document += ", " + counted(tally.unreadable_values, "value") + " unreadable (written as null)";
    run->document += "\n";
    if (tally.read != tally.written || tally.read != t.rows) counts_match = false;
  }
  std::string why;
  if (!sink->finish(dict, &why)) {
    run->errors += "vqdict: " + why + "\n";
    return kVqdictOutput;
  }
  run->document += "exported " + counted(tables, "table") + " into " + target +
                   ": " + std::to_string(read) +
                   " rows read, " + std::to_string(written) + " written" +
                   (counts_match ? "; every count matches\n" : "; THE COUNTS DIFFER\n");
  if (!counts_match) return kVqdictCounts;
  if (unreadable != 0) {
    run->errors += "vqdict: " + counted(unreadable, "value") + " could not be read and " +
                   (unreadable == 1 ? "is" : "are") + " null in the export\n";
    return kVqdictDatabase;
  }
  return kVqdictOk;
}

}  // namespace

int run_export(const VqdictArgs& args, VqdictRun* run) {
  const std::string& base = args.databases[0];
  std::string why;
  DbHandle* db = open_database(base, args.kind, args.user, &why);
  if (db == nullptr) {
    run->errors += "vqdict: " + why + "\n";
    return kVqdictDatabase;
  }
  add_database_inputs(db, &run->inputs);
  Dictionary dict;
  int code = kVqdictOk;
  if (!read_dictionary(db, &dict)) {
    run->errors += "vqdict: " + base + ": " + library_status_text() + "\n";
    code = kVqdictDatabase;
  } else {
    const std::vector<std::string> damaged = damaged_tables(dict);
    for (const std::string& d : damaged) run->errors += "vqdict: " + base + ": " + d + "\n";
    if (!damaged.empty()) code = kVqdictDatabase;
  }
  if (code == kVqdictOk) {
    const bool sqlite = !args.sqlite_file.empty();
    const std::string& target = sqlite ? args.sqlite_file : args.csv_dir;
    SinkOptions options;
    options.inputs = &run->inputs;
    options.force = args.force;
    SinkRefusal refusal = SinkRefusal::kNone;
    std::unique_ptr<ExportSink> sink = sqlite ? open_sqlite_sink(target, options, &why, &refusal)
                                              : open_csv_sink(target, options, &why, &refusal);
    if (sink == nullptr) {
      run->errors += "vqdict: " + why + "\n";
      code = refusal == SinkRefusal::kUsage ? kVqdictUsage : kVqdictOutput;
    } else {
      code = export_all(db, dict, target, sqlite, sink.get(), run);
    }
  }
  Vqclosedb(db);
  return code;
}
