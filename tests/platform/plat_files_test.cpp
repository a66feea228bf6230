// tests/platform/plat_files_test.cpp: handles, exact reads and writes, create and delete.
#include <sys/stat.h>

#include "platform/call_counts.h"
#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

using FilesTest = PlatDirTest;

// The text mixes CR LF, byte 26 and a NUL, so any text-mode translation or C-string handling on
// the way to disk or back would change a length or a byte checked here.
TEST_F(FilesTest, CreateWriteSeekReadRoundTrip) {
  std::string name = path("OUT.TXT");
  int h = plat_create(name.c_str());
  ASSERT_GE(h, 0);
  // The length is passed by hand because the NUL would end a C string early: 4 letters, CR, LF,
  // byte 26, NUL and 4 letters make 12.
  EXPECT_EQ(plat_write(h, "line\r\n\x1a\0tail", 12), 12) << "untranslated, NUL and ^Z included";
  EXPECT_EQ(plat_handle_size(h), 12);
  EXPECT_EQ(plat_seek(h, 4), 4);
  char buf[16] = {};
  // From position 4 of 12 bytes only 8 remain of the 16 asked for; the next read, already at the
  // end, gives 0 and not -1.
  EXPECT_EQ(plat_read(h, buf, 16), 8) << "a read at the end returns what there is";
  EXPECT_EQ(std::string(buf, 8), std::string("\r\n\x1a\0tail", 8));
  EXPECT_EQ(plat_read(h, buf, 16), 0);
  EXPECT_EQ(plat_close(h), 0);
  // A closed handle is no longer known, so closing it twice is an error the caller can see.
  EXPECT_EQ(plat_close(h), -1);
  EXPECT_EQ(plat_last_error(), kDosErrInvalidHandle);

  h = plat_create(name.c_str());  // create again empties the file
  ASSERT_GE(h, 0);
  EXPECT_EQ(plat_handle_size(h), 0);
  plat_close(h);
}

// A handle opened with 0x40 can read but not write, and one opened with 0x41 can write but not
// read; the other tests use 0x42 where they need both.
TEST_F(FilesTest, AccessOfTheOpenCodeHolds) {
  write_file("data", "abcdef");
  std::string name = path("data");
  char buf[4];
  int reader = plat_open(name.c_str(), 0x40);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(plat_write(reader, "x", 1), -1);
  EXPECT_EQ(plat_last_error(), kDosErrAccessDenied);
  plat_close(reader);
  int writer = plat_open(name.c_str(), 0x41);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(plat_read(writer, buf, 1), -1);
  EXPECT_EQ(plat_last_error(), kDosErrAccessDenied);
  // Opening for writing keeps the contents, and the refused read did not move the position: XY
  // replaces bytes 0 and 1, and cdef stays.
  EXPECT_EQ(plat_write(writer, "XY", 2), 2);
  plat_close(writer);
  EXPECT_EQ(read_file("data"), "XYcdef");
}

TEST_F(FilesTest, FailuresGiveDosErrors) {
  make_dir("sub");
  // Opening a FIFO for reading normally waits until a writer appears, so an open that does not
  // turn it away would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0666), 0);
  struct Case {
    std::string name;
    int error;
  };
  // A missing last name and a missing directory on the way to it give different errors; a
  // directory or a FIFO exists but is refused as a file.
  const Case kCases[] = {{path("missing.vqf"), kDosErrFileNotFound},
                         {path("nodir/x.vqf"), kDosErrPathNotFound},
                         {path("sub"), kDosErrAccessDenied},
                         {path("pipe"), kDosErrAccessDenied},  // and no wait for a writer
                         {"", kDosErrFileNotFound}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plat_open(c.name.c_str(), 0x20), -1);
    EXPECT_EQ(plat_last_error(), c.error);
  }
  EXPECT_EQ(plat_open(nullptr, 0x20), -1);
  EXPECT_EQ(plat_create(path("nodir/x.vqf").c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrPathNotFound);
  EXPECT_EQ(plat_delete(path("missing.vqf").c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrFileNotFound);
  EXPECT_EQ(plat_delete(path("sub").c_str()), -1);
  EXPECT_EQ(plat_last_error(), kDosErrAccessDenied);

  char buf[1];
  // Descriptor 0 is open in the host process, yet it did not come from plat_open or plat_create,
  // so it is refused.
  EXPECT_EQ(plat_read(0, buf, 1), -1) << "standard input is no file handle";
  EXPECT_EQ(plat_last_error(), kDosErrInvalidHandle);
  write_file("f", "x");
  // The handle is open for reading and writing, so the two failures below come from the negative
  // length and the negative position, not from its access.
  int h = plat_open(path("f").c_str(), 0x42);
  EXPECT_EQ(plat_read(h, buf, -1), -1);
  EXPECT_EQ(plat_seek(h, -5), -1);
  EXPECT_EQ(plat_last_error(), kDosErrInvalidParameter);
  plat_close(h);
}

// Each handle has a position of its own; a seek before a read or a write makes no host call of its
// own, and every host call is counted.
TEST_F(FilesTest, PositionsArePerHandleAndSeeksCostNoHostCall) {
  write_file("data", "0123456789");
  std::string name = path("data");
  int a = plat_open(name.c_str(), 0x42), b = plat_open(name.c_str(), 0x42);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  char buf[8] = {};
  // Reset after both opens, so that the counts below cover only the seeks, reads, writes and size
  // query of this test.
  plat_reset_call_counts();
  EXPECT_EQ(plat_seek(a, 6), 6);
  EXPECT_EQ(plat_read(a, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "678");
  EXPECT_EQ(plat_read(b, buf, 2), 2) << "b still reads from its own start";
  EXPECT_EQ(std::string(buf, 2), "01");
  EXPECT_EQ(plat_read(a, buf, 8), 1) << "a goes on after its last read";
  EXPECT_EQ(buf[0], '9');
  // The file has 10 bytes, so writing one at position 12 makes it 13 long with zeros at 10 and 11;
  // the size is then asked through the other handle, which must see the growth.
  EXPECT_EQ(plat_seek(b, 12), 12);  // past the end: a write there leaves zeros between
  EXPECT_EQ(plat_write(b, "X", 1), 1);
  EXPECT_EQ(plat_handle_size(a), 13);
  // Four reads: 3 bytes for a, 2 for b, then 1 for a and an empty one that finds the end, 6 bytes
  // in all. With one write and one size query the total is 6 calls.
  const PlatCallCounts& counts = plat_call_counts();
  EXPECT_EQ(counts.seeks, 0u);
  EXPECT_EQ(counts.reads, 4u) << "the read at the end asks again and finds the end";
  EXPECT_EQ(counts.writes, 1u);
  EXPECT_EQ(counts.stats, 1u);
  EXPECT_EQ(counts.bytes_read, 6u);
  EXPECT_EQ(counts.bytes_written, 1u);
  EXPECT_EQ(plat_call_total(counts), 6u);
  plat_close(a);
  plat_close(b);
  EXPECT_EQ(read_file("data"), std::string("0123456789\0\0X", 13));
}

TEST_F(FilesTest, StatusClockAndVersion) {
  write_file("Report.TXT", "12345");
  PlatFileStatus st;
  // The file was written as Report.TXT, so this also shows that the lookup ignores letter case.
  ASSERT_TRUE(plat_file_status(path("report.txt").c_str(), &st));
  EXPECT_EQ(st.size, 5);
  EXPECT_FALSE(st.is_directory);
  PlatTime now;
  plat_now(&now);
  EXPECT_EQ(st.modified.year, now.year);
  EXPECT_EQ(st.modified.day, now.day);
  EXPECT_FALSE(plat_file_status(path("nope").c_str(), &st));
  EXPECT_EQ(plat_last_error(), kDosErrFileNotFound);

  int64_t start = plat_millis();
  plat_sleep_ms(50);
  // Only the lower bound is checked, since a busy host may wake the sleeper late.
  EXPECT_GE(plat_millis() - start, 50);
  EXPECT_GE(plat_dos_version(), 330);
}

TEST_F(FilesTest, SameFileIsOneFileUnderAnyOfItsNames) {
  write_file("Main.Cmd", "x");
  write_file("other.cmd", "x");
  // A hard link is a second name for the same file, so comparing names, even without regard to
  // case, could not give the right answer here.
  std::filesystem::create_hard_link(path("Main.Cmd"), path("link.cmd"));
  struct Case { const char* a; const char* b; bool same; };
  // The last pair is the same name twice, but no such file exists, so there is nothing to be the
  // same.
  const Case cases[] = {{"Main.Cmd", "Main.Cmd", true}, {"Main.Cmd", "MAIN.CMD", true},
                        {"Main.Cmd", "link.cmd", true}, {"Main.Cmd", "other.cmd", false},
                        {"Main.Cmd", "missing", false}, {"missing", "missing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(plat_same_file(path(c.a).c_str(), path(c.b).c_str()), c.same);
  }
}

}  // namespace
