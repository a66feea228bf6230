// tests/storage/corrupt_inputs_test.cpp: damaged databases found by fuzzing, each reduced to the
// one fault that mattered; every one must end in a status, quickly, never in a crash or a hang.
#include <gtest/gtest.h>

#include "dblib/dblib.h"
#include "dblib/base/frame.h"
#include "tests/storage/storage_dir.h"

using namespace dblib;

namespace {

class CorruptInputs : public StorageDirTest {};

// A row chain that loops back on itself, in a File 1 whose header claims a File 2 of 369 million
// bytes while the file holds a few dozen: the walk must give up after about as many rows as the
// real file can hold, not after 37 million.
TEST_F(CorruptInputs, LoopingChainIsBoundedByTheRealFile2) {
  build(R"(
database LOOP kind 1
table T
  column K integer
  row 1
  row 2
  row 3
end
fault next T 3 row 1
fault poke 1 42 00000016
)", "LOOP");
  DbHandle* db = Vqopendb(base("LOOP").c_str(), 1);
  ASSERT_NE(db, nullptr) << status();
  ASSERT_EQ(db->file2_end, 0x16000000);
  TableCursor* cur = Vqopentable(db, "T");
  ASSERT_NE(cur, nullptr);
  int rows = 0;
  while (Vqnextrow(cur) != nullptr && rows < 10000) ++rows;
  EXPECT_LT(rows, 100);
  EXPECT_EQ(status(), kStatusReadError);
  Vqclosetable(cur);
}

}  // namespace
