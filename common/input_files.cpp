// common/input_files.cpp: whether an output would be written over a file the run reads.
#include "common/input_files.h"

#include "platform/platform.h"

void add_input(InputFiles* inputs, const std::string& name) { inputs->names.push_back(name); }

std::string input_named_by(const InputFiles& inputs, const std::string& output) {
  for (const std::string& input : inputs.names)
    if (plat_same_file(output.c_str(), input.c_str())) return input;
  return "";
}

bool output_spares_inputs(const InputFiles& inputs, const std::string& output, std::string* why) {
  const std::string input = input_named_by(inputs, output);
  if (input.empty()) return true;
  *why = "will not write over " + output + ": it is " + (input == output ? "" : input + ", ") +
         "one of the files being read";
  return false;
}
