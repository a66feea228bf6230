// platform/find.cpp: DOS directory search, DOS name patterns and free space.
// A pattern is matched case-blind in two parts, the name before the last dot and the extension
// after it: "?" matches one character (or the blank padding after a short part, as in a DOS
// directory entry), "*" matches the rest of its part. A pattern without a dot has an empty
// extension part, so "*" matches only names without an extension while "*.*" matches every name.
// Search results are taken whole when the search starts: "." and ".." first (for a directory
// other than the host root or a drive's root, when directories are asked for), then the other
// matching entries sorted by name (case-blind, ties in byte order), so the order is stable.
// Attributes: directory; archive for every other entry; read-only when the entry cannot be
// written (no write permission bit, or no write access for this user); hidden for a name that
// begins with "."; Linux has no system files and no volume labels. As on DOS, hidden entries and
// directories are returned only when their bits are in the filter, and a search for volume
// labels alone finds nothing. Entry times have the two-second resolution of a DOS directory entry.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/plat_internal.h"
#include "platform/platform.h"

struct PlatFind {
  std::vector<PlatFindEntry> entries;
  size_t next = 0;
};

namespace {

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool match_part(const std::string& pattern, const std::string& part) {
  size_t j = 0;
  for (char c : pattern) {
    if (c == '*') return true;
    if (c == '?') {
      if (j < part.size()) ++j;  // past the end it matches the padding
      continue;
    }
    if (j >= part.size() || ascii_upper(c) != ascii_upper(part[j])) return false;
    ++j;
  }
  return j == part.size();
}

void split_name(const std::string& name, std::string* base, std::string* ext) {
  size_t dot = name.rfind('.');
  if (name == "." || name == ".." || dot == std::string::npos) {
    *base = name;
    ext->clear();
  } else {
    *base = name.substr(0, dot);
    *ext = name.substr(dot + 1);
  }
}

bool less_case_blind(const PlatFindEntry& a, const PlatFindEntry& b) {
  size_t n = std::min(a.name.size(), b.name.size());
  for (size_t i = 0; i < n; ++i) {
    char x = ascii_upper(a.name[i]), y = ascii_upper(b.name[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

std::string real_path(const std::string& path) {
  char buf[PATH_MAX];
  if (realpath(path.c_str(), buf) == nullptr) return std::string();
  return buf;
}

bool is_root(const std::string& dir) {
  std::string real = real_path(dir);
  if (real.empty() || real == "/") return true;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root;
    if (plat_drive_root(letter, &root) && real_path(root) == real) return true;
  }
  return false;
}

bool make_entry(const std::string& path, const std::string& name, PlatFindEntry* out) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return false;
  out->name = name;
  uint8_t attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) attr |= kAttrReadOnly;
  if (name[0] == '.' && name != "." && name != "..") attr |= kAttrHidden;
  out->attributes = attr;
  out->size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  plat_local_time(st.st_mtim.tv_sec, 0, &out->modified);
  out->modified.second &= ~1;
  return true;
}

bool wanted(uint8_t attr, uint8_t filter) {
  if ((attr & kAttrHidden) && !(filter & kAttrHidden)) return false;
  if ((attr & kAttrDirectory) && !(filter & kAttrDirectory)) return false;
  return true;
}

std::string child(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

int64_t free_bytes(const std::string& host_path) {
  struct statvfs vfs;
  if (statvfs(host_path.c_str(), &vfs) != 0) return -1;
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

}  // namespace

bool plat_dos_match(const char* pattern, const char* name) {
  if (pattern == nullptr || name == nullptr || name[0] == '\0') return false;
  std::string pbase, pext, nbase, next;
  split_name(pattern, &pbase, &pext);
  split_name(name, &nbase, &next);
  return match_part(pbase, nbase) && match_part(pext, next);
}

PlatFind* plat_find_first(const char* dos_pattern, uint8_t attributes, PlatFindEntry* entry) {
  if (dos_pattern == nullptr || dos_pattern[0] == '\0') {
    plat_fail(kDosErrFileNotFound);
    return nullptr;
  }
  std::string text = dos_pattern;
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  std::string dir_part, pattern;
  size_t slash = text.rfind('/');
  if (slash != std::string::npos) {
    dir_part = text.substr(0, slash + 1);
    pattern = text.substr(slash + 1);
  } else if (text.size() >= 2 && text[1] == ':') {
    dir_part = text.substr(0, 2);
    pattern = text.substr(2);
  } else {
    dir_part = ".";
    pattern = text;
  }
  if (pattern.empty()) pattern = "*.*";  // "C:\DATA\" lists the directory

  std::string dir;
  struct stat st;
  if (!plat_host_path(dir_part.c_str(), false, &dir) || stat(dir.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode)) {
    plat_fail(kDosErrPathNotFound);
    return nullptr;
  }
  if (attributes == kAttrVolume) {
    plat_fail(kDosErrFileNotFound);
    return nullptr;
  }

  PlatFind* find = new PlatFind;
  std::vector<PlatFindEntry> rest;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (!plat_dos_match(pattern.c_str(), name.c_str())) continue;
      PlatFindEntry item;
      if (make_entry(child(dir, name), name, &item) && wanted(item.attributes, attributes))
        rest.push_back(item);
    }
    closedir(d);
  }
  if ((attributes & kAttrDirectory) && !is_root(dir)) {
    for (const char* dots : {".", ".."}) {
      PlatFindEntry item;
      if (plat_dos_match(pattern.c_str(), dots) && make_entry(child(dir, dots), dots, &item))
        find->entries.push_back(item);
    }
  }
  std::sort(rest.begin(), rest.end(), less_case_blind);
  find->entries.insert(find->entries.end(), rest.begin(), rest.end());
  if (find->entries.empty()) {
    delete find;
    plat_fail(kDosErrFileNotFound);
    return nullptr;
  }
  if (!plat_find_next(find, entry)) {
    delete find;
    return nullptr;
  }
  return find;
}

bool plat_find_next(PlatFind* find, PlatFindEntry* entry) {
  if (find == nullptr || find->next >= find->entries.size()) {
    plat_fail(kDosErrNoMoreFiles);
    return false;
  }
  *entry = find->entries[find->next++];
  return true;
}

void plat_find_close(PlatFind* find) { delete find; }

int64_t plat_free_space_drive(int drive) {
  std::string root;
  if (drive == 0) {
    std::string cwd;
    if (!plat_current_directory(&cwd)) return -1;
    if (cwd.size() >= 2 && cwd[1] == ':') {
      if (!plat_drive_root(cwd[0], &root)) return -1;
    } else {
      root = cwd;
    }
    return free_bytes(root);
  }
  if (drive < 1 || drive > 26) return -1;
  if (!plat_drive_root(static_cast<char>('A' + drive - 1), &root)) return -1;
  return free_bytes(root);
}

int64_t plat_free_space_path(const char* dos_name) {
  std::string path;
  if (!plat_host_path(dos_name, true, &path)) return -1;
  int64_t bytes = free_bytes(path);
  if (bytes >= 0) return bytes;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return free_bytes(".");
  return free_bytes(slash == 0 ? "/" : path.substr(0, slash));
}
