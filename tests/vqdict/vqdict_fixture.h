// tests/vqdict/vqdict_fixture.h: vqdict's test frame.
// Each test gets a temporary directory, builds its databases there with vqbuild (the bundled
// sample or a description of its own) and runs vqdict in this process, or as the program for its
// exit codes and its standard streams.
#ifndef VESPRA_TESTS_VQDICT_VQDICT_FIXTURE_H
#define VESPRA_TESTS_VQDICT_VQDICT_FIXTURE_H

#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/db_dir_test.h"
#include "tools/vqbuild/vqbuild.h"
#include "tools/vqdict/vqdict.h"

struct VqdictResult {
  int code = -1;
  std::string document;  // standard output
  std::string errors;    // standard error
};

class VqdictTest : public DbDirTest {
 protected:
  std::string build(const std::string& description, const std::string& name = "T") {
    std::string error;
    EXPECT_TRUE(vqbuild_from_text(description, base(name), &error)) << error;
    return base(name);
  }
  std::string build_sample(const std::string& name = "SHOP") {
    std::string error;
    EXPECT_TRUE(vqbuild_from_file(VESPRA_SOURCE_DIR "/samples/shop.vqd", base(name), &error)) << error;
    return base(name);
  }
  static std::string sample_text() {
    return text_of(read_bytes(VESPRA_SOURCE_DIR "/samples/shop.vqd"));
  }
  static std::string text_of(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  // Runs vqdict in this process with these words after the program name.
  VqdictResult run(const std::vector<std::string>& words) {
    std::vector<const char*> argv = {"vqdict"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    VqdictArgs args;
    std::string why;
    VqdictResult result;
    result.code = parse_vqdict_args(static_cast<int>(argv.size()), argv.data(), &args, &why);
    if (result.code != kVqdictOk) {
      result.errors = why;
      return result;
    }
    VqdictRun state;
    result.code = run_vqdict(args, &state);
    result.document = state.document;
    result.errors = state.errors;
    return result;
  }

  // Runs the vqdict program in the test directory.
  VqdictResult run_program(const std::vector<std::string>& words) {
    std::string command = "cd '" + dir_ + "' && '" VESPRA_BUILD_DIR "/tools/vqdict/vqdict'";
    for (const std::string& w : words) command += " '" + w + "'";
    command += " >'" + dir_ + "/stdout.txt' 2>'" + dir_ + "/stderr.txt'";
    int status = std::system(command.c_str());
    VqdictResult result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.document = text_of(read_bytes(dir_ + "/stdout.txt"));
    result.errors = text_of(read_bytes(dir_ + "/stderr.txt"));
    return result;
  }

  static nlohmann::json parsed(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << text;
    return doc;
  }
};

#endif  // VESPRA_TESTS_VQDICT_VQDICT_FIXTURE_H
