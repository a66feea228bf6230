// platform/paths.cpp: DOS file names on a Linux file system.
// A DOS name becomes a host path: backslashes and slashes both separate directories, a leading
// "X:" stands for the directory that VESPRA_DRIVE_X maps the letter to (an unmapped letter names
// no drive), and each existing component is found case-blind, component by component.
// Guarantees:
//   1. An exact spelling wins over case-blind matches; among several case-blind matches (and no
//      exact one) the one first in byte order is taken, so a look-up always gives the same file.
//   2. For a name to create, only the directory part is resolved; the last component keeps the
//      spelling the caller gave.
//   3. Nothing is created or changed on disk here.
//   4. A case-blind look-up answers from a directory listing read earlier only while the
//      directory cannot have changed since (see Listing); the answer is the one a new reading
//      would give.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/plat_internal.h"
#include "platform/platform.h"

namespace {

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string join(const std::string& base, const std::string& comp) {
  if (base.empty()) return comp;
  if (base.back() == '/') return base + comp;
  return base + "/" + comp;
}

bool exists_no_follow(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string upper_name(const char* name) {
  std::string out = name;
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// A directory read once: for each name in capitals, its first spelling in byte order. A program
// that looks up many names that are not spelled exactly (command files run but missing, say)
// would otherwise read the whole directory for each of them. A listing serves again only while
// the directory is the same one with the same times of last change (of its entries, and of the
// directory itself, which no program can set back), and those lie at least two seconds before
// the listing was read: an entry made or removed since then moves the times to after the
// reading, which even a coarse file-system clock cannot make equal to them.
struct Listing {
  std::string dir;
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec changed {}, status_changed {};
  std::unordered_map<std::string, std::string> first_spelling;
};

constexpr int kListingsKept = 4;
constexpr time_t kSettledSeconds = 2;
std::vector<Listing> listings;  // the directories read last, at most kListingsKept

const Listing* listing_of(const std::string& dir) {
  const char* path = dir.empty() ? "." : dir.c_str();
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  for (const Listing& l : listings) {
    if (l.dir == dir && l.device == st.st_dev && l.inode == st.st_ino &&
        l.changed.tv_sec == st.st_mtim.tv_sec && l.changed.tv_nsec == st.st_mtim.tv_nsec &&
        l.status_changed.tv_sec == st.st_ctim.tv_sec && l.status_changed.tv_nsec == st.st_ctim.tv_nsec)
      return &l;
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  DIR* d = opendir(path);
  if (d == nullptr) return nullptr;
  Listing fresh;
  fresh.dir = dir;
  fresh.device = st.st_dev;
  fresh.inode = st.st_ino;
  fresh.changed = st.st_mtim;
  fresh.status_changed = st.st_ctim;
  while (struct dirent* e = readdir(d)) {
    auto [at, added] = fresh.first_spelling.emplace(upper_name(e->d_name), e->d_name);
    if (!added && std::strcmp(e->d_name, at->second.c_str()) < 0) at->second = e->d_name;
  }
  closedir(d);
  std::erase_if(listings, [&](const Listing& l) { return l.dir == dir; });
  if (now.tv_sec - st.st_mtim.tv_sec < kSettledSeconds ||
      now.tv_sec - st.st_ctim.tv_sec < kSettledSeconds) {
    static Listing unsettled;  // used for this look-up only, never kept
    unsettled = std::move(fresh);
    return &unsettled;
  }
  if (listings.size() >= kListingsKept) listings.erase(listings.begin());
  listings.push_back(std::move(fresh));
  return &listings.back();
}

// Finds comp in directory dir case-blind. Exact spelling first, then the first case-blind match
// in byte order.
bool find_component(const std::string& dir, const std::string& comp, std::string* found) {
  if (exists_no_follow(join(dir, comp))) {
    *found = comp;
    return true;
  }
  const Listing* listing = listing_of(dir);
  if (listing == nullptr) return false;
  auto match = listing->first_spelling.find(upper_name(comp.c_str()));
  if (match == listing->first_spelling.end()) return false;
  *found = match->second;
  return true;
}

std::string absolute_real(const std::string& path) {
  char buf[PATH_MAX];
  if (realpath(path.c_str(), buf) == nullptr) return std::string();
  return buf;
}

}  // namespace

bool plat_drive_root(char letter, std::string* root) {
  char upper = ascii_upper(letter);
  if (upper < 'A' || upper > 'Z') return false;
  char name[] = "DRIVE_X";
  name[6] = upper;
  const char* value = plat_setting(name);
  if (value == nullptr || value[0] == '\0') return false;
  std::string r = value;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  *root = r;
  return true;
}

bool plat_host_path(const char* dos_name, bool for_create, std::string* host_path) {
  if (dos_name == nullptr || dos_name[0] == '\0') {
    plat_fail(for_create ? kDosErrPathNotFound : kDosErrFileNotFound);
    return false;
  }
  std::string name = dos_name;
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::string base;
  size_t pos = 0;
  if (name.size() >= 2 && ascii_upper(name[0]) >= 'A' && ascii_upper(name[0]) <= 'Z' &&
      name[1] == ':') {
    if (!plat_drive_root(name[0], &base)) {
      plat_fail(kDosErrPathNotFound);
      return false;
    }
    pos = 2;
  } else if (name[0] == '/') {
    base = "/";
  }

  std::vector<std::string> comps;
  while (pos < name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    if (slash > pos) comps.push_back(name.substr(pos, slash - pos));
    pos = slash + 1;
  }

  for (size_t i = 0; i < comps.size(); ++i) {
    const std::string& comp = comps[i];
    bool last = i + 1 == comps.size();
    if ((for_create && last) || comp == "." || comp == "..") {
      base = join(base, comp);
      continue;
    }
    std::string found;
    if (!find_component(base, comp, &found)) {
      struct stat st;
      bool in_directory = stat(base.empty() ? "." : base.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      plat_fail(last && in_directory ? kDosErrFileNotFound : kDosErrPathNotFound);
      return false;
    }
    base = join(base, found);
  }
  if (base.empty()) base = ".";
  *host_path = base;
  return true;
}

bool plat_dos_form_of(const std::string& host_dir, std::string* dos_form) {
  std::string real = absolute_real(host_dir);
  if (real.empty()) return false;
  size_t best_len = 0;
  char best_letter = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root;
    if (!plat_drive_root(letter, &root)) continue;
    std::string root_real = absolute_real(root);
    if (root_real.empty()) continue;
    bool inside = real == root_real ||
                  (real.compare(0, root_real.size(), root_real) == 0 &&
                   (root_real == "/" || real[root_real.size()] == '/'));
    if (inside && (best_letter == 0 || root_real.size() > best_len)) {
      best_letter = letter;
      best_len = root_real.size();
    }
  }
  if (best_letter == 0) return false;
  std::string rest = real.substr(best_len == 1 ? 0 : best_len);
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  if (rest.empty() || rest[0] != '\\') rest.insert(rest.begin(), '\\');
  *dos_form = std::string(1, best_letter) + ":" + rest;
  return true;
}

bool plat_current_directory(std::string* dir) {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) == nullptr) {
    plat_fail(kDosErrPathNotFound);
    return false;
  }
  if (!plat_dos_form_of(buf, dir)) *dir = buf;
  return true;
}
