// dblib/storage/byte_order.h: little-endian reads and writes of the integers in database files.
// Every multi-byte integer of the database files and of stored values goes through these helpers, so the byte order is handled in
// one place and no read depends on the host's alignment or order.
#ifndef VESPRA_DBLIB_STORAGE_BYTE_ORDER_H
#define VESPRA_DBLIB_STORAGE_BYTE_ORDER_H

#include <cstdint>

inline int16_t get_le16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline int32_t get_le32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
inline void put_le16(uint8_t* p, int32_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}
inline void put_le32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

#endif  // VESPRA_DBLIB_STORAGE_BYTE_ORDER_H
