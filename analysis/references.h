// analysis/references.h: every reference a command makes, as the application model lists it.
// A reference names one object and says what the command does with it (its role), which command
// it is (the token, and the command word), the file and line of the command, and for a command
// file whether the analysis could follow it. The references of the call tree's nodes are made
// with the nodes; the commands that name database objects the tree does not hold add theirs:
//   ENTER form ...                        a form (and ENTER ... FROM file a file read)
//   ENTER VARIABLE ... USING form         a form
//   LOAD table ...                        a table (and LOAD ... FROM file a file read)
//   CHOOSE var FROM #FORMS (#TABLES ...)  an object list: whatever the user picks from it
//   PRINT report ...                      a report          (commands outside the grammar,
//   EDIT, BROWSE, SELECT, DELETE ...      FROM name: a table or view; USING name: a form
//                                                            read from their words)
// Names are kept as the commands write them (a variable or a pattern too); a command file run
// or entered is named as the call tree names it, DirPrefix included.
// Guarantees:
//   1. References are listed in the order the analysis read their commands; a command file read
//      twice by the analysis gives its references twice.
//   2. line is the call tree node's line for a reference that is a node (the line of the
//      statement's end, or of a DEFINE's start) and the line of the command's first word for
//      the others.
#ifndef VESPRA_ANALYSIS_REFERENCES_H
#define VESPRA_ANALYSIS_REFERENCES_H

#include <cstdint>
#include <string>
#include <vector>

enum class ReferenceRole : uint8_t {
  kCommandFile,   // RUN, INPUT, QUIT TO: a command file, or a procedure in one (file)
  kProgram,       // ZIP, CALL: a program the command starts
  kFileRead,      // PLAYBACK, TYPE, COPY's source, RENAME's old name, LOAD ... FROM,
                  // ENTER ... FROM, DISPLAY of a file, CHOOSE from a menu file
  kFileWritten,   // OUTPUT, RECORD, COPY's destination, RENAME's new name
  kMenu,          // CHOOSE var FROM menu [IN file]: a $MENU section of file
  kScreen,        // DISPLAY name [IN file]: a section of file
  kForm,
  kReport,
  kTable,
  kTableOrView,
  kObjectList,    // CHOOSE ... FROM #DATABASE, #TABLES, #VIEWS, #FORMS, #REPORTS, #COLUMNS
  kOther,         // ERASE, RELOAD, RESTORE, OPEN, DEFINE: a name the command takes
};

struct Reference {
  ReferenceRole role = ReferenceRole::kOther;
  int16_t command = 0;          // the command's token (analysis/tokens.h); 0 outside the grammar
  std::string command_word;     // the command's keyword ("CHOOSE"), or outside the grammar its
                                // first word in capitals ("PRINT")
  std::string name;             // the object named, as written
  std::string file;             // the file that holds name (a procedure, menu or screen), or ""
  std::string calling_file;     // display name of the file holding the command
  int32_t line = 0;
  bool followed = false;        // kCommandFile: the target was opened
};

// The references of a command outside the grammar, from its words as read (a string constant
// as "\"SCONST\"", a single character as itself), appended to *out.
void add_unmodelled_references(const std::vector<std::string>& words,
                               const std::string& calling_file, int32_t line,
                               std::vector<Reference>* out);

// "run", "program", "read", "write", "menu", "screen", "form", "report", "table",
// "table-or-view", "object-list", "other".
const char* reference_role_name(ReferenceRole role);

#endif  // VESPRA_ANALYSIS_REFERENCES_H
