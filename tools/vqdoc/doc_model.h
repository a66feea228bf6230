// tools/vqdoc/doc_model.h: what one vqdoc site documents, as plain records: the database's
// dictionary, the application read from its start command, the relationships between tables,
// the checker's findings, the changes since an older copy and the printable listings.
// The writers (HTML and Markdown) read only this record; the gathering fills it.
// Texts are UTF-8 for showing (a database or command file byte that is no UTF-8 is taken as
// code page 437, a control byte as its caret form); a command file's words are matched with the
// database's names in that form.
// Guarantees:
//   1. Tables, views, forms and reports are in name order, rules in number order, files in the
//      order the analysis read them; every list keeps that order on every run.
//   2. A name that an object's page links to is either in the model (it gets its page) or is
//      shown without a link and marked missing.
#ifndef VESPRA_TOOLS_VQDOC_DOC_MODEL_H
#define VESPRA_TOOLS_VQDOC_DOC_MODEL_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct DocColumn {
  std::string name;
  std::string type;        // INTEGER ... NOTE, "" for a code outside 1-8
  int type_code = 0;
  int length = 0;
  int position = 0;        // one-based order in the table
  int offset = 0;          // byte offset of the value in the row
  bool indexed = false;
  std::string expression;  // a computed column's expression, "" otherwise
};

struct DocTable {
  std::string name;
  int64_t rows = 0;
  bool read_password = false, modify_password = false;
  std::vector<DocColumn> columns;
};

struct DocViewColumn {
  std::string name, type;
  int length = 0;
  std::vector<std::string> tables;
};

struct DocView {
  std::string name;
  std::vector<DocViewColumn> columns;
  std::optional<std::string> where;
};

struct DocCondition {
  std::string text;             // with its connector, as the rule reads
  std::string connector, op, value;
  std::string column, table;    // the tested column and its table ("" when the rule's own)
  std::string column2, table2;  // a column of another table it is compared with
};

struct DocRuleTarget {
  std::string table, message;
};

struct DocRule {
  int number = 0;
  std::string text;
  std::vector<DocCondition> conditions;
  std::vector<DocRuleTarget> targets;  // the tables it checks, each with its message
};

struct DocForm {
  std::string name;
  std::vector<std::string> tables;
  bool complete = true;
};

struct DocReport {
  std::string name, table;
};

struct DocSetting {
  std::string name, value;
};

struct DocDatabase {
  std::string path;  // as given on the command line
  int kind = 0;
  bool owner = false;
  int format = 0;
  std::vector<DocSetting> settings;
  std::vector<DocTable> tables;
  std::vector<DocSetting> system_tables;  // name and row count
  std::vector<DocView> views;
  std::vector<DocRule> rules;
  std::vector<DocForm> forms;
  std::vector<DocReport> reports;
  std::vector<std::string> refused;       // system tables the user may not read
  std::vector<std::string> damaged;       // system tables the library fails on ("NAME: why")
  // A system table the user may not read ("RULES"), whose part of the site is then missing.
  bool is_refused(const std::string& table) const {
    for (const std::string& t : refused)
      if (t == table) return true;
    return false;
  }
};

// A relationship between two tables: declared by a rule, a view, a form or a computed column, or
// inferred from a column that has the name and type of another table's indexed column.
struct DocRelation {
  std::string kind;                     // rule, view, form, computed, inferred
  std::string from_table, from_column;  // from_column "" when the whole table relates
  std::string to_table, to_column;
  std::string via;                      // the rule, view, form or computed column it comes from
  std::string reason;                   // why, in words
  bool inferred() const { return kind == "inferred"; }
};

struct DocLine {
  std::string text;  // the line as shown (show_text()), without its line end
};

struct DocFile {
  std::string key;   // one per file, as the analysis opened it (letter case as found)
  std::string name;  // the name the commands use for it (the start file's as given)
  std::vector<DocLine> lines;
  bool readable = true;
};

struct DocProcedure {
  std::string name;
  std::string file_key;
  int line = 0;      // the line of its name, under its $COMMAND line
};

// A command that names a file or an object, as the analysis recorded it.
struct DocReference {
  int kind = 0;                // the command's token (257 RUN, 258 INPUT, ...)
  std::string role;            // what the name is: "table", "table-or-view", "form", "report"
                               // (an object of the database), "run", "read", "menu", ...
  std::string name;            // an object's name as written (a quoted one without its
                               // quotes); "" for the other roles, whose name is `file`
  std::string command;         // RUN, INPUT, ... (the cross-reference's command word)
  std::string procedure;       // the procedure, menu, screen named ("" none)
  std::string file;            // the file named ("" none), as written
  std::string file_key;        // the key of that file when the analysis read it
  std::string calling_key;     // the file that holds the command
  int line = 0;                // the line the name's word begins on
};

struct DocCallNode {
  int depth = 0;               // 0 for the start
  int line = 0;
  std::string text;            // the statement, with the analyser's error label when it failed
  std::string calling_key;     // "" for the start
  std::string target_key;      // the file it continues in, "" when not followed
  std::string procedure;       // the procedure it runs, "" none
  bool failed = false;
};

struct DocError {
  std::string label, file_key, file, text;
  int line = 0;
};

// A word of a command the analysis does not model (CHANGE ... IN name) that it could not place,
// kept when it is a name of the database: it may be that object.
struct DocWord {
  std::string text;            // as written (a quoted one without its quotes)
  std::string file_key;
  int line = 0;
};

// A name of the database that a command file line holds.
struct DocUse {
  std::string kind;            // table, view, form, report
  std::string name;            // the object's name as the dictionary has it
  std::string file_key;
  int line = 0;
};

struct DocApplication {
  std::string start_command;   // RUN x or RUN x IN y
  std::vector<DocFile> files;
  std::vector<DocProcedure> procedures;
  std::vector<DocReference> references;
  std::vector<DocCallNode> call_tree;
  std::vector<DocError> errors;
  std::vector<DocWord> unplaced;   // the unplaced words that are names of the database
  std::vector<DocUse> uses;
  std::map<std::string, std::string> key_by_name;  // a file's name as the commands write it
                                                   // (letter case folded) -> its key
};

struct DocFinding {
  std::string section, kind, name, text, file_key, file, table, column;
  int line = 0;
};

struct DocChange {
  std::string area, subject, field, change, from, to, text;
};

struct DocListing {
  std::string title;           // what it is
  std::string page;            // its page in the site, "" when it could not be made
  std::string why;             // why not
};

struct DocModel {
  std::string title;
  std::string generated_by;    // "vqdoc" and the command it ran
  DocDatabase database;
  std::optional<DocApplication> application;
  std::vector<DocRelation> relations;
  bool findings_run = false;
  std::string findings_why;    // why there are none, when they could not be had
  std::vector<DocFinding> findings;
  std::vector<std::string> findings_unread;       // the dictionary tables the checker could not
                                                  // read as this user
  std::vector<std::string> findings_not_checked;  // the checks it left out for them (its keys,
                                                  // "dangling-forms")
  std::optional<std::string> since;   // the older copy compared with
  std::vector<DocChange> changes;
  std::vector<DocListing> listings;
};

#endif  // VESPRA_TOOLS_VQDOC_DOC_MODEL_H
