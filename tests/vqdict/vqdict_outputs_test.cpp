// tests/vqdict/vqdict_outputs_test.cpp: where vqdict writes. No command writes over a file of a
// database it reads, however that file is named; a standard output that cannot take the document
// and a file that cannot be made are reported with the file's name and the reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/vqdict/vqdict_fixture.h"

namespace {

namespace fs = std::filesystem;
using OutputsTest = VqdictTest;

TEST_F(OutputsTest, NoCommandWritesOverTheDatabaseItReads) {
  build_sample();
  build_sample("COPY");
  fs::create_symlink("SHOP1.vqf", dir_ + "/link.json");
  std::vector<std::vector<uint8_t>> files;
  for (int digit = 1; digit <= 3; ++digit) files.push_back(read_bytes(file("SHOP", digit)));
  struct Case { std::vector<std::string> words; std::string message; };
  const std::string kRead = "one of the files being read\n";
  const Case cases[] = {
      {{"json", "SHOP", "BOSS", "--output", "SHOP1.vqf"}, "will not write over SHOP1.vqf: it is " + kRead},
      {{"json", "SHOP", "BOSS", "--output", "./SHOP2.vqf"}, "will not write over ./SHOP2.vqf: it is SHOP2.vqf, " + kRead},
      {{"json", "SHOP", "BOSS", "-o", "shop3.VQF"}, "will not write over shop3.VQF: it is SHOP3.vqf, " + kRead},
      {{"json", "SHOP", "BOSS", "-o", "link.json"}, "will not write over link.json: it is SHOP1.vqf, " + kRead},
      {{"diff", "COPY", "SHOP", "--user", "BOSS", "-o", dir_ + "/SHOP1.vqf"},
       "will not write over " + dir_ + "/SHOP1.vqf: it is SHOP1.vqf, " + kRead},
      {{"diagram", "SHOP", "--user", "BOSS", "-o", "SHOP3.vqf"}, "will not write over SHOP3.vqf: it is " + kRead},
      {{"export", "SHOP", "--sqlite", "SHOP2.vqf", "BOSS"}, "will not write over SHOP2.vqf: it is " + kRead},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    SCOPED_TRACE(shown);
    VqdictResult r = run_program(c.words);
    EXPECT_EQ(r.code, kVqdictUsage);
    EXPECT_EQ(r.errors, "vqdict: " + c.message);
    for (int digit = 1; digit <= 3; ++digit) EXPECT_EQ(read_bytes(file("SHOP", digit)), files[digit - 1]) << digit;
  }
  // The other database's files are no input of a run that reads only one.
  EXPECT_EQ(run_program({"json", "SHOP", "BOSS", "-o", "COPY1.vqf"}).code, kVqdictOk);
}

TEST_F(OutputsTest, FailuresNameTheFileAndTheReason) {
  build_sample();
  std::string command = "cd '" + dir_ + "' && '" VESPRA_BUILD_DIR "/tools/vqdict/vqdict' json SHOP BOSS" +
                        " >/dev/full 2>'" + dir_ + "/stderr.txt'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kVqdictOutput);
  EXPECT_EQ(text_of(read_bytes(dir_ + "/stderr.txt")),
            "vqdict: cannot write to standard output: No space left on device\n");

  struct Case { std::vector<std::string> words; std::string errors; };
  std::ofstream(dir_ + "/plain") << "x";
  const Case cases[] = {
      {{"json", "SHOP", "BOSS", "-o", "no/such/dir/x.json"},
       "vqdict: cannot create no/such/dir/x.json: No such file or directory\n"},
      {{"export", "SHOP", "--sqlite", "/nonexist/x.sqlite", "BOSS"},
       "vqdict: cannot create /nonexist/x.sqlite: No such file or directory\n"},
      {{"export", "SHOP", "--csv", "no/such/dir", "BOSS"},
       "vqdict: cannot make the directory no/such/dir: No such file or directory\n"},
      {{"export", "SHOP", "--csv", "plain", "BOSS"},
       "vqdict: cannot make the directory plain: a file of that name is there\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words.back());
    VqdictResult r = run_program(c.words);
    EXPECT_EQ(r.code, kVqdictOutput);
    EXPECT_EQ(r.errors, c.errors);
  }
}

}  // namespace
