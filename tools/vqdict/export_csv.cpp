// tools/vqdict/export_csv.cpp: the export into CSV files, one per table.
#include "platform/platform.h"
#include "tools/vqdict/dictionary_json.h"
#include "tools/vqdict/export_sink.h"
#include "tools/vqdict/open_db.h"
#include "tools/vqdict/text_encoding.h"

namespace {

constexpr size_t kFlushBytes = 1 << 20;

// One field: quoted when it holds a comma, a quote, CR or LF, or is an empty (not null) text.
void append_field(std::string* line, const std::string& text, bool is_null) {
  if (is_null) return;
  if (!text.empty() && text.find_first_of(",\"\r\n") == std::string::npos) {
    *line += text;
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
  explicit CsvSink(std::string dir) : dir_(std::move(dir)) {}
  ~CsvSink() override {
    if (handle_ >= 0) plat_close(handle_);
  }

  bool begin_table(const Table& table, std::string* why) override {
    path_ = dir_ + "/" + ascii_name(table.name) + ".csv";
    handle_ = plat_create(path_.c_str());
    if (handle_ < 0) return failed(why, "cannot create");
    rows_ = 0;
    std::string header;
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (i != 0) header += ',';
      append_field(&header, utf8_from_dos(table.columns[i].name), false);
    }
    pending_ = header + "\r\n";
    return true;
  }

  bool row(const std::vector<ExportValue>& values, std::string* why) override {
    for (size_t i = 0; i < values.size(); ++i) {
      if (i != 0) pending_ += ',';
      append_field(&pending_, values[i].text, values[i].kind == ValueKind::kNull);
    }
    pending_ += "\r\n";
    ++rows_;
    return pending_.size() < kFlushBytes || flush(why);
  }

  bool end_table(int64_t* written, std::string* why) override {
    if (!flush(why)) return false;
    const int handle = handle_;
    handle_ = -1;
    if (plat_close(handle) != 0) return failed(why, "cannot write");
    *written = rows_;
    return true;
  }

  bool finish(const Dictionary& dict, std::string* why) override {
    return write_whole_file(dir_ + "/dictionary.json", json_text(dictionary_json(dict)), why);
  }

 private:
  bool flush(std::string* why) {
    size_t done = 0;
    while (done < pending_.size()) {
      const int32_t chunk = static_cast<int32_t>(std::min<size_t>(pending_.size() - done, kFlushBytes));
      if (plat_write(handle_, pending_.data() + done, chunk) != chunk) return failed(why, "cannot write");
      done += static_cast<size_t>(chunk);
    }
    pending_.clear();
    return true;
  }

  bool failed(std::string* why, const char* what) {
    *why = std::string(what) + " " + path_ + " (DOS error " + std::to_string(plat_last_error()) + ")";
    return false;
  }

  std::string dir_, path_, pending_;
  int handle_ = -1;
  int64_t rows_ = 0;
};

}  // namespace

std::unique_ptr<ExportSink> open_csv_sink(const std::string& path, std::string* why) {
  if (plat_make_directory(path.c_str()) != 0) {
    *why = "cannot make the directory " + path + " (DOS error " + std::to_string(plat_last_error()) + ")";
    return nullptr;
  }
  return std::make_unique<CsvSink>(path);
}
