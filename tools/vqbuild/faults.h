// tools/vqbuild/faults.h: corruptions made on request, for the tests of bad input.
// Each fault changes one thing. apply_layout_faults() runs after the rows are placed and before
// the indexes and File 1 are written (a table's first-row address, an index root that points to
// itself); apply_byte_faults() runs on the finished images, in the order the faults were written.
// Every fault that names something that does not exist is an error on its line.
#ifndef VESPRA_TOOLS_VQBUILD_FAULTS_H
#define VESPRA_TOOLS_VQBUILD_FAULTS_H

#include "tools/vqbuild/file_images.h"
#include "tools/vqbuild/model.h"

void apply_layout_faults(DatabaseSpec* db);
void apply_byte_faults(const DatabaseSpec& db, FileImages* images);

#endif  // VESPRA_TOOLS_VQBUILD_FAULTS_H
