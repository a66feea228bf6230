// tests/vqbuild/vqbuild_progress_test.cpp: the program shows how far a CSV import is on standard
// error when that is a terminal, and nothing when it is a pipe; the database is the same byte for
// byte either way, and an error after a drawn line starts on a clean line.
// GCC 12 warns, in the sanitizer build, that std::regex's compiler copies a std::function that
// may be uninitialized (-Wmaybe-uninitialized inside <regex>, a known false positive of that
// compiler); silenced for this file, before any header brings <functional> in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

#include "tests/support/console_child.h"
#include "tests/vqbuild/vqbuild_support.h"

namespace {

const std::string kProgram = VESPRA_BUILD_DIR "/tools/vqbuild/vqbuild";

void write_import(const ScratchDir& dir, const std::string& csv) {
  std::ofstream(dir.file("rows.csv"), std::ios::binary) << csv;
  std::ofstream(dir.file("big.vqd"), std::ios::binary)
      << "database BIG\ntable T\n  column ID integer index\n  column NAME text 12\n"
         "  import rows.csv\nend\n";
}

TEST(VqbuildProgressTest, ImportShowsProgressOnATerminalOnly) {
  ScratchDir dir;
  std::string csv;
  for (int i = 0; i < 20000; ++i) csv += std::to_string(i) + ",name " + std::to_string(i % 97) + "\n";
  write_import(dir, csv);
  WatchedResult piped =
      run_program_watching_stderr(false, kProgram, {"big.vqd", dir.file("PIPED")}, dir.file(""));
  WatchedResult shown =
      run_program_watching_stderr(true, kProgram, {"big.vqd", dir.file("SHOWN")}, dir.file(""));
  ASSERT_EQ(piped.code, 0) << piped.err;
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, "");
  EXPECT_EQ(shown.out, "");
  for (int k = 1; k <= 3; ++k) {
    const std::string name = std::to_string(k) + ".vqf";
    EXPECT_EQ(read_bytes(dir.file("SHOWN" + name)), read_bytes(dir.file("PIPED" + name))) << name;
  }
  std::string rest;
  std::vector<std::string> draws = progress_draws(shown.err, &rest);
  EXPECT_EQ(rest, "");
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws.front(), "vqbuild: importing rows.csv: 0% read, 0 rows");
  EXPECT_EQ(draws.back(), "");  // cleared once the import is done
  const std::regex drawn(R"(vqbuild: importing rows\.csv: (\d+)% read, [0-9,]+ rows)");
  for (size_t i = 0; i + 1 < draws.size(); ++i) EXPECT_TRUE(std::regex_match(draws[i], drawn)) << draws[i];
}

TEST(VqbuildProgressTest, AnErrorAfterTheLineStartsClean) {
  ScratchDir dir;
  write_import(dir, "1,a\n2,b\nx,c\n");
  WatchedResult shown = run_program_watching_stderr(true, kProgram, {"big.vqd", dir.file("B")}, dir.file(""));
  EXPECT_EQ(shown.code, 1);
  std::string rest;
  std::vector<std::string> draws = progress_draws(shown.err, &rest);
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws.back(), "");
  EXPECT_EQ(shown.err.substr(shown.err.find("\r\x1b[K") + 4, 20), "big.vqd: line 5: row");
  EXPECT_NE(rest.find("rows.csv line 3: value 1 (ID): x is not an INTEGER"), std::string::npos) << rest;
}

}  // namespace
