// dblib/storage/file1/scramble.h: the scrambling of owner names, table passwords and password-table
// user ids. Byte i of a stored field is byte i of the plain field XOR byte i of the key; the same
// operation unscrambles. The key is a constant of the file format (5D 2A C7 13 8E 64 B9 31); the
// VESPRA_SCRAMBLE_KEY setting (sixteen hex digits) overrides it.
#ifndef VESPRA_DBLIB_STORAGE_FILE1_SCRAMBLE_H
#define VESPRA_DBLIB_STORAGE_FILE1_SCRAMBLE_H

#include <cstdint>

namespace dblib {

// The key in force (the setting's value when it is set and well-formed, else the default).
const uint8_t* scramble_key();
// destination[i] = source[i] ^ key[i] for i = 0..7; destination may equal source.
void scramble_name(void* destination, const void* source);

}  // namespace dblib

#endif  // VESPRA_DBLIB_STORAGE_FILE1_SCRAMBLE_H
