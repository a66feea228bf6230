// tests/vqbuild/vqbuild_manual_test.cpp: the description format is the manual page vqbuild(5):
// it shows without warnings, names every statement, setting and fault the parser takes, is
// installed into section 5, and vqbuild --help and vqbuild(1) point to it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/vqbuild/vqbuild_support.h"

namespace {

const std::string kSource = VESPRA_SOURCE_DIR "/tools/vqbuild/";

std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string text_of(const std::string& path) {
  std::vector<uint8_t> bytes = read_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(VqbuildManual, TheFormatPageCoversTheParsersStatements) {
  if (output_of("command -v man").empty()) GTEST_SKIP() << "man is not installed (scripts/install-deps.sh)";
  const std::string page = kSource + "vqbuild.5";
  EXPECT_EQ(output_of("MANWIDTH=80 man --warnings -P cat -l '" + page + "' 2>&1 >/dev/null"), "");
  const std::string shown = output_of("MANWIDTH=200 man -P cat -l '" + page + "' 2>/dev/null");
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXAMPLES", "SEE ALSO"})
    EXPECT_NE(shown.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  for (const char* word :
       {"database", "kind", "owner", "set ", "settings absent", "extension tables", "extension columns",
        "row_layout", "rules_table", "table ", "read_password", "modify_password", "column ", "row ", "deleted",
        "placement", "row_count", "import", "header", "view ", "where", "computed", "rule ", "when", "also",
        "form ", "continued", "data ", "report ", "password_table", "grant", "case_sensitive", "option_flags",
        "compare_tolerance", "special_chars", "null_text", "date_format", "date_positions", "time_format",
        "time_positions", "currency_symbol", "currency_words", "stored_option", "fault signature",
        "fault truncate", "fault section", "fault first_row", "fault next", "fault note", "fault index_loop",
        "fault poke", "YYYY-MM-DD", "HH:MM:SS"})
    EXPECT_NE(shown.find(word), std::string::npos) << word;
}

TEST(VqbuildManual, HelpAndTheCommandPagePointToIt) {
  EXPECT_NE(output_of("'" VESPRA_BUILD_DIR "/tools/vqbuild/vqbuild' --help").find("vqbuild(5)"), std::string::npos);
  const std::string command_page = text_of(kSource + "vqbuild.1");
  EXPECT_NE(command_page.find(".BR vqbuild (5)"), std::string::npos);
}

TEST(VqbuildManual, ItIsInstalledIntoSectionFive) {
  ScratchDir dir;
  const std::string root = dir.file("root");
  ASSERT_EQ(std::system(("DESTDIR='" + root + "' cmake --install '" VESPRA_BUILD_DIR "' --prefix /opt/v >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(text_of(root + "/opt/v/share/man/man5/vqbuild.5"), text_of(kSource + "vqbuild.5"));
  EXPECT_TRUE(std::filesystem::exists(root + "/opt/v/share/man/man1/vqbuild.1"));
}

}  // namespace
