// tools/vqbuild/input_file.h: opening the files a build reads (the description, CSV imports).
// Only a regular file is read: a directory opens like a file on some systems and reads as
// nothing, which would build an empty database or import no rows. A failure gives the system's
// reason ("No such file or directory", "Is a directory").
#ifndef VESPRA_TOOLS_VQBUILD_INPUT_FILE_H
#define VESPRA_TOOLS_VQBUILD_INPUT_FILE_H

#include <cstdio>
#include <string>

// Opens path for reading; null with the reason in *why when it is no regular file or cannot be
// opened.
FILE* open_regular_file(const std::string& path, std::string* why);

// Reads the whole file at path into *text; false with the reason in *why.
bool read_regular_file(const std::string& path, std::string* text, std::string* why);

#endif  // VESPRA_TOOLS_VQBUILD_INPUT_FILE_H
