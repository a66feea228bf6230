// tests/lstview/html_checks.h: checks of an HTML page that several lstview tests share.
#ifndef VESPRA_TESTS_LSTVIEW_HTML_CHECKS_H
#define VESPRA_TESTS_LSTVIEW_HTML_CHECKS_H

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

// The first group of every match of the pattern.
inline std::set<std::string> matches(const std::string& html, const char* pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it)
    found.insert((*it)[1]);
  return found;
}

// Every href="#x" has an element with id="x", and no id is given twice.
inline void expect_links_resolve(const std::string& html) {
  const std::regex id_re("id=\"([^\"]+)\"");
  std::set<std::string> ids;
  for (std::sregex_iterator it(html.begin(), html.end(), id_re), end; it != end; ++it)
    EXPECT_TRUE(ids.insert((*it)[1]).second) << "id given twice: " << (*it)[1];
  for (const std::string& target : matches(html, "href=\"#([^\"]*)\""))
    EXPECT_EQ(ids.count(target), 1u) << "no element for #" << target;
}

#endif  // VESPRA_TESTS_LSTVIEW_HTML_CHECKS_H
