// tools/vqbuild/csv_import.cpp: the CSV reader behind "import".
// A record is parsed from the start of the unread bytes; when it runs past the bytes read so far
// (and the file has more), the unread bytes move to the front of the buffer, more are read behind
// them and the record is parsed again from its start. Fields are views into the buffer, or into
// a side string for a quoted field with doubled quotes; they stay valid until the next record.
#include "tools/vqbuild/csv_import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/input_file.h"
#include "tools/vqbuild/interruption.h"
#include "tools/vqbuild/output_file.h"

namespace {

constexpr size_t kChunkBytes = size_t{1} << 20;
// A record is at most this long: more is a quote that is never closed, or no CSV file at all.
constexpr size_t kRecordBytesMax = size_t{64} << 20;

class CsvReader {
 public:
  CsvReader(const std::string& path, std::string name, int desc_line)
      : name_(std::move(name)), path_(path), desc_line_(desc_line) {
    std::string why;
    file_ = open_regular_file(path, &why);
    if (file_ == nullptr) fail_at(desc_line_, "cannot read " + path + ": " + why);
    std::error_code ec;
    size_ = std::filesystem::file_size(path, ec);
    buffer_.resize(kChunkBytes);
  }
  ~CsvReader() {
    if (file_ != nullptr) std::fclose(file_);
  }

  // Bytes of the file consumed so far, and its size.
  uint64_t position() const { return offset_ + begin_; }
  uint64_t size() const { return size_; }

  // Reads the next record into fields; false at the end of the file. *csv_line is the line the
  // record starts on and advances past it.
  bool next(std::vector<FieldView>* fields, int* csv_line) {
    while (true) {
      const Parse result = parse(fields, csv_line);
      if (result != kNeedMore) return result == kRecord;
      refill();
    }
  }

 private:
  enum Parse { kRecord, kEnd, kNeedMore };
  struct Place {
    bool unescaped;
    size_t offset, length;
    bool quoted;
  };

  void refill() {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      offset_ += begin_;
      begin_ = 0;
    }
    if (end_ == buffer_.size()) {
      if (buffer_.size() >= kRecordBytesMax)
        fail_at(desc_line_, name_ + " line " + std::to_string(line_) + ": a record of more than " +
                                std::to_string(kRecordBytesMax >> 20) + " MB (is a quote not closed?)");
      buffer_.resize(buffer_.size() * 2);
    }
    errno = 0;
    const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
      if (std::ferror(file_)) fail_at(desc_line_, file_failure("read", path_, errno));
      eof_ = true;
    }
    end_ += got;
  }

  Parse parse(std::vector<FieldView>* fields, int* csv_line) {
    const char* s = buffer_.data();
    size_t i = begin_;
    if (i >= end_) return eof_ ? kEnd : kNeedMore;
    places_.clear();
    unescaped_.clear();
    int line = *csv_line;
    line_ = line;
    // i < end_, or at the end of the file; past the bytes read otherwise: more are needed.
    auto more = [&](size_t at) { return at >= end_ && !eof_; };
    while (true) {
      while (i < end_ && (s[i] == ' ' || s[i] == '\t')) ++i;
      if (more(i)) return kNeedMore;
      if (i < end_ && s[i] == '"') {
        ++i;
        const size_t start = i;
        bool doubled = false;
        while (true) {
          if (more(i)) return kNeedMore;
          if (i >= end_) fail_at(desc_line_, name_ + " line " + std::to_string(*csv_line) + ": unterminated quoted field");
          if (s[i] == '"') {
            if (more(i + 1)) return kNeedMore;
            if (i + 1 < end_ && s[i + 1] == '"') {
              doubled = true;
              i += 2;
              continue;
            }
            break;
          }
          if (s[i] == '\n') ++line;
          ++i;
        }
        if (doubled) {
          const size_t at = unescaped_.size();
          for (size_t k = start; k < i; ++k) {
            unescaped_.push_back(s[k]);
            if (s[k] == '"') ++k;  // the second quote of a doubled pair
          }
          places_.push_back(Place{true, at, unescaped_.size() - at, true});
        } else {
          places_.push_back(Place{false, start, i - start, true});
        }
        ++i;  // the closing quote
        while (i < end_ && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (more(i)) return kNeedMore;
        if (i < end_ && s[i] != ',' && s[i] != '\n' && s[i] != '\r')
          fail_at(desc_line_, name_ + " line " + std::to_string(line) + ": text after a closing quote");
      } else {
        const size_t b = i;
        while (i < end_ && s[i] != ',' && s[i] != '\n' && s[i] != '\r') ++i;
        if (more(i)) return kNeedMore;
        size_t e = i;
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
        places_.push_back(Place{false, b, e - b, false});
      }
      if (i < end_ && s[i] == ',') {
        ++i;
        continue;
      }
      if (i < end_ && s[i] == '\r') {
        ++i;
        if (more(i)) return kNeedMore;
      }
      if (i < end_ && s[i] == '\n') ++i;
      break;
    }
    begin_ = i;
    *csv_line = line + 1;
    fields->resize(places_.size());
    for (size_t k = 0; k < places_.size(); ++k) {
      const Place& p = places_[k];
      const char* base = p.unescaped ? unescaped_.data() : s;
      (*fields)[k] = FieldView{std::string_view(base + p.offset, p.length), p.quoted};
    }
    return kRecord;
  }

  std::string name_, path_;
  int desc_line_;
  FILE* file_ = nullptr;
  uint64_t size_ = 0;
  std::vector<char> buffer_;
  size_t begin_ = 0, end_ = 0;   // unread bytes: buffer_[begin_, end_)
  uint64_t offset_ = 0;          // file offset of buffer_[0]
  bool eof_ = false;
  int line_ = 1;                 // the line of the record being parsed
  std::vector<Place> places_;
  std::string unescaped_;
};

void show_progress(ProgressLine* progress, const std::string& name, uint64_t pos, uint64_t size,
                   int64_t rows) {
  const int64_t percent = size > 0 ? static_cast<int64_t>(static_cast<double>(pos) * 100.0 / static_cast<double>(size)) : 100;
  progress_show(progress, "vqbuild: importing " + name + ": " + std::to_string(percent) + "% read, " +
                              progress_count(rows) + " rows");
}

// Clears the progress line however the import ends (an error is thrown as a BuildError).
struct ProgressCleared {
  ProgressLine* progress;
  ~ProgressCleared() { progress_clear(progress); }
};

}  // namespace

void import_csv(const DatabaseSpec& db, const TableSpec& table, const ImportSpec& import,
                RowEncoder* encoder, RowSink* sink, ProgressLine* progress) {
  std::filesystem::path path(import.path);
  if (path.is_relative() && !db.base_dir.empty()) path = std::filesystem::path(db.base_dir) / path;
  const std::string name = import.path;
  CsvReader reader(path.string(), name, import.line);

  std::vector<FieldView> fields;
  int csv_line = 1;
  // With a header: column k of the table takes CSV field map[k] (-1: null).
  std::vector<int> map;
  if (import.header) {
    if (!reader.next(&fields, &csv_line)) fail_at(import.line, name + ": no header line");
    map.assign(table.columns.size(), -1);
    for (size_t f = 0; f < fields.size(); ++f) {
      size_t k = 0;
      while (k < table.columns.size() && table.columns[k].name != fields[f].text) ++k;
      if (k == table.columns.size())
        fail_at(import.line, name + " line 1: table " + table.name + " has no column \"" + std::string(fields[f].text) + "\"");
      map[k] = static_cast<int>(f);
    }
  }
  std::vector<FieldView> ordered(table.columns.size());
  ProgressCleared cleared{progress};
  int64_t imported = 0;
  while (true) {
    if (progress_due(progress)) show_progress(progress, name, reader.position(), reader.size(), imported);
    if (interrupt_pending()) fail_if_interrupted();
    const int line = csv_line;
    if (!reader.next(&fields, &csv_line)) break;
    if (fields.size() == 1 && fields[0].text.empty() && !fields[0].quoted) continue;  // a blank line
    const RowSource source{name, line};
    if (import.header) {
      for (size_t k = 0; k < map.size(); ++k)
        ordered[k] = map[k] >= 0 && static_cast<size_t>(map[k]) < fields.size() ? fields[map[k]] : FieldView();
      sink->add_row(encoder->encode(ordered.data(), ordered.size(), import.line, source), import.deleted);
    } else {
      sink->add_row(encoder->encode(fields.data(), fields.size(), import.line, source), import.deleted);
    }
    ++imported;
  }
}
