// tools/vqdict/export_sink.h: where the export's rows go: a SQLite file or a directory of CSV
// files. The export hands a sink each table in turn (begin_table, its rows, end_table) and then
// the dictionary (finish). Every call answers false with the reason in *why when it fails; the
// export then stops, and the sink, when it is destroyed, leaves the earlier output as it was.
// Guarantees:
//   1. Every file is written under a staging name (NAME.part) and takes its name only when the
//      whole export is complete; a name that is one of the run's inputs is never written.
//   2. Each table goes under the name export_names() gives it, so that no two tables share a name
//      where names are compared without regard to letter case (SQLite's table names, the files
//      of a case-blind file system).
#ifndef VESPRA_TOOLS_VQDICT_EXPORT_SINK_H
#define VESPRA_TOOLS_VQDICT_EXPORT_SINK_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/input_files.h"
#include "dictionary/dictionary.h"
#include "tools/vqdict/export_values.h"

class ExportSink {
 public:
  virtual ~ExportSink() = default;
  // Starts a table under `export_name` (the SQLite table name, or the CSV file name without
  // ".csv").
  virtual bool begin_table(const Table& table, const std::string& export_name, std::string* why) = 0;
  virtual bool row(const std::vector<ExportValue>& values, std::string* why) = 0;
  // Ends the table; *written is the number of its rows the output holds.
  virtual bool end_table(int64_t* written, std::string* why) = 0;
  // Writes the documentation of the dictionary and completes the output.
  virtual bool finish(const Dictionary& dict, std::string* why) = 0;
};

// What a sink is opened with, and why it could not be.
struct SinkOptions {
  const InputFiles* inputs = nullptr;  // files the run reads, never written over
  bool force = false;                  // CSV: replace the files of an earlier export
};
enum class SinkRefusal { kNone, kUsage, kOutput };

// A SQLite file at path (replaced when complete). Null, with *why and *refusal, when it cannot
// be started.
std::unique_ptr<ExportSink> open_sqlite_sink(const std::string& path, const SinkOptions& options,
                                             std::string* why, SinkRefusal* refusal);
// CSV files in the directory at path (made when missing). A directory that holds CSV files or a
// dictionary.json is refused unless options.force; with it, those files are replaced: the ones
// this export does not write again are removed once it is complete.
std::unique_ptr<ExportSink> open_csv_sink(const std::string& path, const SinkOptions& options,
                                          std::string* why, SinkRefusal* refusal);

// The names the tables go under, in the order of `bases` (each table's own name in the output's
// form): a name that equals an earlier one but for letter case gets "~2", "~3", ... behind it,
// the first number that gives a name no other table has or gets (again without regard to case).
std::vector<std::string> export_names(const std::vector<std::string>& bases);

// A name as an SQL identifier: in double quotes, quotes inside doubled.
std::string sql_identifier(const std::string& utf8_name);

#endif  // VESPRA_TOOLS_VQDICT_EXPORT_SINK_H
