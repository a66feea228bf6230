// tests/reliability/program_libraries_test.cpp: one program built from every program and tool
// library and the two models, each linked whole (tests/CMakeLists.txt), so a name that two of
// them define stops the link with "multiple definition"; then each program runs in this process
// on a command line it refuses, and answers with its own usage code before it touches a file.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "appxref/driver.h"
#include "dictdoc/dictdoc.h"
#include "dirlist/dirlist.h"
#include "namelist/namelist.h"
#include "srclist/srclist.h"
#include "tests/support/temp_dir_test.h"

namespace {

class ProgramLibraries : public CurrentTempDirTest {
 protected:
  void SetUp() override {
    CurrentTempDirTest::SetUp();
    std::filesystem::copy_file(std::string(VESPRA_SOURCE_DIR) + "/common/messages/ky_dir.msg",
                               path("ky_dir.msg"));
  }
};

TEST_F(ProgramLibraries, EveryProgramRunsInOneProcess) {
  const char* appxref[] = {"appxref", "80", "1"};
  AppxrefRun appxref_run;
  EXPECT_EQ(run_appxref(3, appxref, &appxref_run), 999);

  const char* dictdoc[] = {"dictdoc", "SHOP"};
  EXPECT_EQ(dictdoc_main(2, dictdoc), kExitUsage);

  char namelist_name[] = "namelist";
  char* namelist[] = {namelist_name};
  NamelistRun namelist_run;
  EXPECT_EQ(run_namelist(1, namelist, &namelist_run), kNamelistUsage);

  const char* srclist[] = {"srclist"};
  SrclistRun srclist_run;
  EXPECT_EQ(run_srclist(1, srclist, &srclist_run), kSrclistNoFileName);

  const char* dirlist[] = {"dirlist", "a", "b", "c"};
  DirlistRun dirlist_run;
  EXPECT_EQ(run_dirlist(4, dirlist, &dirlist_run), kDirlistTooManyArguments);

  // Nothing was written beside the message file the directory lister read.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

}  // namespace
