// tools/vqbuild/index_build.cpp: the indexes of a table's indexed columns, through the index writer.
#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/le_bytes.h"
#include "tools/vqbuild/row_encoder.h"
#include "tools/vqbuild/table_index.h"

TableIndexes::TableIndexes(int kind, TableSpec* table, size_t run_entries, const std::string& run_prefix)
    : kind_(kind), table_(table) {
  size_t indexed = 0;
  for (const ColumnSpec& c : table->columns) indexed += c.indexed ? 1 : 0;
  if (indexed == 0) return;
  if (run_entries == 0) run_entries = std::max<size_t>(4096, kIndexRunBudget / indexed);
  for (ColumnSpec& c : table->columns) {
    if (!c.indexed) continue;
    Index index;
    index.column = &c;
    index.key_column.kind = kind;
    index.key_column.type = c.type;
    index.key_column.column_length = c.length;
    if (c.index_entries > 0) index.key_column.options.entries_per_page = c.index_entries;
    index.key_column.options.fault_self_pointer = c.index_self_pointer;
    index.keys = std::make_unique<IndexKeys>(c.type, run_entries, run_prefix);
    indexes_.push_back(std::move(index));
  }
}

void TableIndexes::add_row(const uint8_t* row, size_t row_len, int32_t address, bool deleted) {
  const int32_t slot_address = !deleted ? address : (kind_ == 1 ? -address : 0);
  for (Index& index : indexes_) {
    const ColumnSpec& c = *index.column;
    const uint8_t* area = row + 2 * c.position - 2;
    const uint8_t* value = area;
    int32_t value_len = value_width(c.type, c.length);  // TEXT too: a null needs its four bytes
    if (c.type == 8 && get_le32(area) != 0x7FFFFFFF) {
      int offset = static_cast<uint16_t>(get_le16(area));
      int length = static_cast<uint16_t>(get_le16(area + 2));
      if (offset >= 1 && static_cast<size_t>(2 * offset - 2 + length) <= row_len) {
        value = row + 2 * offset - 2;
        value_len = length;
      } else {
        value_len = 0;
      }
    }
    index.keys->add(row_index_key(index.key_column, value, value_len), slot_address);
  }
}

void TableIndexes::write(OutputFile* file3) {
  for (Index& index : indexes_) {
    std::string error;
    const int32_t root = write_index_pages(file3, index.key_column, index.keys.get(), &error);
    if (root == 0) fail_at(index.column->line, "index of " + table_->name + "." + index.column->name + ": " + error);
    index.column->index_root = root;
    index.keys.reset();
  }
}

void build_indexes(DatabaseSpec* db, FileImages* images, size_t run_entries, const std::string& run_prefix) {
  for (TableSpec& t : db->tables) {
    TableIndexes indexes(db->kind, &t, run_entries, run_prefix);
    if (indexes.empty()) continue;
    for (size_t r = 0; r < t.rows.count(); ++r)
      indexes.add_row(t.rows.bytes.data() + t.rows.start[r], t.rows.length[r], t.addresses[r], t.rows.deleted[r] != 0);
    indexes.write(&images->file3);
  }
}
