// tests/layout/include_rules_test.cpp: the include rules of the source tree, read from the
// #include "..." lines of every source file (headers, sources and the grammar):
//   - a program folder (dictdoc/, appxref/, namelist/, srclist/, dirlist/) or a tool folder
//     (tools/*/) includes only itself, dblib/dblib.h, dictionary/, analysis/, common/ and
//     platform/platform.h, so no program or tool includes another's folder; tools/vqbuild, which
//     writes database files, may also include the library's format headers: the storage layer's
//     (dblib/storage/) and the value layer's stored forms of values (byte order, null pattern,
//     calendar, dates, number text, text to value; each says so in its opening comment), so
//     that the builder writes exactly what the reader reads;
//   - dictionary/ includes only itself, dblib/dblib.h, common/ and platform/platform.h;
//   - analysis/ includes only itself, common/ and platform/platform.h;
//   - common/ includes only itself and platform/platform.h.
// System headers (#include <...>) are not looked at. A violation is reported with the file and
// the header it includes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
  std::string folder;                // "appxref/", "tools/vqlint/", ...
  std::vector<std::string> allowed;  // folders ("x/") and single headers ("x/y.h")
};

// The value layer's format headers: the stored forms of values that the database builder must
// share with the reader.
const std::vector<std::string> kValueFormatHeaders = {
    "dblib/base/byte_order.h", "dblib/base/null_value.h",  "dblib/base/calendar.h",
    "dblib/base/dates.h",      "dblib/base/number_text.h", "dblib/base/text_to_value.h"};

const std::vector<std::string> kProgramFolders = {"dictdoc/", "appxref/", "namelist/", "srclist/",
                                                  "dirlist/"};
const std::vector<std::string> kProgramMay = {"dblib/dblib.h", "dictionary/", "analysis/",
                                              "common/", "platform/platform.h"};

std::vector<Rule> rules(const fs::path& root) {
  std::vector<Rule> out;
  auto program_rule = [](const std::string& folder) {
    Rule rule{folder, kProgramMay};
    rule.allowed.push_back(folder);
    return rule;
  };
  for (const std::string& folder : kProgramFolders) out.push_back(program_rule(folder));
  for (const auto& entry : fs::directory_iterator(root / "tools")) {
    if (!entry.is_directory()) continue;
    Rule rule = program_rule("tools/" + entry.path().filename().string() + "/");
    if (rule.folder == "tools/vqbuild/") {
      rule.allowed.push_back("dblib/storage/");
      rule.allowed.insert(rule.allowed.end(), kValueFormatHeaders.begin(), kValueFormatHeaders.end());
    }
    out.push_back(rule);
  }
  out.push_back({"dictionary/", {"dictionary/", "dblib/dblib.h", "common/", "platform/platform.h"}});
  out.push_back({"analysis/", {"analysis/", "common/", "platform/platform.h"}});
  out.push_back({"common/", {"common/", "platform/platform.h"}});
  return out;
}

bool is_source(const fs::path& path) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".c", ".cc", ".cpp", ".y"};
  return kExtensions.count(path.extension().string()) != 0;
}

// The headers named by the file's #include "..." lines.
std::vector<std::string> quoted_includes(const fs::path& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    size_t open = line.find('"', at + 7);
    if (open == std::string::npos) continue;
    size_t close = line.find('"', open + 1);
    if (close == std::string::npos) continue;
    out.push_back(line.substr(open + 1, close - open - 1));
  }
  return out;
}

bool allowed_by(const Rule& rule, const std::string& header) {
  for (const std::string& a : rule.allowed) {
    if (a.back() == '/' ? header.compare(0, a.size(), a) == 0 : header == a) return true;
  }
  return false;
}

// Every "file: header" of a folder that its rule does not allow.
std::vector<std::string> violations(const fs::path& root, const Rule& rule) {
  std::vector<std::string> out;
  const fs::path folder = root / rule.folder;
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || !is_source(entry.path())) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    for (const std::string& header : quoted_includes(entry.path()))
      if (!allowed_by(rule, header)) out.push_back(file + ": " + header);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(IncludeRules, EveryFolderIncludesOnlyWhatItMay) {
  const fs::path root = VESPRA_SOURCE_DIR;
  std::vector<Rule> all = rules(root);
  ASSERT_GE(all.size(), kProgramFolders.size() + 5);  // the programs, the tools, the models
  for (const Rule& rule : all) {
    SCOPED_TRACE(rule.folder);
    std::vector<std::string> wrong = violations(root, rule);
    std::string listed;
    for (const std::string& w : wrong) listed += "\n  " + w;
    EXPECT_TRUE(wrong.empty()) << rule.folder << " includes what it may not:" << listed;
  }
}

// Each of the value layer's headers that the builder may include says in its opening comment
// that it is a format header, so that whoever changes it knows the builder writes with it.
TEST(IncludeRules, TheBuildersValueHeadersSayTheyAreFormatHeaders) {
  for (const std::string& header : kValueFormatHeaders) {
    SCOPED_TRACE(header);
    std::ifstream in(fs::path(VESPRA_SOURCE_DIR) / header);
    ASSERT_TRUE(in.good());
    std::string opening, line;
    while (std::getline(in, line) && line.rfind("//", 0) == 0) opening += line + "\n";
    EXPECT_NE(opening.find("A format header"), std::string::npos) << opening;
  }
}

// The reader of the #include lines, on a file made for it.
TEST(IncludeRules, QuotedIncludesAreReadAsTheCompilerReadsThem) {
  const fs::path file = fs::temp_directory_path() /
                        ("vespra_include_rules_" + std::to_string(getpid()) + ".h");
  std::ofstream(file) << "#include \"a/b.h\"\n"
                         "  #  include \"c/d.h\"  // a comment\n"
                         "#include <vector>\n"
                         "// #include \"commented.h\" is no include\n"
                         "#define X \"y.h\"\n";
  EXPECT_EQ(quoted_includes(file), (std::vector<std::string>{"a/b.h", "c/d.h"}));
  fs::remove(file);
  Rule rule{"tools/x/", {"tools/x/", "common/", "dblib/dblib.h"}};
  EXPECT_TRUE(allowed_by(rule, "common/run_frame.h"));
  EXPECT_TRUE(allowed_by(rule, "dblib/dblib.h"));
  EXPECT_FALSE(allowed_by(rule, "dblib/dblib_internal.h"));
  EXPECT_FALSE(allowed_by(rule, "tools/xy/a.h"));
  EXPECT_FALSE(allowed_by(rule, "commonx/a.h"));
}

}  // namespace
