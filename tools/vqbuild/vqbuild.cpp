// tools/vqbuild/vqbuild.cpp: the builder's stages in order, and the writing of the files.
// parse -> system tables -> layout and row encoding (with CSV imports) -> File 2 -> indexes
// (File 3) -> File 1 -> faults -> checks of the definitions -> write -> checks of the views ->
// rename. The three images are complete in memory before any file is written; they are written
// as a database of their own beside the final one (the base name with "~tmp" added), where the
// views are compiled, and renamed last, so a failed build leaves nothing under the final names.
// A description with faults is built to be damaged: its views are not compiled.
#include "tools/vqbuild/vqbuild.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dblib/base/status.h"
#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/checks.h"
#include "tools/vqbuild/csv_import.h"
#include "tools/vqbuild/description_parser.h"
#include "tools/vqbuild/faults.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/row_encoder.h"
#include "tools/vqbuild/system_tables.h"

namespace {

void encode_rows(DatabaseSpec* db, ProgressLine* progress) {
  const LibSettings settings = conversion_settings(*db);
  for (TableSpec& t : db->tables) {
    if (t.is_view && !t.items.empty()) fail_at(t.line, "a view has no rows");
    RowEncoder encoder(t, db->kind, settings);
    for (const RowItem& item : t.items) {
      if (item.is_import) {
        import_csv(*db, t, item.import, &encoder, &t.rows, progress);
      } else {
        encoder.encode(item.row.values, item.row.values.size(), item.row.deleted, item.row.line, "", &t.rows);
      }
    }
  }
}

void write_image(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) fail_at(0, "cannot create " + path);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) fail_at(0, "cannot write " + path);
}

constexpr const char* kTempSuffix = "~tmp";

std::string file_name(const DatabaseSpec& db, const std::string& base, int digit) {
  return base + std::to_string(digit) + (db.kind == 2 ? ".vqs" : ".vqf");
}

void remove_files(const DatabaseSpec& db, const std::string& base) {
  for (int i = 1; i <= 3; ++i) std::remove(file_name(db, base, i).c_str());
}

// Writes the three images as the database temp_base.
void write_files(const DatabaseSpec& db, const FileImages& images, const std::string& temp_base) {
  const std::vector<uint8_t>* data[3] = {&images.file1, &images.file2, &images.file3};
  try {
    for (int i = 0; i < 3; ++i) write_image(file_name(db, temp_base, i + 1), *data[i]);
  } catch (const BuildError&) {
    remove_files(db, temp_base);
    throw;
  }
}

// Renames the database temp_base to base.
void rename_files(const DatabaseSpec& db, const std::string& temp_base, const std::string& base) {
  for (int i = 1; i <= 3; ++i) {
    std::error_code ec;
    std::filesystem::rename(file_name(db, temp_base, i), file_name(db, base, i), ec);
    if (ec) {
      for (int k = i; k <= 3; ++k) std::remove(file_name(db, temp_base, k).c_str());
      fail_at(0, "cannot rename " + file_name(db, temp_base, i) + " to " + file_name(db, base, i) +
                     ": " + ec.message());
    }
  }
}

std::string warning_text(const BuildWarning& w) {
  return w.line > 0 ? "line " + std::to_string(w.line) + ": " + w.what : w.what;
}

// Puts the library's status word back when a build ends: the conversions a build makes set it.
struct StatusKept {
  int16_t status = dblib::lib_status;
  ~StatusKept() { dblib::set_status(status); }
};

bool build(const std::string& description, const std::string& base_path, const std::string& base_dir,
           std::string* error, const BuildOptions& options) {
  StatusKept kept;
  try {
    DatabaseSpec db;
    db.base_dir = base_dir;
    parse_description(description, &db);
    add_system_tables(&db);
    for (TableSpec& t : db.tables) layout_table(&t, db.kind);
    FileImages images;
    encode_rows(&db, options.progress);
    add_system_rows(&db);
    lay_out_rows(&db, &images);
    apply_layout_faults(&db);
    build_indexes(&db, &images);
    build_file1(db, &images);
    apply_byte_faults(db, &images);
    std::vector<BuildWarning> warnings;
    check_definitions(db, conversion_settings(db), &warnings);
    std::string base = base_path;
    if (base.empty()) base = db.name.empty() ? std::string("DB") : db.name;
    const std::string temp_base = base + kTempSuffix;
    write_files(db, images, temp_base);
    if (db.faults.empty()) check_views(db, temp_base, &warnings);
    if (options.warnings != nullptr)
      for (const BuildWarning& w : warnings) options.warnings->push_back(warning_text(w));
    if (options.strict && !warnings.empty()) {
      remove_files(db, temp_base);
      throw BuildError{warnings.front().line, warnings.front().what};
    }
    rename_files(db, temp_base, base);
    return true;
  } catch (const BuildError& e) {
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
  // A directory opens like a file and reads as nothing, which would build an empty database.
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(description_path, ec)) in.open(description_path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    if (error != nullptr) *error = "cannot read " + description_path;
    return false;
  }
  std::string dir = std::filesystem::path(description_path).parent_path().string();
  return build(text.str(), base_path, dir, error, options);
}
