// tools/vqdict/export_csv.cpp: the export into CSV files, one per table, and dictionary.json.
// Each file is written as NAME.part and kept so until the whole export is complete; then the
// files of an earlier export that this one does not write again are removed, dictionary.json
// first, and the new files take their names, dictionary.json last. So a directory with a
// dictionary.json holds one whole export, and a failed export leaves the directory as it was.
#include <algorithm>
#include <charconv>

#include "common/checked_output.h"
#include "common/file_errors.h"
#include "platform/platform.h"
#include "tools/vqdict/dictionary_json.h"
#include "tools/vqdict/export_sink.h"
#include "tools/vqdict/text_encoding.h"

namespace {

constexpr const char kDictionaryFile[] = "dictionary.json";

bool ends_with_folded(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = name[name.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

bool equals_folded(const std::string& name, const std::string& lower) {
  return name.size() == lower.size() && ends_with_folded(name, lower);
}

// What an export leaves in a directory: its files, and the staging files of one interrupted.
bool is_export_file(const std::string& name) {
  return ends_with_folded(name, ".csv") || equals_folded(name, kDictionaryFile);
}
bool is_staging_file(const std::string& name) {
  return ends_with_folded(name, std::string(".csv") + kStagingSuffix) ||
         equals_folded(name, std::string(kDictionaryFile) + kStagingSuffix);
}

// The plain files of a directory (no hidden ones, no directories).
std::vector<std::string> files_of(const std::string& dir) {
  std::vector<std::string> names;
  PlatFindEntry entry;
  PlatFind* find = plat_find_first((dir + "/*.*").c_str(), 0, &entry);
  if (find == nullptr) return names;
  do {
    if ((entry.attributes & kAttrDirectory) == 0) names.push_back(entry.name);
  } while (plat_find_next(find, &entry));
  plat_find_close(find);
  return names;
}

bool needs_quotes(std::string_view text) {
  if (text.empty()) return true;
  for (char c : text)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

// One field: quoted when it holds a comma, a quote, CR or LF, or is an empty (not null) text.
void append_field(std::string* line, std::string_view text) {
  if (!needs_quotes(text)) {
    line->append(text);
    return;
  }
  *line += '"';
  for (char c : text) {
    *line += c;
    if (c == '"') *line += '"';
  }
  *line += '"';
}

class CsvSink : public ExportSink {
 public:
  CsvSink(std::string dir, const SinkOptions& options, std::vector<std::string> earlier)
      : dir_(std::move(dir)), inputs_(options.inputs), earlier_(std::move(earlier)) {}

  bool begin_table(const Table& table, const std::string& export_name, std::string* why) override {
    auto out = std::make_unique<CheckedOutput>();
    if (!create(dir_ + "/" + export_name + ".csv", out.get(), why)) return false;
    table_ = std::move(out);
    rows_ = 0;
    line_.clear();
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (i != 0) line_ += ',';
      append_field(&line_, utf8_from_dos(table.columns[i].name));
    }
    line_ += "\r\n";
    output_write(table_.get(), line_);
    return !failed(table_.get(), why);
  }

  bool row(const std::vector<ExportValue>& values, std::string* why) override {
    line_.clear();
    for (size_t i = 0; i < values.size(); ++i) {
      if (i != 0) line_ += ',';
      const ExportValue& v = values[i];
      if (v.kind == ValueKind::kText) append_field(&line_, v.text);
      else append_value_text(v, &line_);
    }
    line_ += "\r\n";
    output_write(table_.get(), line_);
    ++rows_;
    return !failed(table_.get(), why);
  }

  bool end_table(int64_t* written, std::string* why) override {
    if (!output_finish(table_.get())) return fail_with(table_.get(), why);
    done_.push_back(std::move(table_));
    *written = rows_;
    return true;
  }

  bool finish(const Dictionary& dict, std::string* why) override {
    CheckedOutput json;
    if (!create(dir_ + "/" + kDictionaryFile, &json, why)) return false;
    output_write(&json, json_text(dictionary_json(dict)));
    if (!output_finish(&json)) return fail_with(&json, why);
    // The earlier export goes, dictionary.json first; then the new files take their names.
    for (const std::string& name : earlier_) {
      if (!equals_folded(name, kDictionaryFile)) continue;
      if (plat_delete((dir_ + "/" + name).c_str()) != 0) return refused("remove", dir_ + "/" + name, why);
    }
    for (const std::string& name : earlier_) {
      if (equals_folded(name, kDictionaryFile) || rewritten(name)) continue;
      if (plat_delete((dir_ + "/" + name).c_str()) != 0) return refused("remove", dir_ + "/" + name, why);
    }
    for (const auto& out : done_)
      if (!output_commit(out.get())) return fail_with(out.get(), why);
    if (!output_commit(&json)) return fail_with(&json, why);
    return true;
  }

 private:
  bool create(const std::string& name, CheckedOutput* out, std::string* why) {
    if (inputs_ != nullptr && (!output_spares_inputs(*inputs_, name, why) ||
                               !output_spares_inputs(*inputs_, name + kStagingSuffix, why)))
      return false;
    return output_create(out, name, OutputStaging::kStaged) || fail_with(out, why);
  }

  bool rewritten(const std::string& name) const {
    for (const auto& out : done_)
      if (out->name == dir_ + "/" + name) return true;
    return false;
  }

  // True when the output has failed (the reason in *why).
  static bool failed(const CheckedOutput* out, std::string* why) {
    return output_failed(out) && !fail_with(out, why);
  }
  static bool fail_with(const CheckedOutput* out, std::string* why) {
    *why = out->error;
    return false;
  }

  static bool refused(const char* verb, const std::string& name, std::string* why) {
    *why = file_failure(verb, name);
    return false;
  }

  std::string dir_;
  const InputFiles* inputs_;
  std::vector<std::string> earlier_;                 // files of an earlier export, to be replaced
  std::unique_ptr<CheckedOutput> table_;             // the table being written
  std::vector<std::unique_ptr<CheckedOutput>> done_;  // complete tables, staged
  std::string line_;
  int64_t rows_ = 0;
};

}  // namespace

std::unique_ptr<ExportSink> open_csv_sink(const std::string& path, const SinkOptions& options,
                                          std::string* why, SinkRefusal* refusal) {
  *refusal = SinkRefusal::kOutput;
  if (plat_make_directory(path.c_str()) != 0) {
    PlatFileStatus status;
    *why = plat_file_status(path.c_str(), &status) && !status.is_directory
               ? "cannot make the directory " + path + ": a file of that name is there"
               : file_failure("make the directory", path);
    return nullptr;
  }
  std::vector<std::string> earlier;
  for (const std::string& name : files_of(path)) {
    if (is_staging_file(name)) plat_delete((path + "/" + name).c_str());  // of an interrupted export
    else if (is_export_file(name)) earlier.push_back(name);
  }
  if (!earlier.empty() && !options.force) {
    *refusal = SinkRefusal::kUsage;
    *why = path + " holds files of an earlier export (" + earlier.front() +
           (earlier.size() > 1 ? " and " + std::to_string(earlier.size() - 1) + " more" : std::string()) +
           "); give --force to replace them";
    return nullptr;
  }
  *refusal = SinkRefusal::kNone;
  return std::make_unique<CsvSink>(path, options, std::move(earlier));
}
