// fuzz/program_seeds.h: the starting corpus of the programs' fuzz targets (dictdoc_fuzz,
// namelist_fuzz, srclist_fuzz, dirlist_fuzz), written by fuzz_seeds.
#ifndef VESPRA_FUZZ_PROGRAM_SEEDS_H
#define VESPRA_FUZZ_PROGRAM_SEEDS_H

#include <string>

// Makes root/<target>/ for each of the four targets and writes their seeds there. False when a
// database cannot be built or a file cannot be written.
bool program_seeds(const std::string& root);

#endif  // VESPRA_FUZZ_PROGRAM_SEEDS_H
