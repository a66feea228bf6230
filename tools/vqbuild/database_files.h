// tools/vqbuild/database_files.h: the names of a database's three files and their replacement.
// A build writes the new files under temporary names beside the old ones (BASE~tmp1.vqf ...,
// themselves a database that the view check can open) and replace_database() then puts them in
// place, with signals held (interruption.h):
//   1. the marker BASE~commit is made: from here on the new files are complete;
//   2. the old files are moved aside, File 1 first (BASE~old1.vqf ...), so that from the first
//      rename on the old database no longer opens: a reader never finds old and new files mixed;
//   3. the new files take the final names, File 1 last, so that the new database opens only once
//      it is whole;
//   4. the old files and then the marker are removed.
// A rename that fails puts back what was done (the old database stays) and throws. A process
// killed in between (a signal that cannot be held, a power cut) leaves the marker; the next run
// finishes the replacement (recover_interrupted_run()) before it writes anything, and removes
// the temporary files of a run that was stopped before the marker, saying what it did.
#ifndef VESPRA_TOOLS_VQBUILD_DATABASE_FILES_H
#define VESPRA_TOOLS_VQBUILD_DATABASE_FILES_H

#include <string>
#include <vector>

struct DatabaseNames {
  int kind = 1;
  std::string base;  // host path without digit and extension

  std::string final_name(int digit) const;      // BASE1.vqf
  std::string temp_base() const;                // BASE~tmp, the database the build writes
  std::string temp_name(int digit) const;       // BASE~tmp1.vqf
  std::string old_name(int digit) const;        // BASE~old1.vqf
  std::string marker_name() const;              // BASE~commit
  std::string run_prefix() const;               // BASE~run: temporary files of index runs
};

// Finishes or cleans up after an earlier run on the same database that was stopped; each thing
// done is added to *notes as a sentence. Throws BuildError when it cannot.
void recover_interrupted_run(const DatabaseNames& names, std::vector<std::string>* notes);

// Replaces the database by the one under the temporary names (see above). Throws BuildError.
void replace_database(const DatabaseNames& names);

// Removes the temporary files of the build (the ones that exist).
void remove_temp_files(const DatabaseNames& names);

#endif  // VESPRA_TOOLS_VQBUILD_DATABASE_FILES_H
