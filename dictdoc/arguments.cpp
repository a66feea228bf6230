// dictdoc/arguments.cpp: the command line: database, report file, selector, password and the
// optional SHOWPW. Arguments that do not fit the buffers they are meant for are refused whole.
#include <strings.h>

#include "dictdoc/dictdoc.h"

const char* dictdoc_usage() {
  return "usage: dictdoc DATABASE REPORT-FILE SELECTOR(0-6) PASSWORD [SHOWPW]";
}

int parse_arguments(int argc, const char* const* argv, DictdocArgs* args) {
  if (argc < 5 || argc > 6) return kExitUsage;
  for (int i = 1; i < argc; ++i)
    if (argv[i] == nullptr) return kExitUsage;
  args->database = argv[1];
  args->report_path = argv[2];
  args->selector = argv[3];
  args->password = argv[4];
  args->show_passwords = false;
  if (argc == 6) {
    if (strcasecmp(argv[5], "SHOWPW") != 0) return kExitUsage;
    args->show_passwords = true;
  }
  if (args->database.size() > kMaxPathChars || args->report_path.size() > kMaxPathChars ||
      args->password.size() > kMaxPasswordChars)
    return kExitUsage;
  return kExitOk;
}
