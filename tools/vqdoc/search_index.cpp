// tools/vqdoc/search_index.cpp: the search data of a site and the search library it carries.
// The data is one script that sets window.VQDOC_SEARCH to a list of entries (name, kind, page
// address from the site's root, further words, boost); the site's script builds the lunr index
// from it when a page opens, so the search works from file:// with no request.
#include <nlohmann/json.hpp>

#include "tools/vqdoc/helpers.h"
#include "tools/vqdoc/site_assets.h"

std::string lunr_library() {
  std::string bytes;
  for (const std::string& path : {data_file("lunr.min.js"), std::string("/usr/share/javascript/lunr/lunr.min.js"),
                                  std::string("/usr/share/javascript/lunr/lunr.js")})
    if (!path.empty() && read_whole_file(path, &bytes) && !bytes.empty()) return bytes;
  return "";
}

std::string search_data_script(const Site& site) {
  nlohmann::json list = nlohmann::json::array();
  for (const SearchEntry& e : site.search) {
    nlohmann::json entry = {{"name", e.name}, {"kind", e.kind}, {"url", e.page + ".html" + (e.anchor.empty() ? "" : "#" + e.anchor)}};
    if (!e.body.empty()) entry["body"] = e.body;
    if (e.boost != 1) entry["boost"] = e.boost;
    list.push_back(std::move(entry));
  }
  // The JSON goes into a script: "<" is written as \u003c so no text can close or open a tag.
  std::string json = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string safe;
  for (char c : json) safe += c == '<' ? "\\u003c" : std::string(1, c);
  return "// The search data of this site (names, kinds, pages), read by site.js.\nwindow.VQDOC_SEARCH = " + safe + ";\n";
}
