// namelist/name_list.h: the names of forms or reports gathered from a system table.
// A name is the 8 bytes of the table's name column exactly as stored (blank-padded). Names are
// appended as the rows arrive, then sorted ignoring letter case and reduced to distinct names.
// Guarantees:
//   1. A failed append leaves the list as it was (still valid to sort, write or free).
//   2. After name_list_sort_distinct() the names are in order of compare_names_ignoring_case(),
//      names equal that way in byte order, and no two names hold the same 8 bytes.
//   3. Sorting and reducing take O(n log n) for n names; the array grows by doubling.
#ifndef VESPRA_NAMELIST_NAME_LIST_H
#define VESPRA_NAMELIST_NAME_LIST_H

#include <cstddef>
#include <cstdint>

constexpr int kNameBytes = 8;

struct StoredName {
  char bytes[kNameBytes];  // as stored, no terminator
};

// Allocator with realloc's contract (null on failure, the old block kept); tests put in one that
// runs out of memory on request.
using NameGrowFn = void* (*)(void* block, size_t bytes);

struct NameList {
  StoredName* names = nullptr;  // heap array of capacity entries, freed with std::free
  int32_t count = 0;
  int32_t capacity = 0;
  NameGrowFn grow = nullptr;    // null: std::realloc
};

// Appends the 8 bytes at name. False when memory runs out.
bool name_list_add(NameList* list, const char* name);

// Sorts the names ignoring letter case and drops every repeat of the same 8 bytes.
void name_list_sort_distinct(NameList* list);

// Frees the array; the list is empty afterwards (its allocator is kept).
void name_list_free(NameList* list);

// Compares two 8-byte names with ASCII letters folded to lower case, byte values unsigned; a NUL
// ends a name early. Returns <0, 0 or >0.
int compare_names_ignoring_case(const char* a, const char* b);

#endif  // VESPRA_NAMELIST_NAME_LIST_H
