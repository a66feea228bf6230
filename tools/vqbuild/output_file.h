// tools/vqbuild/output_file.h: a database file being written, in memory or straight to disk.
// A file held in memory keeps all its bytes (a description with faults edits them after the
// layout); a file on disk keeps only the bytes not yet written in a buffer of its own, so rows
// and index pages stream out as they are made. Either way appends go to the end, and patch()
// changes bytes already appended (a chain link learnt later).
// A file on disk is written through the tool set's one checked output (common/checked_output.h):
// every write, the final flush and the close are checked. Every failure throws BuildError naming
// the file as the user knows it (the final name, not the temporary one being written) with the
// system's reason: "cannot create nodir/LIB1.vqf: No such file or directory". A file still open
// when its OutputFile goes is closed, not removed: the names are the caller's to clean up.
#ifndef VESPRA_TOOLS_VQBUILD_OUTPUT_FILE_H
#define VESPRA_TOOLS_VQBUILD_OUTPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/checked_output.h"

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Holds the bytes in memory (the default); shown_name is the name messages give.
  void open_memory(const std::string& shown_name);
  // Creates (or empties) the file at path for streaming. Throws "cannot create SHOWN: reason".
  void open_disk(const std::string& path, const std::string& shown_name);

  bool in_memory() const { return !on_disk_; }
  size_t size() const { return streamed_ ? static_cast<size_t>(output_size(&file_)) : pending_.size(); }
  const std::string& shown_name() const { return shown_; }

  void append(const void* data, size_t count);
  void append_zeros(size_t count);
  // Overwrites count bytes at offset; offset + count must not pass size().
  void patch(size_t offset, const void* data, size_t count);

  // All the bytes; only for a file held in memory.
  std::vector<uint8_t>& bytes() { return pending_; }
  const std::vector<uint8_t>& bytes() const { return pending_; }

  // On disk: writes what is pending and closes the file (throws "cannot write SHOWN: reason").
  // In memory: nothing.
  void finish();
  // Writes the bytes of a file held in memory to path as one whole file. Throws.
  void save(const std::string& path) const;

 private:
  void check() const;  // throws the file's first failure

  std::string shown_;
  bool on_disk_ = false;           // streaming to disk, not yet finished
  bool streamed_ = false;          // opened on disk: size() counts what went there
  CheckedOutput file_;             // on disk: the file, its bytes not yet written, its failure
  std::vector<uint8_t> pending_;   // in memory: every byte
};

// Writes bytes as the whole file at path; messages name shown_name. Throws BuildError.
void write_whole_file(const std::string& path, const std::string& shown_name,
                      const std::vector<uint8_t>& bytes);

// "cannot VERB NAME: the system's reason for error_number".
std::string file_failure(const std::string& verb, const std::string& name, int error_number);

#endif  // VESPRA_TOOLS_VQBUILD_OUTPUT_FILE_H
