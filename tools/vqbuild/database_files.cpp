// tools/vqbuild/database_files.cpp: the replacement of a database's files (see database_files.h).
#include "tools/vqbuild/database_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/vqbuild/build_error.h"
#include "tools/vqbuild/output_file.h"

namespace fs = std::filesystem;

namespace {

// A name that is there, a link that points nowhere included (rename moves the link itself).
bool present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames; the reason in *why on failure.
bool moved(const std::string& from, const std::string& to, std::string* why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) *why = ec.message();
  return !ec;
}

bool removed(const std::string& path, std::string* why) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) *why = ec.message();
  return !ec;
}

std::string three_names(const DatabaseNames& names) {
  return names.final_name(1) + ", " + names.final_name(2) + " and " + names.final_name(3);
}

// The files of index runs that a run killed at the wrong moment could leave (they are removed
// from the directory as soon as they are made).
std::vector<std::string> run_leftovers(const DatabaseNames& names) {
  std::vector<std::string> found;
  const fs::path prefix(names.run_prefix());
  const std::string stem = prefix.filename().string();
  fs::path dir = prefix.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > stem.size() + 4 && name.compare(0, stem.size(), stem) == 0 &&
        name.compare(name.size() - 4, 4, ".tmp") == 0)
      found.push_back((prefix.parent_path() / name).string());
  }
  return found;
}

}  // namespace

std::string DatabaseNames::final_name(int digit) const {
  return base + std::to_string(digit) + (kind == 2 ? ".vqs" : ".vqf");
}
std::string DatabaseNames::temp_base() const { return base + "~tmp"; }
std::string DatabaseNames::temp_name(int digit) const {
  return temp_base() + std::to_string(digit) + (kind == 2 ? ".vqs" : ".vqf");
}
std::string DatabaseNames::old_name(int digit) const {
  return base + "~old" + std::to_string(digit) + (kind == 2 ? ".vqs" : ".vqf");
}
std::string DatabaseNames::marker_name() const { return base + "~commit"; }
std::string DatabaseNames::run_prefix() const { return base + "~run"; }

void recover_interrupted_run(const DatabaseNames& names, std::vector<std::string>* notes) {
  std::string why;
  if (present(names.marker_name())) {
    // The new files were complete when the marker was made: the replacement is finished.
    for (int digit : {2, 3, 1}) {
      if (present(names.temp_name(digit)) && !moved(names.temp_name(digit), names.final_name(digit), &why))
        fail_at(0, "an earlier run was stopped while it replaced " + three_names(names) +
                       ", and the replacement cannot be finished: cannot replace " +
                       names.final_name(digit) + ": " + why);
    }
    for (int digit = 1; digit <= 3; ++digit)
      if (present(names.old_name(digit)) && !removed(names.old_name(digit), &why))
        fail_at(0, file_failure("remove", names.old_name(digit), 0) + ": " + why);
    if (!removed(names.marker_name(), &why))
      fail_at(0, file_failure("remove", names.marker_name(), 0) + ": " + why);
    notes->push_back("an earlier run was stopped while it replaced " + three_names(names) +
                     "; that replacement is finished now");
    return;
  }
  std::vector<std::string> leftovers;
  for (int digit = 1; digit <= 3; ++digit)
    for (const std::string& name : {names.temp_name(digit), names.old_name(digit)})
      if (present(name)) leftovers.push_back(name);
  for (const std::string& name : run_leftovers(names)) leftovers.push_back(name);
  if (leftovers.empty()) return;
  std::string list;
  for (const std::string& name : leftovers) {
    if (!removed(name, &why)) fail_at(0, file_failure("remove", name, 0) + ": " + why);
    list += (list.empty() ? "" : ", ") + name;
  }
  notes->push_back("removed " + list + ", left by an earlier run that was stopped before it replaced the database");
}

void replace_database(const DatabaseNames& names) {
  std::string why;
  {
    errno = 0;
    FILE* marker = std::fopen(names.marker_name().c_str(), "wb");
    if (marker == nullptr || std::fclose(marker) != 0)
      fail_at(0, file_failure("create", names.marker_name(), errno));
  }
  std::vector<int> aside, placed;
  // Puts back what was done, newest first, and throws the failure.
  auto undo_and_fail = [&](const std::string& failure) {
    std::string undo_why;
    bool back = true;
    for (auto it = placed.rbegin(); it != placed.rend() && back; ++it)
      back = moved(names.final_name(*it), names.temp_name(*it), &undo_why);
    for (auto it = aside.rbegin(); it != aside.rend() && back; ++it)
      back = moved(names.old_name(*it), names.final_name(*it), &undo_why);
    if (!back)
      fail_at(0, failure + "; the old files could not be put back (" + undo_why +
                     "): run vqbuild again to finish the replacement");
    removed(names.marker_name(), &undo_why);
    fail_at(0, failure + "; the database is as it was");
  };
  for (int digit = 1; digit <= 3; ++digit) {
    if (!present(names.final_name(digit))) continue;
    if (!moved(names.final_name(digit), names.old_name(digit), &why))
      undo_and_fail("cannot replace " + names.final_name(digit) + ": " + why);
    aside.push_back(digit);
  }
  for (int digit : {2, 3, 1}) {
    if (!moved(names.temp_name(digit), names.final_name(digit), &why))
      undo_and_fail("cannot replace " + names.final_name(digit) + ": " + why);
    placed.push_back(digit);
  }
  // Left over only when these fail; the next run removes them then.
  for (int digit : aside) removed(names.old_name(digit), &why);
  removed(names.marker_name(), &why);
}

void remove_temp_files(const DatabaseNames& names) {
  std::error_code ec;
  for (int digit = 1; digit <= 3; ++digit) fs::remove(names.temp_name(digit), ec);
}
