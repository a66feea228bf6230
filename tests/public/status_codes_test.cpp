// tests/public/status_codes_test.cpp: the header's list of "the codes the library sets" is the
// list of codes the library's sources name: every listed code is used somewhere in dblib/, and
// none of the reserved codes named apart (such as 20, which memory exhaustion never sets because it
// ends the program) is used, so the header promises no code that is never set.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::string text_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name kStatusXxx in the text.
std::set<std::string> status_names(const std::string& text) {
  std::set<std::string> names;
  const std::string prefix = "kStatus";
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    size_t end = at + prefix.size();
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at + prefix.size()) names.insert(text.substr(at, end - at));
  }
  return names;
}

TEST(StatusCodes, TheHeaderListsTheCodesTheLibrarySets) {
  const std::filesystem::path dblib = std::filesystem::path(VESPRA_SOURCE_DIR) / "dblib";
  const std::string header = text_of(dblib / "dblib.h");
  // The list of codes set: the enum that follows its comment, up to its end.
  const size_t start = header.find("These are the codes the library sets");
  ASSERT_NE(start, std::string::npos);
  const size_t open = header.find("enum {", start), close = header.find("};", open);
  ASSERT_NE(close, std::string::npos);
  const std::set<std::string> listed = status_names(header.substr(open, close - open));
  const std::set<std::string> reserved = status_names(header.substr(close));
  ASSERT_GT(listed.size(), 50u);

  std::set<std::string> used;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dblib)) {
    const std::string ext = entry.path().extension().string();
    if (entry.path().filename() == "dblib.h" || (ext != ".cpp" && ext != ".h")) continue;
    for (const std::string& name : status_names(text_of(entry.path()))) used.insert(name);
  }
  for (const std::string& name : listed) EXPECT_EQ(used.count(name), 1u) << name << " is listed but never set";
  for (const std::string& name : used) EXPECT_EQ(reserved.count(name), 0u) << name << " is set, though named as never set";
}

}  // namespace
