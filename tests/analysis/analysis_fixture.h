// tests/analysis/analysis_fixture.h: a fresh directory per test that the analysis reads its
// command files from (it is the current directory during the test), and the analysis run on it
// with the settings a tool that checks an application uses: every target followed, every failed
// one listed, no labels, no indentation, no extension map unless the test sets one.
#ifndef VESPRA_TESTS_ANALYSIS_FIXTURE_H
#define VESPRA_TESTS_ANALYSIS_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "analysis/application_model.h"
#include "tests/support/temp_dir_test.h"

class AnalysisDirTest : public CurrentTempDirTest {
 protected:
  void write(const std::string& name, const std::string& bytes) const { write_file(name, bytes); }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  AnalysisOutcome analyse(const std::string& start,
                          const std::optional<std::string>& procedure = std::nullopt) {
    return analyse_application(StartCommand{procedure, start}, settings_, options_, &model_);
  }

  AnalysisSettings settings_;
  AnalysisOptions options_;
  ApplicationModel model_;
};

#endif  // VESPRA_TESTS_ANALYSIS_FIXTURE_H
