// tests/platform/plat_printer_test.cpp: the printer stream to a file and to a spooler command.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/platform.h"
#include "tests/platform/plat_test_dir.h"

namespace {

class PrinterTest : public PlatDirTest {
 protected:
  void TearDown() override {
    unsetenv("VESPRA_PRINTER");
    PlatDirTest::TearDown();
  }
  bool print(const std::string& setting, const std::string& bytes, std::string* why) {
    setenv("VESPRA_PRINTER", setting.c_str(), 1);
    if (!plat_printer_open(why)) return false;
    bool wrote = plat_printer_write(bytes.data(), bytes.size());
    return plat_printer_close() && wrote;
  }
};

TEST_F(PrinterTest, FileIsAppendedTo) {
  std::string why;
  ASSERT_TRUE(print(path("lpt1.out"), "page one\n\f", &why)) << why;
  ASSERT_TRUE(print(path("lpt1.out"), "page two\n", &why)) << why;
  EXPECT_EQ(read_file("lpt1.out"), "page one\n\fpage two\n");
}

TEST_F(PrinterTest, SpoolerCommandGetsTheBytesWithoutAShell) {
  std::string why;
  // The ">" would redirect in a shell; run directly, dd only sees it as part of its argument.
  ASSERT_TRUE(print("|dd status=none of=" + path("spool>out"), "to the spooler\n", &why)) << why;
  EXPECT_EQ(read_file("spool>out"), "to the spooler\n");
}

TEST_F(PrinterTest, SpoolerChatterStaysOffStandardOutput) {
  // A spooler's own messages ("request id is ...") must not land in the program's standard
  // output, which carries the screen listing.
  // tee reads every byte it is given (so the write never races the spooler's exit) and echoes
  // them on its standard output, as a spooler's chatter would be.
  std::string out_name = path("stdout.txt");
  std::string spooled = path("spooled.txt");
  int answer = run_in_child([&] {
    int fd = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) return 3;
    std::string why;
    return print("|tee " + spooled, "request id is lpt1-1\n", &why) ? 0 : 1;
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(read_file("spooled.txt"), "request id is lpt1-1\n");
  EXPECT_EQ(read_file("stdout.txt"), "");
}

TEST_F(PrinterTest, FailuresAreReported) {
  std::string why;
  EXPECT_FALSE(print("|no-such-spooler-program", "x", &why));
  EXPECT_NE(why.find("no-such-spooler-program"), std::string::npos) << why;
  why.clear();
  EXPECT_FALSE(print(path("no/such/dir/lpt1"), "x", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(print("|false", "x", &why)) << "a spooler that fails";
  // A spooler that stops reading: writes fail, the program is not killed by SIGPIPE.
  setenv("VESPRA_PRINTER", "|true", 1);
  ASSERT_TRUE(plat_printer_open(&why));
  std::string big(1 << 20, 'x');
  plat_sleep_ms(50);
  EXPECT_FALSE(plat_printer_write(big.data(), big.size()));
  EXPECT_FALSE(plat_printer_close());
  EXPECT_FALSE(plat_printer_write("x", 1)) << "nothing is open after a close";
}

TEST_F(PrinterTest, FifoWithoutAReaderIsRefusedAtOnce) {
  // A printer set to a named pipe that nobody reads from must not hang the program at open.
  ASSERT_EQ(mkfifo(path("lpt1.fifo").c_str(), 0666), 0);
  setenv("VESPRA_PRINTER", path("lpt1.fifo").c_str(), 1);
  int answer = run_in_child([] {
    alarm(5);
    std::string why;
    if (plat_printer_open(&why)) return 1;
    return why.empty() ? 2 : 0;
  });
  EXPECT_EQ(answer, 0) << "-1: the open waited for a reader";
}

TEST_F(PrinterTest, DefaultIsLpWhenInstalled) {
  unsetenv("VESPRA_PRINTER");
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", dir_.c_str(), 1);  // no lp here
  std::string why;
  bool opened = plat_printer_open(&why);
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_NE(why.find("lp"), std::string::npos) << why;
}

}  // namespace
