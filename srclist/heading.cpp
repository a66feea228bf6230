// srclist/heading.cpp: the heading texts; see heading.h.
#include "srclist/heading.h"

#include <cstdio>
#include <cstring>

#include "common/layout_codes.h"

// A name without a separator comes back whole, one that ends in a separator gives an empty string,
// and a drive prefix such as "C:" stays because a colon does not count.
std::string heading_file_name(const char* file_name) {
  const char* name = file_name;
  for (const char* p = file_name; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  return name;
}

std::string heading_text_1(const std::string& file_name, const std::string& file_date,
                           int64_t file_size) {
  char info[96];
  std::snprintf(info, sizeof info, "FILE INFO: %-18s  %8lld bytes", file_date.c_str(),
                static_cast<long long>(file_size));
  const char* title = layout_code(LayoutCode::kCL);
  return std::string(layout_code(LayoutCode::kSH)) + title +
         "VESPRA DOCUMENTER PLAIN SOURCE LISTING\r\n" + title + "FOR FILE: " + file_name +
         "\r\n\r\n" + info + std::string(16, ' ');
}

std::string heading_text_2(const std::string& run_date) {
  return "RUN DATE : " + run_date + "\r\n" + std::string(61, ' ') + "PAGE     : %d\r\n\r\n" +
         layout_code(LayoutCode::kEH) + "\r\n";
}
