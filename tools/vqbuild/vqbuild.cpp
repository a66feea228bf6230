// tools/vqbuild/vqbuild.cpp: the builder's stages in order, and the writing of the files.
// parse -> system tables -> table layouts -> finish an earlier stopped run -> rows and indexes ->
// File 1 -> checks of the definitions and views -> replacement of the old files.
// The files are written as a database of their own beside the final one (the base name with
// "~tmp" added), where the views are compiled, and put in place last (database_files.h), so a
// failed build leaves nothing behind. Rows and indexes take one of two ways, which give the same
// bytes:
//   streamed   every table's rows go to File 2 as they are made, table after table, and each
//              table's indexes go to File 3 when its last row is in;
//   in memory  for a description with faults (which edit the finished files), placements or an
//              interleaved row layout (whose rows lie in another order than they were written):
//              all rows are encoded, then laid out, then indexed, then faults applied.
// A description with faults is built to be damaged: its views are not compiled.
#include "tools/vqbuild/vqbuild.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/checks.h"
#include "tools/vqbuild/csv_import.h"
#include "tools/vqbuild/database_files.h"
#include "tools/vqbuild/description_parser.h"
#include "tools/vqbuild/faults.h"
#include "tools/vqbuild/input_file.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/interruption.h"
#include "tools/vqbuild/output_file.h"
#include "tools/vqbuild/row_encoder.h"
#include "tools/vqbuild/row_stream.h"
#include "tools/vqbuild/system_tables.h"
#include "tools/vqbuild/table_index.h"

namespace {

// Rows kept in memory, for the in-memory way.
class MemoryRows : public RowSink {
 public:
  explicit MemoryRows(EncodedRows* rows) : rows_(rows) {}
  void add_row(const std::vector<uint8_t>& data, bool deleted) override { append_stored_row(data, deleted, rows_); }

 private:
  EncodedRows* rows_;
};

// Rows of one table straight into File 2, their keys into the table's indexes.
class StreamedRows : public RowSink {
 public:
  StreamedRows(RowStream* stream, TableIndexes* indexes) : stream_(stream), indexes_(indexes) {}
  void add_row(const std::vector<uint8_t>& data, bool deleted) override {
    const int32_t address = stream_->add_row(data, deleted);
    if (!indexes_->empty()) indexes_->add_row(data.data(), data.size(), address, deleted);
  }

 private:
  RowStream* stream_;
  TableIndexes* indexes_;
};

// Encodes the row lines and imports of a user table, in the order written.
void encode_table_rows(const DatabaseSpec& db, const TableSpec& t, const LibSettings& settings, RowSink* sink,
                       ProgressLine* progress) {
  if (t.is_view && !t.items.empty()) fail_at(t.line, "a view has no rows");
  RowEncoder encoder(t, db.kind, settings);
  for (const RowItem& item : t.items) {
    if (item.is_import) import_csv(db, t, item.import, &encoder, sink, progress);
    else sink->add_row(encoder.encode(item.row.values, item.row.line), item.row.deleted);
  }
}

bool needs_memory(const DatabaseSpec& db) {
  if (!db.faults.empty() || db.interleaved) return true;
  for (const TableSpec& t : db.tables)
    if (t.placement_reverse || !t.placement.empty()) return true;
  return false;
}

void build_streamed(DatabaseSpec* db, const DatabaseNames& names, const BuildOptions& options, FileImages* images) {
  OutputFile file1;
  file1.open_disk(names.temp_name(1), names.final_name(1));
  images->file2.open_disk(names.temp_name(2), names.final_name(2));
  images->file3.open_disk(names.temp_name(3), names.final_name(3));
  const LibSettings settings = conversion_settings(*db);
  RowStream stream(db->kind, &images->file2);
  bool system_rows = false;
  for (TableSpec& t : db->tables) {
    // The system tables come last; their rows are made once every user table's are in.
    if (t.is_system && !system_rows) {
      add_system_rows(db);
      system_rows = true;
    }
    if (t.is_view) {
      if (!t.items.empty()) fail_at(t.line, "a view has no rows");
      continue;
    }
    TableIndexes indexes(db->kind, &t, options.index_run_entries, names.run_prefix());
    StreamedRows sink(&stream, &indexes);
    stream.begin_table(&t);
    if (t.is_system) {
      for (size_t r = 0; r < t.rows.count(); ++r) {
        const uint8_t* data = t.rows.bytes.data() + t.rows.start[r];
        sink.add_row(std::vector<uint8_t>(data, data + t.rows.length[r]), t.rows.deleted[r] != 0);
      }
      t.rows = EncodedRows();
    } else {
      encode_table_rows(*db, t, settings, &sink, options.progress);
    }
    stream.end_table();
    indexes.write(&images->file3);
  }
  if (!system_rows) add_system_rows(db);
  images->file2_end = stream.finish();
  images->file2.finish();
  images->file3.finish();
  build_file1(*db, images);
  file1.append(images->file1.data(), images->file1.size());
  file1.finish();
}

void build_in_memory(DatabaseSpec* db, const DatabaseNames& names, const BuildOptions& options, FileImages* images) {
  images->file2.open_memory(names.final_name(2));
  images->file3.open_memory(names.final_name(3));
  const LibSettings settings = conversion_settings(*db);
  for (TableSpec& t : db->tables) {
    MemoryRows sink(&t.rows);
    encode_table_rows(*db, t, settings, &sink, options.progress);
  }
  add_system_rows(db);
  lay_out_rows(db, images);
  apply_layout_faults(db);
  build_indexes(db, images, options.index_run_entries, names.run_prefix());
  build_file1(*db, images);
  apply_byte_faults(*db, images);
  write_whole_file(names.temp_name(1), names.final_name(1), images->file1);
  images->file2.save(names.temp_name(2));
  images->file3.save(names.temp_name(3));
}

std::string warning_text(const BuildWarning& w) {
  return w.line > 0 ? "line " + std::to_string(w.line) + ": " + w.what : w.what;
}

// Puts the library's status word back when a build ends: the conversions a build makes set it.
struct StatusKept {
  int16_t status = 0;
  StatusKept() { Vqstatus(&status); }
  ~StatusKept() { Vqsetstatus(status); }
};

bool build(const std::string& description, const std::string& base_path, const std::string& base_dir,
           std::string* error, const BuildOptions& options) {
  SignalsDeferred deferred;  // first made, last gone: a signal ends the program after the cleanup
  StatusKept kept;
  DatabaseNames names;
  bool temp_files = false;
  try {
    DatabaseSpec db;
    db.base_dir = base_dir;
    parse_description(description, &db);
    add_system_tables(&db);
    for (TableSpec& t : db.tables) layout_table(&t, db.kind);
    names.kind = db.kind;
    names.base = base_path;
    if (names.base.empty()) names.base = db.name.empty() ? std::string("DB") : db.name;
    std::vector<std::string> notes;
    recover_interrupted_run(names, &notes);
    if (options.notes != nullptr) options.notes->insert(options.notes->end(), notes.begin(), notes.end());

    temp_files = true;
    std::vector<BuildWarning> warnings;
    {
      FileImages images;
      if (options.rows_in_memory || needs_memory(db)) build_in_memory(&db, names, options, &images);
      else build_streamed(&db, names, options, &images);
    }
    check_definitions(db, conversion_settings(db), &warnings);
    if (db.faults.empty()) check_views(db, names.temp_base(), &warnings);
    if (options.warnings != nullptr)
      for (const BuildWarning& w : warnings) options.warnings->push_back(warning_text(w));
    if (options.strict && !warnings.empty()) throw BuildError{warnings.front().line, warnings.front().what};
    fail_if_interrupted();
    replace_database(names);
    return true;
  } catch (const BuildError& e) {
    if (temp_files) remove_temp_files(names);
    if (error != nullptr) *error = e.line > 0 ? "line " + std::to_string(e.line) + ": " + e.what : e.what;
    return false;
  }
}

}  // namespace

bool vqbuild_from_text(const std::string& description, const std::string& base_path, std::string* error,
                       const BuildOptions& options) {
  return build(description, base_path, "", error, options);
}

bool vqbuild_from_file(const std::string& description_path, const std::string& base_path, std::string* error,
                       const BuildOptions& options) {
  std::string text;
  std::string why;
  if (!read_regular_file(description_path, &text, &why)) {
    if (error != nullptr) *error = "cannot read " + description_path + ": " + why;
    return false;
  }
  std::string dir = std::filesystem::path(description_path).parent_path().string();
  return build(text, base_path, dir, error, options);
}
