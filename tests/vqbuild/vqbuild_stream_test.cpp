// tests/vqbuild/vqbuild_stream_test.cpp: rows streamed to File 2 and index keys sorted in runs
// merged from temporary files give the bytes of the build in memory, whatever the run size
// (runs of a few keys make hundreds of runs, merged in rounds); no temporary file stays. The
// order the runs are sorted by is compare_keys()'s order for every type.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "dblib/storage/index/index_key.h"
#include "tests/vqbuild/vqbuild_support.h"
#include "tools/vqbuild/index_keys.h"
#include "tools/vqbuild/vqbuild.h"

namespace {

// Rows whose keys repeat, differ only in case, are null or NaN, -0 beside 0, live and deleted.
std::string csv_rows(int count, int seed, bool notes) {
  std::mt19937 random(static_cast<unsigned>(seed));
  const char* const names[] = {"smith", "Smith", "SMITH", "jones", "", "brown", "STONE", "STENO"};
  const char* const amounts[] = {"0", "-0", "1.5", "-2.25", "", "hex:0000C07F", "hex:0100807F", "3e10"};
  std::string csv;
  for (int i = 0; i < count; ++i) {
    csv += std::to_string(random() % 1000) + "," + (random() % 9 == 0 ? "" : std::to_string(random() % 37)) + "," +
           names[random() % 8] + "," + amounts[random() % 8];
    if (notes) csv += std::string(",") + (random() % 5 == 0 ? "\"\"" : "\"note " + std::to_string(random() % 11) + "\"");
    csv += "\n";
  }
  return csv;
}

struct Variant {
  const char* name;
  size_t run_entries;
  bool in_memory;
};
const Variant kVariants[] = {{"streamed", 0, false}, {"streamed, runs of 7 keys", 7, false},
                             {"in memory", 0, true}, {"in memory, runs of 5 keys", 5, true}};

void expect_same_builds(const std::string& description, const ScratchDir& dir) {
  write_text(dir.file("t.vqd"), description);
  std::vector<std::vector<uint8_t>> reference;
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    BuildOptions options;
    options.index_run_entries = v.run_entries;
    options.rows_in_memory = v.in_memory;
    std::string error;
    ASSERT_TRUE(vqbuild_from_file(dir.file("t.vqd"), dir.file("DB"), &error, options)) << error;
    const bool kind2 = description.find("kind 2") != std::string::npos;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) files.insert(entry.path().filename().string());
    const std::string ext = kind2 ? ".vqs" : ".vqf";
    EXPECT_EQ(files, (std::set<std::string>{"t.vqd", "a.csv", "d.csv", "DB1" + ext, "DB2" + ext, "DB3" + ext}));
    for (int k = 1; k <= 3; ++k) {
      std::vector<uint8_t> bytes = read_bytes(dir.file("DB" + std::to_string(k) + ext));
      if (reference.size() < 3) reference.push_back(bytes);
      else EXPECT_EQ(bytes, reference[k - 1]) << "file " << k;
    }
  }
}

TEST(VqbuildStream, StreamedAndMergedRunsGiveTheBytesOfTheBuildInMemory) {
  ScratchDir dir;
  write_text(dir.file("a.csv"), csv_rows(2500, 1, true));
  write_text(dir.file("d.csv"), csv_rows(400, 2, true));
  expect_same_builds(R"(database S kind 1
table FIRST
  column N integer index
  row 5
end
table T
  column ID integer index
  column CODE integer index 5
  column NAME text 6 index
  column AMT real index
  column REMARK note index
  import a.csv
  row 17 | | Smith | -0 | "a row line between the imports"
  import d.csv deleted
end
table U
  column K integer index
  row 1
  deleted 1
end
computed T AMT = .CODE * 2
)",
                     dir);
}

TEST(VqbuildStream, Kind2RowBlocksAndIndexesToo) {
  ScratchDir dir;
  write_text(dir.file("a.csv"), csv_rows(2500, 3, false));
  write_text(dir.file("d.csv"), csv_rows(300, 4, false));
  expect_same_builds(R"(database S kind 2
table T
  column ID integer index
  column CODE integer index
  column NAME text 6 index
  column AMT real index
  import a.csv
  import d.csv deleted
end
table U
  column K integer index
  row 2
end
)",
                     dir);
}

TEST(VqbuildStream, SortOrderIsTheOrderOfCompareKeys) {
  std::vector<uint32_t> keys = {0,          1,          0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x7F800000,
                                0xFF800000, 0x7F800001, 0x7FC00000, 0xFFC00000, 0xFF800001, 0x3F800000,
                                0xBF800000, 0x00000001, 0x80000001, 0x6C6C754E, 0x7FFFFFFE, 0x00800000};
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) keys.push_back(static_cast<uint32_t>(random()));
  for (int type = 1; type <= 8; ++type) {
    SCOPED_TRACE(type);
    for (uint32_t a : keys)
      for (uint32_t b : keys) {
        const int by_keys = dblib::compare_keys(a, b, type);
        const uint64_t x = sort_order(a, type), y = sort_order(b, type);
        ASSERT_EQ(by_keys, x < y ? -1 : (x > y ? 1 : 0)) << std::hex << a << " " << b;
      }
  }
}

}  // namespace
