// tests/storage/dblib_layers_test.cpp: the library's layers, read off the #include lines of every
// file under dblib/ (and of the builder, which writes what the library reads).
// dblib/base/ includes only itself; dblib/storage/ only itself and base; dblib/query/ itself,
// storage and base; every layer also the public header (dblib.h and its part rules_layout.h) and
// platform/platform.h. Inside storage
// every file lies in a subfolder, and a subfolder includes only itself and the lower subfolders of
// the table below, so no two subfolders include each other, directly or through others. Each
// subfolder's main header opens with what the subfolder owns and guarantees. tools/vqbuild
// includes from storage only the format headers, which its writer and the library's reader share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The storage subfolders from the bottom up, each with its main header and the subfolders below
// it that it may include.
struct Subfolder {
  const char* name;
  const char* main_header;
  std::vector<std::string> lower;
};
const std::vector<Subfolder> kSubfolders = {
    {"files", "db_files.h", {}},
    {"file1", "file1.h", {"files"}},
    {"pages", "page_cache.h", {"files", "file1"}},
    {"index", "index_search.h", {"files", "file1", "pages"}},
    {"dictionary", "dictionary.h", {"files", "file1", "pages", "index"}},
    {"rows", "row_walk.h", {"files", "file1", "pages", "index", "dictionary"}},
    {"access", "access.h", {"files", "file1", "pages", "index", "dictionary", "rows"}},
    {"rules", "rules.h", {"files", "file1", "pages", "index", "dictionary", "rows", "access"}},
    {"open", "open_db.h",
     {"files", "file1", "pages", "index", "dictionary", "rows", "access", "rules"}},
};

// The storage headers the builder may include: the file formats.
const std::set<std::string> kFormatHeaders = {
    "dblib/storage/file1/file1_format.h", "dblib/storage/file1/scramble.h",
    "dblib/storage/index/index_key.h"};

const fs::path kSource = VESPRA_SOURCE_DIR;

struct SourceFile {
  std::string path;                   // from the source root, "dblib/storage/rows/cursors.h"
  std::vector<std::string> includes;  // the quoted includes, in order
};

std::vector<SourceFile> read_sources(const std::string& folder) {
  std::vector<SourceFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / folder)) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    SourceFile file{fs::relative(entry.path(), kSource).generic_string(), {}};
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string directive = "#include \"";
      size_t at = line.find_first_not_of(' ');
      if (at == std::string::npos || line.compare(at, directive.size(), directive) != 0) continue;
      size_t start = at + directive.size();
      size_t end = line.find('"', start);
      if (end != std::string::npos) file.includes.push_back(line.substr(start, end - start));
    }
    files.push_back(file);
  }
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

// "dblib/storage/rows/cursors.h" -> "rows"; "" for a path outside the storage subfolders.
std::string subfolder_of(const std::string& path) {
  const std::string prefix = "dblib/storage/";
  if (path.compare(0, prefix.size(), prefix) != 0) return "";
  size_t slash = path.find('/', prefix.size());
  return slash == std::string::npos ? "" : path.substr(prefix.size(), slash - prefix.size());
}

// "dblib/query/x.h" -> "query"; "dblib/dblib.h" and the public header's own parts -> "public";
// "platform/platform.h" -> "platform".
std::string layer_of(const std::string& path) {
  if (path == "dblib/dblib.h" || path == "dblib/rules_layout.h" || path == "rules_layout.h")
    return "public";
  if (path == "platform/platform.h") return "platform";
  for (const char* layer : {"base", "storage", "query"})
    if (path.rfind(std::string("dblib/") + layer + "/", 0) == 0) return layer;
  return "other";
}

const Subfolder* find_subfolder(const std::string& name) {
  for (const Subfolder& s : kSubfolders)
    if (name == s.name) return &s;
  return nullptr;
}

TEST(DblibLayers, EachLayerIncludesOnlyItselfTheLayersBelowThePublicHeaderAndPlatform) {
  const std::map<std::string, std::set<std::string>> allowed = {
      {"base", {"base", "public", "platform"}},
      {"storage", {"storage", "base", "public", "platform"}},
      {"query", {"query", "storage", "base", "public", "platform"}},
  };
  std::vector<SourceFile> files = read_sources("dblib");
  ASSERT_GT(files.size(), 100u);
  for (const SourceFile& file : files) {
    std::string layer = layer_of(file.path);
    if (layer == "public") {   // includes only its own parts
      for (const std::string& inc : file.includes)
        EXPECT_EQ(layer_of(inc), "public") << file.path << " includes " << inc;
      continue;
    }
    ASSERT_TRUE(allowed.count(layer)) << file.path << " lies outside the three layers";
    for (const std::string& inc : file.includes)
      EXPECT_TRUE(allowed.at(layer).count(layer_of(inc))) << file.path << " includes " << inc;
  }
}

TEST(DblibLayers, StorageSubfoldersIncludeOnlyThemselvesAndTheSubfoldersBelow) {
  std::vector<SourceFile> files = read_sources("dblib/storage");
  std::set<std::string> seen;
  for (const SourceFile& file : files) {
    std::string own = subfolder_of(file.path);
    ASSERT_FALSE(own.empty()) << file.path << " lies in no subfolder of dblib/storage/";
    const Subfolder* folder = find_subfolder(own);
    ASSERT_NE(folder, nullptr) << "dblib/storage/" << own << "/ is not in the table of subfolders";
    seen.insert(own);
    for (const std::string& inc : file.includes) {
      if (layer_of(inc) != "storage") continue;
      std::string theirs = subfolder_of(inc);
      bool lower = std::find(folder->lower.begin(), folder->lower.end(), theirs) != folder->lower.end();
      EXPECT_TRUE(theirs == own || lower) << file.path << " includes " << inc;
      EXPECT_TRUE(fs::exists(kSource / inc)) << file.path << " includes the missing " << inc;
    }
  }
  for (const Subfolder& s : kSubfolders) EXPECT_TRUE(seen.count(s.name)) << s.name << " is empty";
}

// The table itself holds no cycle: every subfolder's lower ones come before it.
TEST(DblibLayers, TheSubfolderTableRunsFromTheBottomUp) {
  std::set<std::string> below;
  for (const Subfolder& s : kSubfolders) {
    for (const std::string& lower : s.lower)
      EXPECT_TRUE(below.count(lower)) << s.name << " names " << lower << ", which is not below it";
    below.insert(s.name);
  }
}

// Every subfolder's main header opens with a comment naming itself, then what it owns and what it
// guarantees.
TEST(DblibLayers, EachSubfolderMainHeaderSaysWhatItOwnsAndGuarantees) {
  for (const Subfolder& s : kSubfolders) {
    std::string path = std::string("dblib/storage/") + s.name + "/" + s.main_header;
    SCOPED_TRACE(path);
    std::ifstream in(kSource / path);
    ASSERT_TRUE(in.good());
    std::string first, comment, line;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("// " + path + ":", 0), 0u);
    comment = first;
    while (std::getline(in, line) && line.rfind("//", 0) == 0) comment += "\n" + line;
    EXPECT_NE(comment.find("Owns:"), std::string::npos);
    EXPECT_NE(comment.find("Guarantees:"), std::string::npos);
  }
}

TEST(DblibLayers, TheBuilderIncludesOnlyTheFormatHeadersOfStorage) {
  for (const SourceFile& file : read_sources("tools/vqbuild")) {
    for (const std::string& inc : file.includes) {
      if (layer_of(inc) == "storage") {
        EXPECT_TRUE(kFormatHeaders.count(inc)) << file.path << " includes " << inc;
      }
      EXPECT_NE(layer_of(inc), "query") << file.path << " includes " << inc;
    }
  }
}

}  // namespace
