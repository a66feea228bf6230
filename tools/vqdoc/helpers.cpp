// tools/vqdoc/helpers.cpp: running the tool set's programs and reading and writing whole files.
#include "tools/vqdoc/helpers.h"

#include "common/checked_output.h"
#include "common/messages.h"
#include "platform/platform.h"
#include "tools/vqdoc/site_text.h"

namespace {

bool is_file(const std::string& path) {
  PlatFileStatus status;
  return plat_file_status(path.c_str(), &status) && !status.is_directory;
}

}  // namespace

std::string tool_program(const std::string& name) {
  std::string dir;
  if (plat_program_directory(&dir)) {
    // Installed, every program lies beside vqdoc; in the build tree, the tools lie in
    // tools/NAME/ and the programs in NAME/ beside tools/.
    for (const std::string& candidate : {dir + "/" + name, dir + "/../" + name + "/" + name,
                                         dir + "/../../" + name + "/" + name})
      if (is_file(candidate) && plat_program_exists(candidate.c_str())) return candidate;
  }
  return plat_program_exists(name.c_str()) ? name : "";
}

HelperResult run_helper(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  HelperResult result;
  result.status = plat_run_filter(argv.data(), input, &result.output, &result.errors);
  return result;
}

int start_helper(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                 const std::string& out, const std::string& err) {
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return plat_start_program(argv.data(), dir.c_str(), out.c_str(), err.c_str());
}

int wait_helper(int handle) { return handle < 0 ? -1 : plat_wait_program(handle); }

std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

std::string helper_failure(int status, const std::string& errors) {
  if (status < 0) return "it did not start, or was stopped";
  const std::string line = show_text(first_line(errors));
  return "exit code " + std::to_string(status) + (line.empty() ? "" : ": " + line);
}

bool read_whole_file(const std::string& path, std::string* bytes) {
  bytes->clear();
  PlatFileStatus status;
  if (!plat_file_status(path.c_str(), &status) || status.is_directory) return false;
  const int handle = plat_open(path.c_str(), 0x40);
  if (handle < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const int32_t n = plat_read(handle, buffer, sizeof buffer);
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes->append(buffer, static_cast<size_t>(n));
  }
  plat_close(handle);
  return ok;
}

bool write_file_bytes(const std::string& path, std::string_view bytes, std::string* why) {
  CheckedOutput out;
  if (output_create(&out, path, OutputStaging::kInPlace)) {
    output_write(&out, bytes);
    if (output_close(&out)) return true;
  }
  if (why != nullptr) *why = out.error;
  return false;
}

std::string data_file(const std::string& name) {
  for (const std::string& dir : message_directories())
    if (const std::string path = dir + "/" + name; is_file(path)) return absolute_path(path);
  return "";
}

std::string message_file(const std::string& name) {
  if (is_file(name)) return absolute_path(name);
  return data_file(name);
}

std::string absolute_path(const std::string& name) {
  std::string host;
  if (!plat_host_path(name.c_str(), true, &host)) return "";
  if (!host.empty() && host[0] == '/') return host;
  std::string cwd;
  if (!plat_current_directory(&cwd) || !plat_host_path(cwd.c_str(), false, &cwd)) return "";
  return cwd + (cwd.back() == '/' ? "" : "/") + host;
}
