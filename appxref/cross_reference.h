// appxref/cross_reference.h: the cross-reference ("xrefout.txt") of the objects that the commands
// name, with the files and lines that name them, written from the model's call tree.
// The call tree is dumped to "KY_XREF.tmp", five lines a node (procedure, file, calling file, kind,
// line; "(null)" for a missing or empty text), read back into records (texts reduced to their
// base names, the start, RETURN, EXIT and QUIT dropped), sorted by name, kind, file, calling file
// and line, and listed in groups: one line per object, command and calling file
//   name (12)  file (12)  command (3)  calling file (12)  line [line ...]
// with further line numbers wrapped onto lines that begin with 46 blanks when the width counter
// would pass XrefWidth. Equal line numbers in a row are listed once.
// Guarantees:
//   1. The dump is read back line by line, so a text holding blanks stays one text.
//   2. run->xref_records holds the records as listed; a failed write ends the run with exit code 4.
#ifndef VESPRA_APPXREF_CROSS_REFERENCE_H
#define VESPRA_APPXREF_CROSS_REFERENCE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/call_tree.h"

struct AppxrefRun;

// A cross-reference record, as sorted and listed.
struct XrefRecord {
  int16_t kind = 0;
  std::string file;
  std::string name;
  std::string calling_file;
  int32_t line = 0;
};

using DumpGroup = std::array<std::string, 5>;

// The file name part (at most 8 characters) and the extension (at most 4, with its "."), without
// drive and directory.
std::string base_name(const std::string& text);
// Orders records: name, kind, file, calling file (texts case-blind), then line.
int compare_references(const XrefRecord& a, const XrefRecord& b);
// The five dump lines of a node.
DumpGroup dump_group(const CallNode& node);
// The record of a dump group, or none for the kinds the cross-reference leaves out.
std::optional<XrefRecord> record_from_dump(const DumpGroup& group);
// The sorted records of a tree, made in memory as the listing makes them from the dump.
std::vector<XrefRecord> xref_records(const CallTree& tree);
// The listing's lines after its heading; *entries tells whether any group was written.
std::string cross_reference_lines(const std::vector<XrefRecord>& records, int8_t width,
                                  bool* entries);
void write_cross_reference(AppxrefRun* run);

#endif  // VESPRA_APPXREF_CROSS_REFERENCE_H
