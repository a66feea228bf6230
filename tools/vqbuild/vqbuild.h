// tools/vqbuild/vqbuild.h: the database builder's interface.
// Turns a description (format in tools/vqbuild/README.md) into the three files of a VESPRA
// database. Guarantees: the same description always gives the same bytes; every error is
// reported as "line N: what is wrong" and leaves no file under the final names (all three files
// are written under temporary names and renamed only when everything has been built and checked).
// After the build each view's clause is compiled against the built database and the names of
// rules and computed columns are looked up; a problem there is a warning ("line N: ..."), an
// error only with BuildOptions::strict. A build leaves the library's settings, current user and
// status word as it found them (and starts the library when it was not started).
#ifndef VESPRA_TOOLS_VQBUILD_VQBUILD_H
#define VESPRA_TOOLS_VQBUILD_VQBUILD_H

#include <string>
#include <vector>

struct ProgressLine;

struct BuildOptions {
  bool strict = false;                            // a warning fails the build
  std::vector<std::string>* warnings = nullptr;   // receives the warnings, "line N: ..."
  ProgressLine* progress = nullptr;               // shows how far CSV imports are (common/progress.h)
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
