// common/input_files.h: the files a run reads, so that none of its outputs is written over one.
// A tool names its inputs (a database's three files, a listing it reads) and asks before it
// creates an output whether the output names one of them. Files are compared by identity (the
// device and inode that plat_same_file() compares), not by name: another spelling, a relative
// path, a link or a name found case-blind of an input counts as that input.
// Guarantees:
//   1. A name that does not exist yet is no input; neither is an input that does not exist.
//   2. The answer names the input as the tool named it.
#ifndef VESPRA_COMMON_INPUT_FILES_H
#define VESPRA_COMMON_INPUT_FILES_H

#include <string>
#include <vector>

struct InputFiles {
  std::vector<std::string> names;
};

void add_input(InputFiles* inputs, const std::string& name);

// The input that `output` is, or "" when it is none of them.
std::string input_named_by(const InputFiles& inputs, const std::string& output);

// True when `output` may be written: it is none of the inputs. Otherwise false, with *why
// ("will not write over SHOP1.vqf: it is one of the files being read").
bool output_spares_inputs(const InputFiles& inputs, const std::string& output, std::string* why);

#endif  // VESPRA_COMMON_INPUT_FILES_H
