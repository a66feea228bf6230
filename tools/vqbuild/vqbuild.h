// tools/vqbuild/vqbuild.h: the database builder's interface.
// Turns a description (format in vqbuild(5), tools/vqbuild/vqbuild.5) into the three files of a
// VESPRA database. Guarantees:
//   1. The same description always gives the same bytes, however the rows are laid out (streamed
//      to disk, or in memory for a description with faults, placements or interleaved rows).
//   2. Every error is reported as "line N: what is wrong" and leaves no file behind: the three
//      files are written under temporary names and put in place only when everything has been
//      built and checked, with signals held (database_files.h), so an interrupted build leaves
//      the old database or the new one, never a mix; a run killed in between is finished by the
//      next run, which says so.
//   3. Rows of CSV imports stream to File 2 and index keys are sorted in bounded runs, so memory
//      does not grow with the rows (a description's own row lines are held while parsed).
//   4. A signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) stops the build at its next checkpoint, its
//      temporary files are removed, and the signal then ends the program as it would have.
// After the build each view's clause is compiled against the built database and the names of
// rules and computed columns are looked up; a problem there is a warning ("line N: ..."), an
// error only with BuildOptions::strict. A build leaves the library's settings, current user and
// status word as it found them (and starts the library when it was not started).
#ifndef VESPRA_TOOLS_VQBUILD_VQBUILD_H
#define VESPRA_TOOLS_VQBUILD_VQBUILD_H

#include <cstddef>
#include <string>
#include <vector>

struct ProgressLine;

struct BuildOptions {
  bool strict = false;                            // a warning fails the build
  std::vector<std::string>* warnings = nullptr;   // receives the warnings, "line N: ..."
  std::vector<std::string>* notes = nullptr;      // what was done about an earlier, stopped run
  ProgressLine* progress = nullptr;               // shows how far CSV imports are (common/progress.h)
  // For tests: keys per index run (0: the builder's own bound), and Files 2 and 3 laid out in
  // memory as for a description with faults. Neither changes a byte of the database.
  size_t index_run_entries = 0;
  bool rows_in_memory = false;
};

// Builds the database described by description. base_path is the host path of the database
// without digit and extension ("/tmp/x/SHOP" gives SHOP1.vqf, SHOP2.vqf, SHOP3.vqf for kind 1,
// SHOP1.vqs ... for kind 2). Paths in the description (CSV imports) are taken relative to the
// current directory. Returns true on success; on failure false with the message in *error
// (error may be null).
bool vqbuild_from_text(const std::string& description, const std::string& base_path,
                       std::string* error, const BuildOptions& options = BuildOptions());

// The same for a description file; CSV paths in it are relative to the file's directory.
bool vqbuild_from_file(const std::string& description_path, const std::string& base_path,
                       std::string* error, const BuildOptions& options = BuildOptions());

#endif  // VESPRA_TOOLS_VQBUILD_VQBUILD_H
