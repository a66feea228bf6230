// tools/vqbuild/index_build.cpp: one index per indexed column, through the index writer.
// Every row of the table, in chain order, gives the writer its value (a NOTE its text) and its
// address; a deleted row becomes a deleted chain slot (minus its address for kind 1, 0 for kind 2,
// whose addresses are block/offset pairs).
#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/index_writer.h"
#include "tools/vqbuild/le_bytes.h"
#include "tools/vqbuild/row_encoder.h"

void build_indexes(DatabaseSpec* db, FileImages* images) {
  for (TableSpec& t : db->tables) {
    for (ColumnSpec& c : t.columns) {
      if (!c.indexed) continue;
      IndexRequest request;
      request.kind = db->kind;
      request.type = c.type;
      request.column_length = c.length;
      if (c.index_entries > 0) request.options.entries_per_page = c.index_entries;
      request.options.fault_self_pointer = c.index_self_pointer;
      const int width = value_width(c.type, c.length);
      for (size_t r = 0; r < t.rows.count(); ++r) {
        const uint8_t* row = t.rows.bytes.data() + t.rows.start[r];
        const uint8_t* area = row + 2 * c.position - 2;
        IndexRowRef ref;
        ref.value = area;
        ref.value_len = width;  // TEXT too: a null needs its four bytes, the key reads the length
        if (c.type == 8 && get_le32(area) != 0x7FFFFFFF) {
          int offset = static_cast<uint16_t>(get_le16(area));
          int length = static_cast<uint16_t>(get_le16(area + 2));
          if (offset >= 1 && 2 * offset - 2 + length <= t.rows.length[r]) {
            ref.value = row + 2 * offset - 2;
            ref.value_len = length;
          } else {
            ref.value_len = 0;
          }
        }
        bool deleted = t.rows.deleted[r] != 0;
        ref.row_address = !deleted ? t.addresses[r] : (db->kind == 1 ? -t.addresses[r] : 0);
        request.rows.push_back(ref);
      }
      std::string error;
      int32_t root = write_index(&images->file3, request, &error);
      if (root == 0) fail_at(c.line, "index of " + t.name + "." + c.name + ": " + error);
      c.index_root = root;
    }
  }
}
