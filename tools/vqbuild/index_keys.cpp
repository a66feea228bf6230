// tools/vqbuild/index_keys.cpp: sorted runs of index keys and their merge (see index_keys.h).
// A run file holds its entries as this process wrote them (8 bytes each); it is read back only by
// this process. Ties between runs go to the earlier run, which holds the earlier rows, so a merge
// keeps rows of equal keys in chain order, as the stable sort of each run does inside it.
#include "tools/vqbuild/index_keys.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/output_file.h"

namespace {

constexpr size_t kReadEntries = 4096;   // 32 KB per run while merging
constexpr size_t kMergeFanIn = 64;
constexpr int kDigitBits = 11;
constexpr uint64_t kDigitMask = (uint64_t{1} << kDigitBits) - 1;

// Stable LSD radix sort on sort_order(): three passes of 11 bits cover its 33 bits; a pass whose
// digit is the same for every key is skipped.
void sort_keys(std::vector<KeyEntry>* keys, int type) {
  const size_t n = keys->size();
  if (n < 2) return;
  std::vector<KeyEntry> scratch(n);
  KeyEntry* from = keys->data();
  KeyEntry* to = scratch.data();
  for (int shift = 0; shift < 33; shift += kDigitBits) {
    std::vector<size_t> place(kDigitMask + 2, 0);
    for (size_t i = 0; i < n; ++i) ++place[((sort_order(from[i].key, type) >> shift) & kDigitMask) + 1];
    if (std::any_of(place.begin(), place.end(), [n](size_t c) { return c == n; })) continue;
    for (size_t d = 1; d < place.size(); ++d) place[d] += place[d - 1];
    for (size_t i = 0; i < n; ++i) to[place[(sort_order(from[i].key, type) >> shift) & kDigitMask]++] = from[i];
    std::swap(from, to);
  }
  if (from != keys->data()) std::copy(from, from + n, keys->data());
}

std::string run_directory(const std::string& prefix) {
  std::string dir = std::filesystem::path(prefix).parent_path().string();
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace

uint64_t sort_order(uint32_t key, int type) {
  switch (type < 0 ? -type : type) {
    case 1: case 4: case 5: case 7:  // signed 32-bit
      return key ^ 0x80000000u;
    case 3: case 8: {                // four signed characters, the first one first
      uint32_t order = 0;
      for (int i = 0; i < 4; ++i) order = (order << 8) | (((key >> (8 * i)) & 0xFFu) ^ 0x80u);
      return order;
    }
    case 2: case 6: {                // 32-bit float; NaN patterns after every number, by their bits
      if ((key & 0x7F800000u) == 0x7F800000u && (key & 0x007FFFFFu) != 0) return (uint64_t{1} << 32) | key;
      if (key == 0x80000000u) key = 0;  // -0 equals +0
      return (key & 0x80000000u) ? static_cast<uint32_t>(~key) : (key | 0x80000000u);
    }
    default:
      return key;
  }
}

struct IndexKeys::Run {
  FILE* file = nullptr;
  std::vector<KeyEntry> buffer;
  size_t pos = 0;
  uint64_t head_order = 0;
  ~Run() {
    if (file != nullptr) std::fclose(file);
  }
};

IndexKeys::IndexKeys(int type, size_t run_entries, std::string run_path_prefix)
    : type_(type), run_entries_(run_entries < 1 ? 1 : run_entries), prefix_(std::move(run_path_prefix)) {
  if (!prefix_.empty()) buffer_.reserve(run_entries_);
}

IndexKeys::~IndexKeys() = default;

std::unique_ptr<IndexKeys::Run> IndexKeys::new_run_file() {
  const std::string path = prefix_ + std::to_string(next_file_++) + ".tmp";
  auto run = std::make_unique<Run>();
  errno = 0;
  run->file = std::fopen(path.c_str(), "w+b");
  if (run->file == nullptr) fail_at(0, file_failure("create", run_files_name(), errno));
  std::remove(path.c_str());  // the open file lives on; no exit leaves it in the directory
  return run;
}

void IndexKeys::write_entries(Run* run, const KeyEntry* entries, size_t count) {
  errno = 0;
  if (std::fwrite(entries, sizeof(KeyEntry), count, run->file) != count)
    fail_at(0, file_failure("write", run_files_name(), errno));
}

std::string IndexKeys::run_files_name() const {
  return "a temporary file of the index in " + run_directory(prefix_);
}

void IndexKeys::spill() {
  sort_keys(&buffer_, type_);
  std::unique_ptr<Run> run = new_run_file();
  write_entries(run.get(), buffer_.data(), buffer_.size());
  count_ += buffer_.size();
  buffer_.clear();
  runs_.push_back(std::move(run));
}

bool IndexKeys::refill(Run* run) {
  run->buffer.resize(kReadEntries);
  errno = 0;
  const size_t got = std::fread(run->buffer.data(), sizeof(KeyEntry), kReadEntries, run->file);
  if (got < kReadEntries && std::ferror(run->file)) fail_at(0, file_failure("read", run_files_name(), errno));
  run->buffer.resize(got);
  run->pos = 0;
  if (got > 0) run->head_order = sort_order(run->buffer[0].key, type_);
  return got > 0;
}

// Merges runs in groups of kMergeFanIn consecutive runs until at most that many are left; a
// merged group is a run of its own, in the place of the group, so ties still go to earlier rows.
void IndexKeys::merge_down() {
  while (runs_.size() > kMergeFanIn) {
    std::vector<std::unique_ptr<Run>> all = std::move(runs_);
    std::vector<std::unique_ptr<Run>> merged;
    for (size_t first = 0; first < all.size(); first += kMergeFanIn) {
      runs_.clear();
      for (size_t i = first; i < std::min(all.size(), first + kMergeFanIn); ++i) runs_.push_back(std::move(all[i]));
      std::unique_ptr<Run> out = new_run_file();
      std::vector<KeyEntry> chunk;
      chunk.reserve(kReadEntries);
      start_merge();
      KeyEntry entry;
      while (next(&entry)) {
        chunk.push_back(entry);
        if (chunk.size() == kReadEntries) write_entries(out.get(), chunk.data(), chunk.size()), chunk.clear();
      }
      write_entries(out.get(), chunk.data(), chunk.size());
      merged.push_back(std::move(out));
    }
    runs_ = std::move(merged);
  }
}

void IndexKeys::start_merge() {
  heap_.clear();
  for (size_t r = 0; r < runs_.size(); ++r) {
    Run* run = runs_[r].get();
    errno = 0;
    if (std::fflush(run->file) != 0 || std::fseek(run->file, 0, SEEK_SET) != 0)
      fail_at(0, file_failure("read", run_files_name(), errno));
    if (refill(run)) heap_.push_back(r);
  }
  std::make_heap(heap_.begin(), heap_.end(), [this](size_t a, size_t b) { return later(a, b); });
}

// Heap order: the run whose head comes first is on top; ties go to the earlier run.
bool IndexKeys::later(size_t a, size_t b) const {
  const uint64_t x = runs_[a]->head_order, y = runs_[b]->head_order;
  return x != y ? x > y : a > b;
}

void IndexKeys::rewind() {
  if (!sorted_) {
    sorted_ = true;
    if (runs_.empty()) {
      sort_keys(&buffer_, type_);
    } else {
      if (!buffer_.empty()) spill();
      std::vector<KeyEntry>().swap(buffer_);
      merge_down();
    }
  }
  memory_pos_ = 0;
  if (!runs_.empty()) start_merge();
}

bool IndexKeys::next(KeyEntry* out) {
  if (runs_.empty()) {
    if (memory_pos_ >= buffer_.size()) return false;
    *out = buffer_[memory_pos_++];
    return true;
  }
  if (heap_.empty()) return false;
  auto later_run = [this](size_t a, size_t b) { return later(a, b); };
  std::pop_heap(heap_.begin(), heap_.end(), later_run);
  Run* run = runs_[heap_.back()].get();
  *out = run->buffer[run->pos++];
  if (run->pos < run->buffer.size()) {
    run->head_order = sort_order(run->buffer[run->pos].key, type_);
    std::push_heap(heap_.begin(), heap_.end(), later_run);
  } else if (refill(run)) {
    std::push_heap(heap_.begin(), heap_.end(), later_run);
  } else {
    heap_.pop_back();
  }
  return true;
}
