// tools/vqbuild/le_bytes.h: the byte helpers of the builder's images.
// Every integer the builder writes into a database file goes through the library's own
// little-endian helpers (dblib/base/byte_order.h), so the builder and the reader share one
// definition of the byte order.
#ifndef VESPRA_TOOLS_VQBUILD_LE_BYTES_H
#define VESPRA_TOOLS_VQBUILD_LE_BYTES_H

#include <cstdint>
#include <cstring>

#include "dblib/base/byte_order.h"

using dblib::get_le16;
using dblib::get_le32;
using dblib::put_le16;
using dblib::put_le32;

// Copies at most 8 characters of name into p[8], blank-padded.
inline void put_name8(uint8_t* p, const char* name, size_t len) {
  std::memset(p, ' ', 8);
  std::memcpy(p, name, len < 8 ? len : 8);
}

#endif  // VESPRA_TOOLS_VQBUILD_LE_BYTES_H
