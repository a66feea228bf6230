// tests/appxref/appxref_fixture.h: a fresh directory per test that the test runs the analyser in.
// The directory gets a message file of short labels (so expected listings stay readable), a
// configuration with IndentWidth 3 and no extension map unless the test writes its own, and the
// command files the test writes (LF line ends unless the text holds CR LF). run() calls the
// analyser in-process with a fixed run date; the start file's date is set by the test.
#ifndef VESPRA_TESTS_APPXREF_FIXTURE_H
#define VESPRA_TESTS_APPXREF_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appxref/driver.h"
#include "appxref/run_state.h"
#include "tests/support/temp_dir_test.h"

// The labels of the test's message file, by slot.
inline const std::vector<std::string>& test_messages() {
  static const std::vector<std::string> kMessages = {
      "unused", "too deep", "no procedure", "missing", "recursive", "syntax", "TREE", "Start: ",
      "Date: ", " bytes", "Run: ", "Page ", "T1", "Tree of ", "X1", "Xref of ", "E1", "E2",
      "Errors", " LIST", " found", "X2", "XREF", "ERROR", "T2", "T3"};
  return kMessages;
}

class AppxrefDirTest : public CurrentTempDirTest {
 protected:
  void SetUp() override {
    CurrentTempDirTest::SetUp();
    std::string catalogue;
    for (size_t k = 0; k < test_messages().size(); ++k) {
      char prefix[8];
      std::snprintf(prefix, sizeof prefix, "%03d ", static_cast<int>(k));
      catalogue += prefix + test_messages()[k] + "\r\n";
    }
    write("ky_call.msg", catalogue + "q\r\n");
    write("TAVO.CFG", "3");
    run_.options.clock.fixed = PlatTime{1994, 2, 7, 9, 30, 0, 0, 1};
  }
  void TearDown() override {
    reset_run(&run_);
    CurrentTempDirTest::TearDown();
  }

  void write(const std::string& name, const std::string& bytes) const { write_file(name, bytes); }
  std::string read(const std::string& name) const { return read_file(path(name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  void set_file_time(const std::string& name, int year, int month, int day, int hour,
                     int minute) const {
    set_time(path(name), year, month, day, hour, minute);
  }

  // Runs the analyser with the arguments after the program name.
  int run(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"appxref"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return run_appxref(static_cast<int>(argv.size()), argv.data(), &run_);
  }
  // The plain form with the usual settings: width 80, call tree, cross-reference, "OUT.LST".
  int run_plain(const std::string& start, const std::string& width = "80") {
    return run({width, "1", "1", "OUT.LST", "", start});
  }

  // The call tree's lines as written after its heading.
  std::string tree_lines(const std::string& output = "OUT.LST") const {
    std::string out = read(output);
    size_t caption = out.find("\x11TC\x10");
    if (caption == std::string::npos) return "";
    size_t start = out.find("\r\n", caption) + 2;
    size_t end = out.find("\x11SH\x10", start);
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  // The error list's entries: everything after its heading, up to the closing {EB}.
  std::string error_entries() const {
    std::string list = read("errlist.txt");
    const std::string opening = "\x11SB\x10\r\n\x11" "EB\x10\r\n\x11SB\x10";
    size_t start = list.find(opening);
    if (start == std::string::npos) return "?";
    start += opening.size();
    return list.substr(start, list.size() - start);
  }
  // The cross-reference's lines after its heading.
  std::string xref_lines() const {
    std::string xref = read("xrefout.txt");
    size_t caption = xref.find("\x11TC\x10");
    if (caption == std::string::npos) return "";
    return xref.substr(xref.find("\r\n", caption) + 2);
  }

  AppxrefRun run_;
};

// LF line ends as CR LF, to write expected listings readably.
inline std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

#endif  // VESPRA_TESTS_APPXREF_FIXTURE_H
