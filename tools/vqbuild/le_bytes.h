// tools/vqbuild/le_bytes.h: little-endian stores and loads on byte images.
// Every integer the builder writes into a database file goes through these helpers, so the byte
// order is decided in one place.
#ifndef VESPRA_TOOLS_VQBUILD_LE_BYTES_H
#define VESPRA_TOOLS_VQBUILD_LE_BYTES_H

#include <cstdint>
#include <cstring>

inline void put16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void put32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16);
  p[3] = static_cast<uint8_t>(u >> 24);
}
inline int16_t get16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline int32_t get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
// Copies at most 8 characters of name into p[8], blank-padded.
inline void put_name8(uint8_t* p, const char* name, size_t len) {
  std::memset(p, ' ', 8);
  std::memcpy(p, name, len < 8 ? len : 8);
}

#endif  // VESPRA_TOOLS_VQBUILD_LE_BYTES_H
