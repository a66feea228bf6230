// dblib/base/byte_order.h: little-endian reads and writes of the integers and reals in database
// files and stored values.
// Every multi-byte number of the database files and of stored values goes through these helpers,
// so the byte order is handled in one place: no read or write depends on the host's alignment or
// byte order, and any address will do. On a little-endian host a number is copied whole (one
// load or store, whatever the alignment); elsewhere it is put together byte by byte.
// A format header: the byte order of every number the database files hold is defined here once,
// and the database builder (tools/vqbuild), which writes those files, includes it so that it
// writes exactly what the reader reads (the include rules allow the builder the format headers).
#ifndef VESPRA_DBLIB_BASE_BYTE_ORDER_H
#define VESPRA_DBLIB_BASE_BYTE_ORDER_H

#include <bit>
#include <cstdint>
#include <cstring>

namespace dblib {

constexpr bool kHostLittleEndian = std::endian::native == std::endian::little;

inline int16_t get_le16(const void* at) {
  if constexpr (kHostLittleEndian) {
    int16_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  const uint8_t* p = static_cast<const uint8_t*>(at);
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline uint32_t get_le_u32(const void* at) {
  if constexpr (kHostLittleEndian) {
    uint32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  const uint8_t* p = static_cast<const uint8_t*>(at);
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t get_le32(const void* at) { return static_cast<int32_t>(get_le_u32(at)); }
inline uint64_t get_le_u64(const void* at) {
  if constexpr (kHostLittleEndian) {
    uint64_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  const uint8_t* p = static_cast<const uint8_t*>(at);
  return static_cast<uint64_t>(get_le_u32(p)) | (static_cast<uint64_t>(get_le_u32(p + 4)) << 32);
}
// A 4-byte and an 8-byte IEEE real.
inline float get_le_float(const void* at) {
  uint32_t bits = get_le_u32(at);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
inline double get_le_double(const void* at) {
  uint64_t bits = get_le_u64(at);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline void put_le16(void* at, uint16_t v) {
  uint8_t* p = static_cast<uint8_t*>(at);
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_le32(void* at, uint32_t v) {
  uint8_t* p = static_cast<uint8_t*>(at);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}
inline void put_le64(void* at, uint64_t v) {
  uint8_t* p = static_cast<uint8_t*>(at);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace dblib

#endif  // VESPRA_DBLIB_BASE_BYTE_ORDER_H
