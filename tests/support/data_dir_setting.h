// tests/support/data_dir_setting.h: the setting VESPRA_DATA_DIR for the length of a scope.
// A program of the build tree finds the source tree's message files when they are not in its
// current directory; a test of what a program does without its message file sets the setting
// empty for the scope (only the current directory is searched), in this process and in the
// programs it starts. The setting as it was comes back at the end of the scope.
#ifndef VESPRA_TESTS_SUPPORT_DATA_DIR_SETTING_H
#define VESPRA_TESTS_SUPPORT_DATA_DIR_SETTING_H

#include <cstdlib>
#include <optional>
#include <string>

class DataDirSetting {
 public:
  explicit DataDirSetting(const std::string& value = "") {
    if (const char* was = std::getenv(kName)) was_ = was;
    setenv(kName, value.c_str(), 1);
  }
  ~DataDirSetting() {
    if (was_.has_value()) setenv(kName, was_->c_str(), 1);
    else unsetenv(kName);
  }
  DataDirSetting(const DataDirSetting&) = delete;
  DataDirSetting& operator=(const DataDirSetting&) = delete;

 private:
  static constexpr const char* kName = "VESPRA_DATA_DIR";
  std::optional<std::string> was_;
};

#endif  // VESPRA_TESTS_SUPPORT_DATA_DIR_SETTING_H
