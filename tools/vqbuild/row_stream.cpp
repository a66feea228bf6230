// tools/vqbuild/row_stream.cpp: streamed File 2 (see row_stream.h).
#include "tools/vqbuild/row_stream.h"

#include <cstring>

#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/le_bytes.h"

namespace {

constexpr int64_t kKind1BytesMax = 0x7FFFFFF0;  // File 2 ends below the 32-bit byte positions
constexpr int32_t kKind2BlocksMax = 32767;

}  // namespace

RowStream::RowStream(int kind, OutputFile* file2) : kind_(kind), file_(file2), block_bytes_(kRowBlockBytes, 0) {}

void RowStream::begin_table(TableSpec* table) {
  table_ = table;
  rows_ = live_ = 0;
  previous_ = 0;
  previous_deleted_ = false;
  table_->first_row = table_->last_row = 0;
}

// Sets the next link of the table's previous row (kind 2; a deleted row's block part negated).
void RowStream::link_previous(int32_t next) {
  if (previous_ == 0) return;
  if (previous_deleted_) {
    const int32_t blk = next & 0xFFFF;
    const uint32_t high = static_cast<uint32_t>(next) & 0xFFFF0000u;
    next = static_cast<int32_t>(high | static_cast<uint16_t>(blk == 0 ? -1 : -blk));
  }
  uint8_t link[4];
  put_le32(link, next);
  const size_t block_start = static_cast<size_t>(block_ - 1) * kRowBlockBytes;
  if (previous_link_ >= block_start && block_ > 0)
    std::memcpy(block_bytes_.data() + (previous_link_ - block_start), link, 4);
  else
    file_->patch(previous_link_, link, 4);
}

int32_t RowStream::add_row(const std::vector<uint8_t>& data, bool deleted) {
  const int len = static_cast<int>(data.size());
  int32_t address = 0;
  if (kind_ == 1) {
    const int64_t at = static_cast<int64_t>(file_->size());
    if (at + kRowHeaderBytes + len > kKind1BytesMax) fail_at(0, "File 2 would pass the 32-bit byte positions");
    address = static_cast<int32_t>(at + 1);
    uint8_t header[kRowHeaderBytes];
    put_le32(header, address + kRowHeaderBytes + len);  // the row behind it, unless it is the last
    put_le32(header + 4, previous_);
    put_le16(header + 8, deleted ? -len : len);
    file_->append(header, sizeof header);
    file_->append(data.data(), data.size());
    previous_link_ = static_cast<size_t>(at);
  } else {
    const int bytes = 6 + len;
    if (block_ == 0 || (word_ - 1) * 2 + bytes > kRowBlockBytes) {
      if (block_ > 0) {
        file_->append(block_bytes_.data(), block_bytes_.size());
        std::fill(block_bytes_.begin(), block_bytes_.end(), 0);
      }
      if (++block_ > kKind2BlocksMax) fail_at(0, "File 2 would pass 32767 row blocks");
      word_ = 1;
    }
    address = static_cast<int32_t>((static_cast<uint32_t>(word_) << 16) | static_cast<uint32_t>(block_));
    link_previous(address);
    uint8_t* p = block_bytes_.data() + 2 * word_ - 2;
    put_le16(p + 4, len / 2);
    std::memcpy(p + 6, data.data(), data.size());
    previous_link_ = static_cast<size_t>(block_ - 1) * kRowBlockBytes + 2 * word_ - 2;
    word_ += bytes / 2;
  }
  if (table_->first_row == 0) table_->first_row = address;
  table_->last_row = address;
  previous_ = address;
  previous_deleted_ = deleted;
  ++rows_;
  if (!deleted) ++live_;
  return address;
}

void RowStream::end_table() {
  if (previous_ != 0) {
    if (kind_ == 1) {
      uint8_t zero[4] = {0, 0, 0, 0};
      file_->patch(previous_link_, zero, 4);
    } else {
      link_previous(0);
    }
  }
  // The rows are not kept: the stored row count is the live rows counted here, unless the
  // description gives its own.
  if (!table_->has_row_count) {
    table_->has_row_count = true;
    table_->row_count = static_cast<int32_t>(live_);
  }
  table_ = nullptr;
}

int32_t RowStream::finish() {
  if (kind_ == 1) return static_cast<int32_t>(file_->size());
  if (block_ > 0) file_->append(block_bytes_.data(), block_bytes_.size());
  return block_;
}
