// tools/vqbuild/vqbuild.h: the database builder's interface.
// Turns a description (format in tools/vqbuild/README.md) into the three files of a VESPRA
// database. Guarantees: the same description always gives the same bytes; every error is
// reported as "line N: what is wrong" and leaves no file under the final names (all three files
// are written under temporary names and renamed only when everything has been built).
#ifndef VESPRA_TOOLS_VQBUILD_VQBUILD_H
#define VESPRA_TOOLS_VQBUILD_VQBUILD_H

#include <string>

// Builds the database described by description. base_path is the host path of the database
// without digit and extension ("/tmp/x/SHOP" gives SHOP1.vqf, SHOP2.vqf, SHOP3.vqf for kind 1,
// SHOP1.vqs ... for kind 2). Paths in the description (CSV imports) are taken relative to the
// current directory. Returns true on success; on failure false with the message in *error
// (error may be null).
bool vqbuild_from_text(const std::string& description, const std::string& base_path,
                       std::string* error);

// The same for a description file; CSV paths in it are relative to the file's directory.
bool vqbuild_from_file(const std::string& description_path, const std::string& base_path,
                       std::string* error);

#endif  // VESPRA_TOOLS_VQBUILD_VQBUILD_H
