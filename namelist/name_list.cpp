// namelist/name_list.cpp: gathering, sorting and reducing the names of forms or reports.
// Repeats are dropped after sorting rather than looked up at every append, so a table of n rows
// costs O(n log n) whatever the order of its rows. See namelist/name_list.h for the guarantees.
#include "namelist/name_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

unsigned fold(char c) {
  unsigned u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

// The sort order: letter case ignored first, then the bytes themselves, so that names which
// differ only in case have a fixed order and exact repeats end up side by side.
bool name_before(const StoredName& a, const StoredName& b) {
  int by_case = compare_names_ignoring_case(a.bytes, b.bytes);
  if (by_case != 0) return by_case < 0;
  return std::memcmp(a.bytes, b.bytes, kNameBytes) < 0;
}

bool same_bytes(const StoredName& a, const StoredName& b) {
  return std::memcmp(a.bytes, b.bytes, kNameBytes) == 0;
}

}  // namespace

int compare_names_ignoring_case(const char* a, const char* b) {
  for (int i = 0; i < kNameBytes; ++i) {
    unsigned ca = fold(a[i]), cb = fold(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

bool name_list_add(NameList* list, const char* name) {
  if (list->count == list->capacity) {
    if (list->capacity > INT32_MAX / 2) return false;
    int32_t capacity = list->capacity == 0 ? 16 : list->capacity * 2;
    NameGrowFn grow = list->grow != nullptr ? list->grow : std::realloc;
    void* block = grow(list->names, static_cast<size_t>(capacity) * sizeof(StoredName));
    if (block == nullptr) return false;
    list->names = static_cast<StoredName*>(block);
    list->capacity = capacity;
  }
  std::memcpy(list->names[list->count].bytes, name, kNameBytes);
  ++list->count;
  return true;
}

void name_list_sort_distinct(NameList* list) {
  if (list->count < 2) return;
  StoredName* end = list->names + list->count;
  std::sort(list->names, end, name_before);
  list->count = static_cast<int32_t>(std::unique(list->names, end, same_bytes) - list->names);
}

void name_list_free(NameList* list) {
  std::free(list->names);
  list->names = nullptr;
  list->count = 0;
  list->capacity = 0;
}
