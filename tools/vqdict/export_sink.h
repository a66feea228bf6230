// tools/vqdict/export_sink.h: where the export's rows go: a SQLite file or a directory of CSV
// files. The export hands a sink each table in turn (begin_table, its rows, end_table) and then
// the dictionary (finish). Every call answers false with the reason in *why when it fails; the
// export then stops.
#ifndef VESPRA_TOOLS_VQDICT_EXPORT_SINK_H
#define VESPRA_TOOLS_VQDICT_EXPORT_SINK_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "tools/vqdict/export_values.h"

class ExportSink {
 public:
  virtual ~ExportSink() = default;
  virtual bool begin_table(const Table& table, std::string* why) = 0;
  virtual bool row(const std::vector<ExportValue>& values, std::string* why) = 0;
  // Ends the table; *written is the number of its rows the output holds.
  virtual bool end_table(int64_t* written, std::string* why) = 0;
  // Writes the documentation of the dictionary and completes the output.
  virtual bool finish(const Dictionary& dict, std::string* why) = 0;
};

// A SQLite file at path (replaced when complete). Null, with *why, when it cannot be started.
std::unique_ptr<ExportSink> open_sqlite_sink(const std::string& path, std::string* why);
// CSV files in the directory at path (made when missing).
std::unique_ptr<ExportSink> open_csv_sink(const std::string& path, std::string* why);

// A name as an SQL identifier: in double quotes, quotes inside doubled.
std::string sql_identifier(const std::string& utf8_name);

#endif  // VESPRA_TOOLS_VQDICT_EXPORT_SINK_H
