// tools/vqbuild/table_index.h: the column indexes of one table, fed row by row.
// Every row of the table, in chain order, gives each indexed column its value (a NOTE its text)
// and its address; a deleted row becomes a deleted chain slot (minus its address for kind 1, 0
// for kind 2, whose addresses are block/offset pairs). The keys are gathered in bounded runs
// (index_keys.h); write() then appends the indexes to File 3 in column order and sets the
// columns' index roots.
#ifndef VESPRA_TOOLS_VQBUILD_TABLE_INDEX_H
#define VESPRA_TOOLS_VQBUILD_TABLE_INDEX_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/vqbuild/index_writer.h"
#include "tools/vqbuild/model.h"
#include "tools/vqbuild/output_file.h"

// Keys a table's indexes hold in memory together, unless a test asks for fewer per run.
constexpr size_t kIndexRunBudget = size_t{1} << 19;

class TableIndexes {
 public:
  // run_entries: keys per run and column (0: kIndexRunBudget shared by the indexed columns);
  // run_prefix: where run files go (DatabaseNames::run_prefix()).
  TableIndexes(int kind, TableSpec* table, size_t run_entries, const std::string& run_prefix);
  bool empty() const { return indexes_.empty(); }
  void add_row(const uint8_t* row, size_t row_len, int32_t address, bool deleted);
  // Throws BuildError at the column's line when an index is refused.
  void write(OutputFile* file3);

 private:
  struct Index {
    ColumnSpec* column;
    IndexedColumn key_column;
    std::unique_ptr<IndexKeys> keys;
  };
  int kind_;
  TableSpec* table_;
  std::vector<Index> indexes_;
};

#endif  // VESPRA_TOOLS_VQBUILD_TABLE_INDEX_H
