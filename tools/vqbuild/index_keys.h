// tools/vqbuild/index_keys.h: the keys of one column index, gathered in bounded runs and merged.
// Keys arrive with their rows' addresses in chain order; the index wants them in ascending key
// order (compare_keys() of the column's type), rows of equal keys in chain order. IndexKeys keeps
// at most run_entries of them in memory: a full run is sorted and written to a temporary file
// (under the output's directory, removed from the directory as soon as it is made, so no exit
// leaves it behind), and the runs are merged when the keys are read. The order does not depend
// on the run size: the same keys give the same sequence in memory or merged from many runs.
// Sorting is a stable radix sort on sort_order(), a number whose order is compare_keys()'s: two
// keys compare equal exactly when their numbers are equal.
// Memory: run_entries entries of 8 bytes and as many again while a run is sorted, and a read
// buffer of 32 KB per run while merging, at most 64 runs at a time (more are merged in rounds).
#ifndef VESPRA_TOOLS_VQBUILD_INDEX_KEYS_H
#define VESPRA_TOOLS_VQBUILD_INDEX_KEYS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct KeyEntry {
  uint32_t key;
  int32_t row_address;
};

// A number (33 bits) ordered as compare_keys(key, other, type) orders the keys.
uint64_t sort_order(uint32_t key, int type);

class IndexKeys {
 public:
  // run_path_prefix: run files are named prefix + a number + ".tmp"; empty: one run in memory
  // however many keys come.
  IndexKeys(int type, size_t run_entries, std::string run_path_prefix);
  ~IndexKeys();
  IndexKeys(const IndexKeys&) = delete;
  IndexKeys& operator=(const IndexKeys&) = delete;

  void add(uint32_t key, int32_t row_address) {
    buffer_.push_back(KeyEntry{key, row_address});
    if (buffer_.size() >= run_entries_ && !prefix_.empty()) spill();
  }
  size_t count() const { return count_ + buffer_.size(); }
  int type() const { return type_; }

  // Ends the gathering and starts a pass over the keys in order; may be called again for
  // another pass. Throws BuildError when a run file cannot be written or read.
  void rewind();
  // The next key of the pass; false at the end.
  bool next(KeyEntry* out);

 private:
  struct Run;
  std::unique_ptr<Run> new_run_file();
  void write_entries(Run* run, const KeyEntry* entries, size_t count);
  std::string run_files_name() const;
  void spill();
  void merge_down();
  void start_merge();
  bool refill(Run* run);
  bool later(size_t a, size_t b) const;

  int type_;
  size_t run_entries_;
  std::string prefix_;
  std::vector<KeyEntry> buffer_;
  size_t count_ = 0;          // keys in run files
  size_t memory_pos_ = 0;     // read position in buffer_ when there is no run file
  bool sorted_ = false;
  int next_file_ = 0;
  std::vector<std::unique_ptr<Run>> runs_;
  std::vector<size_t> heap_;  // runs with keys left, smallest head first
};

#endif  // VESPRA_TOOLS_VQBUILD_INDEX_KEYS_H
