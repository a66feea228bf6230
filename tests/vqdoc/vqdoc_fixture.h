// tests/vqdoc/vqdoc_fixture.h: a fresh directory per test with a small database and application
// that vqdoc documents. build_database() builds a description with vqbuild in-process; vqdoc()
// runs the vqdoc executable of this build in the test's directory (as a user runs it from the
// application's directory), with a file-size limit or standard output on a full device when
// asked; page() reads a page of the written site.
#ifndef VESPRA_TESTS_VQDOC_FIXTURE_H
#define VESPRA_TESTS_VQDOC_FIXTURE_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir_test.h"
#include "tools/vqbuild/vqbuild.h"

struct VqdocRunResult {
  int exit_code = -1;  // -1: ended by a signal
  std::string out, err;
};

struct VqdocRunOptions {
  std::string path_setting;               // PATH, when not empty
  std::optional<rlim_t> file_size_limit;  // bytes
  std::string stdout_file;                // standard output into this file (/dev/full), else read
  std::optional<std::string> data_dir;    // VESPRA_DATA_DIR, when given
};

// Three tables: ORDERS.CUSTNO is checked against CUSTOMER by rule 10 (declared), ORDERS.PRODNO
// has the name and type of PRODUCT's indexed PRODNO (inferred).
inline const char kShopDescription[] =
    "database APP kind 1\n"
    "owner BOSS\n"
    "table CUSTOMER\n"
    "  column CUSTNO integer index\n"
    "  column NAME text 20\n"
    "  row 1 | Smith\n"
    "end\n"
    "table ORDERS\n"
    "  column ORDNO integer index\n"
    "  column CUSTNO integer\n"
    "  column PRODNO integer\n"
    "end\n"
    "table PRODUCT\n"
    "  column PRODNO integer index\n"
    "  column PRICE dollar\n"
    "end\n"
    "rule 10 ORDERS \"Customer must exist\"\n"
    "  when CUSTNO in ORDERS EXISTS CUSTNO in CUSTOMER\n"
    "end\n";

class VqdocTest : public TempDirTest {
 protected:
  void build_database(const std::string& description, const std::string& base) {
    write_file(base + ".vqd", description);
    std::string error;
    ASSERT_TRUE(vqbuild_from_file(path(base + ".vqd"), path(base), &error)) << error;
  }

  // The vqdoc program with exactly these arguments (no shell), run in the test's directory as a
  // user runs it from the application's directory; its standard error goes to stderr.txt there.
  VqdocRunResult vqdoc(const std::vector<std::string>& args, const VqdocRunOptions& options = {}) const {
    const std::string exe = std::string(VESPRA_BUILD_DIR) + "/tools/vqdoc/vqdoc";
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string err_file = path("stderr.txt");
    VqdocRunResult result;
    int out_pipe[2];
    if (pipe(out_pipe) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
      const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int out = options.stdout_file.empty() ? out_pipe[1] : open(options.stdout_file.c_str(), O_WRONLY);
      if (err < 0 || out < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(dir_.c_str()) != 0) _exit(127);
      close(out_pipe[0]);
      if (!options.path_setting.empty()) setenv("PATH", options.path_setting.c_str(), 1);
      if (options.data_dir.has_value()) setenv("VESPRA_DATA_DIR", options.data_dir->c_str(), 1);
      if (options.file_size_limit.has_value()) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const struct rlimit limit = {*options.file_size_limit, *options.file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
      }
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(out_pipe[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(out_pipe[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, static_cast<size_t>(got));
    close(out_pipe[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = read_file(err_file);
    return result;
  }

  std::string page(const std::string& site, const std::string& name) const { return read_file(path(site + "/" + name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  // The values of every attribute `name="..."` in a page, in order.
  static std::vector<std::string> attribute_values(const std::string& html, const std::string& name) {
    std::vector<std::string> values;
    const std::string start = name + "=\"";
    for (size_t at = html.find(start); at != std::string::npos; at = html.find(start, at + 1)) {
      if (at > 0 && html[at - 1] != ' ' && html[at - 1] != ':') continue;  // part of a longer name
      const size_t from = at + start.size(), end = html.find('"', from);
      if (end == std::string::npos) break;
      values.push_back(html.substr(from, end - from));
    }
    return values;
  }

  // Every relative link of every page of the site reaches a file of the site, and every
  // #anchor an id of its page.
  void expect_links_resolve(const std::string& site) const {
    const std::filesystem::path root = path(site);
    std::map<std::string, std::set<std::string>> ids;
    std::vector<std::filesystem::path> pages;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".html") continue;
      pages.push_back(e.path());
      for (const std::string& id : attribute_values(read_file(e.path().string()), "id"))
        ids[std::filesystem::weakly_canonical(e.path()).string()].insert(id);
    }
    for (const auto& p : pages) {
      for (std::string target : attribute_values(read_file(p.string()), "href")) {
        ASSERT_EQ(target.find("://"), std::string::npos) << p << " links outside the site: " << target;
        std::string anchor;
        if (size_t hash = target.find('#'); hash != std::string::npos) {
          anchor = target.substr(hash + 1);
          target = target.substr(0, hash);
        }
        const std::filesystem::path file = target.empty() ? p : p.parent_path() / target;
        ASSERT_TRUE(std::filesystem::exists(file)) << p << " links to a missing " << target;
        if (!anchor.empty()) {
          EXPECT_EQ(ids[std::filesystem::weakly_canonical(file).string()].count(anchor), 1u)
              << p << " links to a missing anchor " << target << "#" << anchor;
        }
      }
    }
  }
};

#endif  // VESPRA_TESTS_VQDOC_FIXTURE_H
