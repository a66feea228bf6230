// tools/vqdict/open_db.cpp: opening databases and writing output files.
#include "tools/vqdict/open_db.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

// Helpers around the library's status and the platform's file calls, which report failure as text
// in *why. open_database takes its reason from library_status_text, which must therefore run
// before another library call changes the status.
std::string library_status_text() {
  int16_t code = 0;
  const char* message = Vqstatus(&code);
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) text = "library failure";
  return text + " (status " + std::to_string(code) + ")";
}

DbHandle* open_database(const std::string& base, int kind, const std::string& user, std::string* why) {
  DbHandle* db = Vqopendb(base.c_str(), static_cast<int16_t>(kind == 0 ? kDbKindVqf : kind));
  if (db == nullptr) {
    // Kept from the first attempt, so if the second kind fails too, the message still gives the
    // first reason. Only "not found" leads to a second attempt; other failures are reported at
    // once.
    std::string first = library_status_text();
    int16_t code = 0;
    Vqstatus(&code);
    if (kind == 0 && code == kStatusDbNotFound) db = Vqopendb(base.c_str(), kDbKindVqs);
    if (db == nullptr) {
      *why = base + ": " + first;
      return nullptr;
    }
  }
  if (!user.empty()) Vquser(db, user.c_str());
  return db;
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string* why) {
  int handle = plat_create(path.c_str());
  if (handle < 0) {
    *why = "cannot create " + path + " (DOS error " + std::to_string(plat_last_error()) + ")";
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    // Pieces of at most 1 MiB fit the int32_t count: 2,500,000 bytes go out as 1,048,576 twice,
    // then 402,848.
    const int32_t chunk = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (plat_write(handle, bytes.data() + done, chunk) != chunk) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(chunk);
  }
  // Closed even after a failed write, and a failing close also makes the result false.
  if (plat_close(handle) != 0) ok = false;
  if (!ok) *why = "cannot write " + path + " (DOS error " + std::to_string(plat_last_error()) + ")";
  return ok;
}
