// tests/reliability/usability_test.cpp: every executable used the same way, as a person meets it:
// --help and --version of each (standard output, exit 0) and the usage of a wrong command line
// (standard error, the documented code); one line on standard error that names the cause of each
// failing exit of the five programs; listings that cannot be written (a full device, a file-size
// limit) reported as failures with the system's reason; the files written under fixed names
// never written through a planted link; and the message files found from the build tree.
// Every program runs as a process (no shell) in the test's directory.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.h"
#include "tests/reliability/reliability_fixture.h"

namespace {

namespace fs = std::filesystem;

struct ExeRun {
  int code = -1;  // -1: ended by a signal
  std::string out, err;
};

struct RunOptions {
  std::string cwd;                                            // "" for the test's directory
  std::map<std::string, std::optional<std::string>> setting;  // nullopt: unset
  std::optional<rlim_t> file_size_limit;                      // bytes
};

std::string executable(const std::string& name) {
  static const std::vector<std::string> kPrograms = {"dictdoc", "appxref", "namelist", "srclist",
                                                     "dirlist"};
  for (const std::string& p : kPrograms)
    if (p == name) return std::string(VESPRA_BUILD_DIR) + "/" + name + "/" + name;
  return std::string(VESPRA_BUILD_DIR) + "/tools/" + name + "/" + name;
}

// Runs the executable with exactly these arguments; its standard output and error come back
// through pipes (which a file-size limit does not touch), standard input is /dev/null.
ExeRun run_exe(const std::string& name, const std::vector<std::string>& args, const std::string& cwd,
            const RunOptions& options = {}) {
  const std::string exe = executable(name);
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out_pipe[1], 1) < 0 || dup2(err_pipe[1], 2) < 0 ||
        chdir(cwd.c_str()) != 0)
      _exit(127);
    close(out_pipe[0]);
    close(err_pipe[0]);
    for (const auto& [key, value] : options.setting) {
      if (value.has_value()) setenv(key.c_str(), value->c_str(), 1);
      else unsetenv(key.c_str());
    }
    if (options.file_size_limit.has_value()) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      struct rlimit limit = {*options.file_size_limit, *options.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  ExeRun run;
  struct pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int open_pipes = 2;
  while (open_pipes > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
  if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
  return run;
}

class Usability : public ReliabilityTest {
 protected:
  void SetUp() override {
    ReliabilityTest::SetUp();
    std::string error;
    ASSERT_TRUE(vqbuild_from_file(std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd", base("SHOP"), &error))
        << error;
    fs::create_directory(dir_ + "/A_DIR");
    fs::create_directory(dir_ + "/EMPTY");  // no message file, no configuration
    write_text("TAVO.CFG", "2     CMDAPPCMDAPPCMDAPP\r\n");
    write_text("MENU.CMD", "CLS\r\n");
    write_text("OK.CMD", "CLS\r\n");
    write_text("CALLS.CMD", "RUN GONE.CMD\r\n");
    write_text("PROCS.CMD", "$COMMAND\r\nMAIN\r\nCLS\r\n");
  }

  void write_text(const std::string& name, const std::string& text) const {
    write_bytes(dir_ + "/" + name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  ExeRun run(const std::string& name, const std::vector<std::string>& args, RunOptions options = {}) const {
    const std::string cwd = options.cwd.empty() ? dir_ : dir_ + "/" + options.cwd;
    return run_exe(name, args, cwd, options);
  }
};

// Only the current directory is searched for a message file.
RunOptions no_data_dir(const std::string& cwd = "") {
  RunOptions options;
  options.cwd = cwd;
  options.setting["VESPRA_DATA_DIR"] = "";
  return options;
}

struct Executable {
  std::string name;
  std::vector<std::string> wrong;  // a wrong command line
  int usage_code;                  // as the caller sees it
};

const std::vector<Executable>& executables() {
  static const std::vector<Executable> kAll = {
      {"dictdoc", {"SHOP"}, 9},
      {"appxref", {"80", "1"}, 999 & 0xFF},
      {"namelist", {"SHOP"}, 9},
      {"srclist", {}, 9},
      {"dirlist", {"a", "b", "c"}, 9},
      {"vqbuild", {"--bogus", "x.vqd"}, 2},
      {"vqdump", {"--bogus"}, 2},
      {"vqdict", {"frob"}, 4},
      {"vqlint", {"--bogus"}, 2},
      {"lstview", {"--frames"}, 2},
      {"vqdoc", {"--bogus"}, 2},
  };
  return kAll;
}

TEST_F(Usability, EveryExecutableAnswersHelpVersionAndAWrongCommandLine) {
  for (const Executable& e : executables()) {
    SCOPED_TRACE(e.name);
    const ExeRun help = run(e.name, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: " + e.name + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\nArguments and options:\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\n  --version "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\nExit codes:\n  0 "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\nManual page: " + e.name + "(1)"), std::string::npos) << help.out;

    const ExeRun version = run(e.name, {"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, e.name + " (VESPRA Documenter) " + DBLIB_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    const ExeRun wrong = run(e.name, e.wrong);
    EXPECT_EQ(wrong.code, e.usage_code);
    EXPECT_EQ(wrong.out, e.name == "dirlist" ? "\nToo many arguments. Use: dirlist [path [destination]]" : "");
    EXPECT_NE(wrong.err.find("usage: " + e.name + " "), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("Try '" + e.name + " --help' for more.\n"), std::string::npos) << wrong.err;
  }
  // --help among other arguments is no request for help: the arguments are read as before.
  EXPECT_EQ(run("dictdoc", {"--help", "R.DOC", "0", "BOSS"}).code, 1);  // a database "--HELP"
  const ExeRun listed = run("srclist", {"--help", "OUT.LST"});
  EXPECT_EQ(listed.code, 2);
  EXPECT_EQ(listed.err, "srclist: cannot open --help: No such file or directory\n");
}

struct Failure {
  std::string program;
  std::vector<std::string> args;
  RunOptions options;
  int code;
  std::string line;  // all of standard error
};

TEST_F(Usability, EveryFailingExitOfTheProgramsNamesItsCause) {
  const std::string nomsg = dir_ + "/NOMSG";  // a data directory that does not exist
  RunOptions elsewhere = no_data_dir("EMPTY");
  elsewhere.setting["VESPRA_DATA_DIR"] = nomsg;
  RunOptions messages_from_dir = no_data_dir("EMPTY");  // message files found, no TAVO.CFG
  messages_from_dir.setting["VESPRA_DATA_DIR"] = dir_;
  const std::string no_db =
      ": Database not found; name it by its base name, without the digit and extension (SHOP for "
      "SHOP1.vqf)\n";
  const std::string wrong_password =
      "the password is not the owner's name of SHOP; give the owner's name (letter case does not "
      "matter)\n";
  const std::string remedy = "; run from the application directory or install the tool set\n";
  const std::vector<Failure> kFailures = {
      {"dictdoc", {"NOPE", "R.DOC", "0", "BOSS"}, {}, 1, "dictdoc: cannot open the database NOPE" + no_db},
      {"dictdoc", {"SHOP", "R.DOC", "0", "WRONG"}, {}, 2, "dictdoc: " + wrong_password},
      {"dictdoc", {"SHOP", "NODIR/R.DOC", "0", "BOSS"}, {}, 3,
       "dictdoc: cannot open NODIR/R.DOC: No such file or directory\n"},
      {"dictdoc", {"SHOP", "A_DIR", "0", "BOSS"}, {}, 3, "dictdoc: cannot open A_DIR: Is a directory\n"},
      {"dictdoc", {"../SHOP", "R.DOC", "0", "BOSS"}, no_data_dir("EMPTY"), 5,
       "dictdoc: no dict.msg in the current directory" + remedy},
      {"dictdoc", {"../SHOP", "R.DOC", "0", "BOSS"}, elsewhere, 5,
       "dictdoc: no dict.msg in the current directory or in " + nomsg + remedy},
      {"namelist", {"NOPE", "FORMS", "BOSS"}, {}, 5, "namelist: cannot open the database NOPE" + no_db},
      {"namelist", {"SHOP", "FORMS", "WRONG"}, {}, 4, "namelist: " + wrong_password},
      {"namelist", {"../SHOP", "FORMS", "BOSS"}, no_data_dir("EMPTY"), 5,
       "namelist: no ky_flbld.msg in the current directory" + remedy},
      {"appxref", {"80", "1", "1", "A.LST", "", "MENU.CMD"}, no_data_dir("EMPTY"), 1,
       "appxref: no ky_call.msg in the current directory" + remedy},
      {"appxref", {"80", "1", "1", "A.LST", "", "MENU.CMD"}, messages_from_dir, 8,
       "appxref: no readable TAVO.CFG in the current directory; run from the application's "
       "directory, where its TAVO.CFG lies\n"},
      {"appxref", {"80", "1", "1", "A.LST", "", "NOPE.CMD"}, {}, 9,
       "appxref: cannot open the start file NOPE.CMD: No such file or directory; name a file of "
       "the application (PREFIX goes before its name)\n"},
      {"appxref", {"80", "1", "1", "A.LST", "", "NONE", "IN", "PROCS.CMD"}, {}, 9,
       "appxref: the procedure NONE is not in PROCS.CMD\n"},
      {"appxref", {"80", "1", "1", "A.LST", "", "MENU.CMD"}, {}, 10,
       "appxref: the start file MENU.CMD begins with a $ word, as a procedure file does; start it "
       "as PROCEDURE IN MENU.CMD\n"},
      {"appxref", {"80", "1", "1", "A.LST", "", "CALLS.CMD"}, {}, 1,
       "appxref: a command file that the application runs cannot be opened; the error list "
       "(errlist.txt, and the end of A.LST) names each one\n"},
      {"appxref", {"80", "1", "1", "A_DIR", "", "OK.CMD"}, {}, 4,
       "appxref: cannot open A_DIR: Is a directory\n"},
      {"srclist", {"NOPE.TXT"}, {}, 2, "srclist: cannot open NOPE.TXT: No such file or directory\n"},
      {"srclist", {"MENU.CMD", "A_DIR"}, {}, 4, "srclist: cannot create A_DIR: Is a directory\n"},
      {"srclist", {"MENU.CMD", "./MENU.CMD"}, {}, 4, "srclist: the destination ./MENU.CMD is the file to list\n"},
      {"dirlist", {""}, {}, 1,
       "dirlist: the path is empty; give a directory or pattern, or none for the current directory\n"},
      {"dirlist", {"NOPE/*.*"}, {}, 2, "dirlist: nothing matches NOPE/*.*: no such directory\n"},
      {"dirlist", {"*.NONE"}, {}, 2, "dirlist: nothing matches *.NONE\n"},
      {"dirlist", {}, no_data_dir("EMPTY"), 8, "dirlist: no ky_dir.msg in the current directory" + remedy},
      {"dirlist", {"*.CMD", "A_DIR"}, {}, 4,
       "dirlist: cannot open the destination: cannot create A_DIR: Is a directory\n"},
  };
  // MENU.CMD begins with CLS; a $ word first makes the start file a procedure file.
  write_text("MENU.CMD", "$COMMAND\r\nCLS\r\n");
  for (const Failure& f : kFailures) {
    std::string trace = f.program;
    for (const std::string& a : f.args) trace += " [" + a + "]";
    SCOPED_TRACE(trace);
    const ExeRun r = run(f.program, f.args, f.options);
    EXPECT_EQ(r.code, f.code);
    EXPECT_EQ(r.err, f.line);
  }
}

// A listing that cannot be written is a failure with the system's reason, never a listing
// reported as written: a full device, and a file-size limit that stops the first block.
TEST_F(Usability, ListingsThatCannotBeWrittenEndWithTheirCodes) {
  RunOptions no_room;
  no_room.file_size_limit = 0;
  const std::vector<Failure> kFailures = {
      {"dictdoc", {"SHOP", "/dev/full", "0", "BOSS"}, {}, 3,
       "dictdoc: cannot write /dev/full: No space left on device\n"},
      {"dictdoc", {"SHOP", "R.DOC", "0", "BOSS"}, no_room, 3, "dictdoc: cannot write R.DOC: File too large\n"},
      {"appxref", {"80", "1", "1", "/dev/full", "", "MENU.CMD"}, {}, 4,
       "appxref: cannot write /dev/full: No space left on device\n"},
      {"appxref", {"80", "1", "1", "A.LST", "", "MENU.CMD"}, no_room, 4,
       "appxref: cannot write KY_files.tmp: File too large\n"},  // the first file closed
      {"namelist", {"SHOP", "FORMS", "BOSS"}, no_room, 1,
       "namelist: cannot write KY_FLBLD.LST: File too large\n"},
      {"srclist", {"MENU.CMD", "/dev/null"}, {}, 0, ""},  // a device is written, not emptied
      {"srclist", {"MENU.CMD", "/dev/full"}, {}, 4, "srclist: cannot write /dev/full: No space left on device\n"},
      {"srclist", {"MENU.CMD", "OUT.LST"}, no_room, 4, "srclist: cannot write OUT.LST: File too large\n"},
      {"dirlist", {"*.CMD", "/dev/full"}, {}, 4,
       "dirlist: the listing was not written completely: cannot write /dev/full: No space left on device\n"},
      {"dirlist", {"*.CMD"}, no_room, 0, ""},  // the screen is a pipe, which the limit does not touch
  };
  for (const Failure& f : kFailures) {
    std::string trace = f.program;
    for (const std::string& a : f.args) trace += " [" + a + "]";
    SCOPED_TRACE(trace);
    const ExeRun r = run(f.program, f.args, f.options);
    EXPECT_EQ(r.code, f.code);
    EXPECT_EQ(r.err, f.line);
  }
  // vqbuild's database files: nothing is left of a build that could not be written.
  const std::string description = std::string(VESPRA_SOURCE_DIR) + "/samples/shop.vqd";
  const ExeRun built = run("vqbuild", {description, "NEW"}, no_room);
  EXPECT_EQ(built.code, 1);
  EXPECT_EQ(built.err, description + ": cannot write NEW1.vqf: File too large\n");
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().rfind("NEW", 0), 0u) << entry.path();

  // The screen itself: a listing to a full standard output.
  const std::string command = "cd '" + dir_ + "' && '" + executable("srclist") + "' MENU.CMD >/dev/full 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_EQ(text_of(dir_ + "/err.txt"), "srclist: cannot write to standard output: No space left on device\n");
}

// The files namelist and appxref write under fixed names in the current directory are never
// written through a symbolic link planted under one of those names: the run ends with the code
// of a file that cannot be created, and the link's target (or where a dangling link points) is
// as it was.
TEST_F(Usability, FixedNamesAreNeverWrittenThroughAPlantedLink) {
  struct Planted {
    std::string program;
    std::vector<std::string> args;
    std::string name;
    int code;
  };
  const std::vector<std::string> appxref_args = {"80", "1", "1", "A.LST", "", "PROCS.CMD"};
  const std::vector<Planted> kPlanted = {
      {"namelist", {"SHOP", "FORMS", "BOSS"}, "KY_FLBLD.LST", 1},
      {"namelist", {"SHOP", "FORMS", "BOSS"}, "KY_FLBLD.CNT", 1},
      {"appxref", {"80", "1", "1", "A.LST", "", "MAIN", "IN", "PROCS.CMD"}, "errlist.txt", 4},
      {"appxref", {"80", "1", "1", "A.LST", "", "MAIN", "IN", "PROCS.CMD"}, "xrefout.txt", 4},
      {"appxref", {"80", "1", "1", "A.LST", "", "MAIN", "IN", "PROCS.CMD"}, "KY_files.tmp", 4},
      {"appxref", {"80", "1", "1", "A.LST", "", "MAIN", "IN", "PROCS.CMD"}, "KY_XREF.tmp", 4},
  };
  write_text("VICTIM.TXT", "precious\n");
  for (const Planted& p : kPlanted) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(p.name + (dangling ? " (dangling)" : ""));
      // The run without a link writes the file, so a stale one is gone first.
      const std::string link = dir_ + "/" + p.name;
      fs::remove(link);
      const std::string target = dir_ + (dangling ? "/NOWHERE.TXT" : "/VICTIM.TXT");
      fs::create_symlink(target, link);
      const ExeRun r = run(p.program, p.args);
      EXPECT_EQ(r.code, p.code);
      EXPECT_EQ(r.err, p.program + ": cannot create " + p.name + ": is a symbolic link\n");
      EXPECT_EQ(text_of(dir_ + "/VICTIM.TXT"), "precious\n");
      EXPECT_FALSE(fs::exists(dir_ + "/NOWHERE.TXT"));
      fs::remove(link);
      EXPECT_EQ(run(p.program, p.args).code, 0);  // without the link the run is as always
    }
  }
}

// A program of the build tree finds its message file in the source tree's message folder when
// the current directory has none, so a first try from the build tree works.
TEST_F(Usability, ProgramsOfTheBuildTreeFindTheSourceTreesMessageFiles) {
  RunOptions from_build_tree;
  from_build_tree.cwd = "EMPTY";
  from_build_tree.setting["VESPRA_DATA_DIR"] = std::nullopt;
  EXPECT_EQ(run("dictdoc", {"../SHOP", "R.DOC", "0", "BOSS"}, from_build_tree).code, 0);
  EXPECT_EQ(run("namelist", {"../SHOP", "FORMS", "BOSS"}, from_build_tree).code, 0);
  const ExeRun listed = run("dirlist", {"../*.CMD"}, from_build_tree);
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_NE(listed.out.find("Directory of ../*.CMD"), std::string::npos);  // ky_dir.msg's heading
  fs::copy_file(dir_ + "/TAVO.CFG", dir_ + "/EMPTY/TAVO.CFG");
  fs::copy_file(dir_ + "/PROCS.CMD", dir_ + "/EMPTY/PROCS.CMD");
  EXPECT_EQ(run("appxref", {"80", "1", "1", "A.LST", "", "MAIN", "IN", "PROCS.CMD"}, from_build_tree).code, 0);

  // How a program knows: its executable lies under the build directory compiled into it. This
  // test program does; the test's directory is no build tree.
  EXPECT_TRUE(plat_program_runs_from(VESPRA_BUILD_DIR));
  EXPECT_FALSE(plat_program_runs_from(dir_.c_str()));
  EXPECT_FALSE(plat_program_runs_from((dir_ + "/NO_SUCH_DIR").c_str()));
  unsetenv("VESPRA_DATA_DIR");
  const std::vector<std::string> dirs = message_directories();
  ASSERT_FALSE(dirs.empty());
  EXPECT_EQ(dirs.back(), std::string(VESPRA_SOURCE_DIR) + "/common/messages");
}

}  // namespace
