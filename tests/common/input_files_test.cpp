// tests/common/input_files_test.cpp: an output is one of the run's inputs when it is the same
// file, however it is named (another spelling, a relative path, a link, a name found case-blind),
// and never when it does not exist yet.
#include "common/input_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir_test.h"

namespace {

using InputFilesTest = TempDirTest;
namespace fs = std::filesystem;

TEST_F(InputFilesTest, AnOutputIsAnInputByIdentityNotByName) {
  const std::string input = write_file("SHOP1.vqf", "database");
  write_file("other.json", "{}");
  fs::create_symlink(input, path("link.json"));
  fs::create_hard_link(input, path("hard.json"));
  InputFiles inputs;
  add_input(&inputs, input);
  add_input(&inputs, path("SHOP3.vqf"));  // an input that is not there
  struct Case { std::string output; bool is_input; };
  const Case cases[] = {{input, true},
                        {dir_ + "/./SHOP1.vqf", true},
                        {path("shop1.VQF"), true},  // found as an open finds it, case-blind
                        {path("link.json"), true},
                        {path("hard.json"), true},
                        {path("other.json"), false},
                        {path("new.json"), false},
                        {path("SHOP3.vqf"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(input_named_by(inputs, c.output), c.is_input ? input : "");
    std::string why;
    EXPECT_EQ(output_spares_inputs(inputs, c.output, &why), !c.is_input);
    if (c.is_input) {
      EXPECT_EQ(why, "will not write over " + c.output + ": it is " + (c.output == input ? "" : input + ", ") +
                         "one of the files being read");
    }
  }
}

}  // namespace
