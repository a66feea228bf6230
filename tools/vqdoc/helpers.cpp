// tools/vqdoc/helpers.cpp: running the tool set's programs and reading and writing whole files.
#include "tools/vqdoc/helpers.h"

#include "platform/platform.h"

#ifndef VESPRA_DATA_DIR
#define VESPRA_DATA_DIR ""
#endif
#ifndef VESPRA_DATA_DIR_FROM_BIN
#define VESPRA_DATA_DIR_FROM_BIN ""
#endif
#ifndef VESPRA_MESSAGES_SOURCE_DIR
#define VESPRA_MESSAGES_SOURCE_DIR ""
#endif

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

bool write_file_bytes(const std::string& path, const std::string& bytes) {
  const int handle = plat_create(path.c_str());
  if (handle < 0) return false;
  size_t at = 0;
  bool ok = true;
  while (ok && at < bytes.size()) {
    const size_t piece = std::min<size_t>(bytes.size() - at, 1 << 20);
    const int32_t n = plat_write(handle, bytes.data() + at, static_cast<int32_t>(piece));
    ok = n == static_cast<int32_t>(piece);
    at += piece;
  }
  return plat_close(handle) == 0 && ok;
}

std::string data_file(const std::string& name) {
  std::string dir;
  const std::string from_bin = VESPRA_DATA_DIR_FROM_BIN;
  if (!from_bin.empty() && plat_program_directory(&dir) && is_file(dir + "/" + from_bin + "/" + name))
    return dir + "/" + from_bin + "/" + name;
  const std::string data_dir = VESPRA_DATA_DIR;
  return !data_dir.empty() && is_file(data_dir + "/" + name) ? data_dir + "/" + name : "";
}

std::string message_file(const std::string& name) {
  if (is_file(name)) return absolute_path(name);
  if (std::string installed = data_file(name); !installed.empty()) return installed;
  const std::string source = VESPRA_MESSAGES_SOURCE_DIR;
  return !source.empty() && is_file(source + "/" + name) ? source + "/" + name : "";
}

std::string absolute_path(const std::string& name) {
  std::string host;
  if (!plat_host_path(name.c_str(), true, &host)) return "";
  if (!host.empty() && host[0] == '/') return host;
  std::string cwd;
  if (!plat_current_directory(&cwd) || !plat_host_path(cwd.c_str(), false, &cwd)) return "";
  return cwd + (cwd.back() == '/' ? "" : "/") + host;
}
