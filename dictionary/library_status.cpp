// dictionary/library_status.cpp: the library's current status in words.
#include "dictionary/library_status.h"

#include "dblib/dblib.h"

std::string library_status_words() {
  int16_t code = 0;
  Vqstatus(&code);
  const char* text = Vqstatustext(code);
  return text != nullptr ? text : "status " + std::to_string(code);
}
