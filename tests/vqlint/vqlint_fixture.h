// tests/vqlint/vqlint_fixture.h: a fresh directory per test that vqlint is run in.
// use_fixture() copies one of the applications of tests/vqlint (its command files) into the
// test's directory and builds its database there from the application's description;
// write() adds or replaces files. lint() runs vqlint in-process on its arguments; run_program()
// runs the vqlint executable and captures its output.
#ifndef VESPRA_TESTS_VQLINT_FIXTURE_H
#define VESPRA_TESTS_VQLINT_FIXTURE_H

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir_test.h"
#include "tools/vqbuild/vqbuild.h"
#include "tools/vqlint/vqlint.h"

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class VqlintTest : public CurrentTempDirTest {
 protected:
  // Copies tests/vqlint/<folder> into the test's directory (its .vqd too) and builds the
  // database <base> from <base>.vqd.
  void use_fixture(const std::string& folder, const std::string& base) {
    const std::filesystem::path from =
        std::filesystem::path(VESPRA_SOURCE_DIR) / "tests" / "vqlint" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(from))
      std::filesystem::copy_file(entry.path(), path(entry.path().filename().string()));
    std::string error;
    ASSERT_TRUE(vqbuild_from_file(path(base + ".vqd"), path(base), &error)) << error;
  }
  void write(const std::string& name, const std::string& bytes) const { write_file(name, bytes); }

  // vqlint in-process; run_ keeps the findings and the report.
  int lint(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"vqlint"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    VqlintArgs parsed;
    std::string why;
    if (!parse_vqlint_args(static_cast<int>(argv.size()), argv.data(), &parsed, &why)) {
      ADD_FAILURE() << why;
      return -1;
    }
    return run_vqlint(parsed, &run_);
  }

  // The vqlint program with the arguments (each quoted for the shell), in the test's directory.
  static ProgramRun run_program(const std::vector<std::string>& args) {
    std::string command = std::string(VESPRA_BUILD_DIR) + "/tools/vqlint/vqlint";
    for (const std::string& a : args) {
      std::string quoted = "'";
      for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      command += " " + quoted + "'";
    }
    command += " 2>stderr.txt";
    ProgramRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, got);
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = read_file("stderr.txt");
    return result;
  }

  VqlintRun run_;
};

#endif  // VESPRA_TESTS_VQLINT_FIXTURE_H
