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
// Names are kept as the commands write them (a variable or a pattern too); a name written as a
// string constant ("CUSTLIST") is its characters without the quotes; a command file run or
// entered is named as the call tree names it, DirPrefix included.
// The other words of a command outside the grammar are its unplaced words: names the analysis
// cannot place (a column, a variable, a value, or the table of a command it does not model, such
// as CHANGE ... IN name), kept with their lines for the readers that must not miss a name.
// Guarantees:
//   1. References are listed in the order the analysis read their commands; a command file read
//      twice by the analysis gives its references twice. Unplaced words likewise.
//   2. line is the line on which the name's word begins, also when the command goes on over
//      several lines (a call tree node keeps the line of the statement's end); a name that the
//      command does not write (CHOOSE's calling file) has the line of its node.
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

// A word of a command as the analysis read it.
struct CommandWord {
  std::string text;     // as written; a string constant's characters without its quotes
  int32_t line = 0;     // the line the word begins on
  bool quoted = false;  // a string constant
  bool single = false;  // a single character standing as a word of its own (= + - ...)
};

// A word of a command outside the grammar that no reference took.
struct UnplacedWord {
  std::string text;          // as CommandWord::text
  std::string calling_file;  // display name of the file holding the command
  int32_t line = 0;
};

// The references of a command outside the grammar, from its words as read, appended to *refs;
// its other words but the first (the command's) and single characters to *unplaced.
void add_unmodelled_references(const std::vector<CommandWord>& words,
                               const std::string& calling_file, std::vector<Reference>* refs,
                               std::vector<UnplacedWord>* unplaced);

// "run", "program", "read", "write", "menu", "screen", "form", "report", "table",
// "table-or-view", "object-list", "other".
const char* reference_role_name(ReferenceRole role);

#endif  // VESPRA_ANALYSIS_REFERENCES_H
