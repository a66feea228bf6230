// appxref/run_state.h: everything one analysis keeps between its steps, in one record.
// The analyser's modules (lexer, command file stack, parser actions, call tree, listings) share
// this state; each module owns the part named after it and only reads the others. A run starts
// from a fresh AppxrefRun (reset_run), so two analyses in one process share nothing; after a run
// the recorded facts (the call tree, the cross-reference records, the error entries, the
// commands naming database objects) stay readable here until the next reset.
// Guarantees:
//   1. reset_run closes every file the run opened and frees every message, then leaves the state
//      as a new AppxrefRun has it; the destructor does the same.
//   2. Texts kept here respect the analyser's bounds: a word 79 characters, a physical line 511,
//      a statement 4,999, a node text 1,053; longer input is cut at the bound.
//   3. fatal() ends the run at once by throwing AppxrefFatal, which run_appxref turns into the
//      exit code after flushing and closing the open files.
#ifndef VESPRA_APPXREF_RUN_STATE_H
#define VESPRA_APPXREF_RUN_STATE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appxref/text_files.h"
#include "common/text_file.h"
#include "common/messages.h"
#include "common/run_frame.h"
#include "platform/platform.h"

// Bounds of the analyser's texts.
constexpr size_t kWordMax = 79;          // a word, and a parser value
constexpr size_t kLineTextMax = 511;     // a physical line as read so far
constexpr size_t kStatementMax = 4999;   // a statement, and an error text
constexpr size_t kNodeTextMax = 1053;    // a node's text, and the error list's heading
constexpr size_t kStartCommandMax = 80;
constexpr size_t kDirPrefixMax = 79;
constexpr int kMaxDepth = 9;             // command files open at once
constexpr int kMessageSlots = 50;
constexpr size_t kStatementWordsMax = 2500;  // words kept of one command (CommandRecord)

// Token numbers that the lexer, the parser's helpers and the listings share.
enum : int16_t {
  kTokEndOfInput = 0,
  kTokEndOfFile = 4,          // the end-of-file mark
  kTokRun = 257, kTokInput = 258, kTokCall = 259, kTokZip = 260, kTokChoose = 261,
  kTokDisplay = 262, kTokPlayback = 263,
  kTokCommandHeader = 278, kTokMenuHeader = 279, kTokScreen = 280,
  kTokReturn = 281, kTokExit = 282, kTokQuit = 283,
  kKindQuitAlone = 284,       // QUIT without TO: a node kind, never a token
  kTokRename = 285, kTokErase = 295, kTokCopy = 296, kTokReload = 297, kTokRestore = 298,
  kTokType = 299, kTokEnter = 300, kTokLoad = 302, kTokEnd = 303, kTokRecord = 304,
  kTokOpen = 305, kTokOutput = 310, kTokDevice = 311, kTokDefine = 313,
  kTokWord = 321, kTokString = 322, kTokLineEnd = 323,
};
constexpr int16_t kKindStart = 1;      // the start node
constexpr int16_t kKindLevelEnd = 0;   // a node that closes a level of the tree
constexpr int16_t kSectionCommand = 278;
constexpr int16_t kSectionMenu = 279;
constexpr int16_t kGenericTable = 279;  // the keyword table of unmodelled commands

// Results of open_command_file.
enum : int16_t {
  kOpenOk = 0,
  kOpenMissing = 1,
  kOpenNoProcedure = 2,
  kOpenTooDeep = 5,
  kOpenRecursive = 7,
  kOpenNotFollowed = 99,
};

struct AppxrefFatal {
  int code;
};
// Ends the run with the exit code.
[[noreturn]] void fatal(int code);

// One pair of the extension map: a name whose extension begins with source is opened with
// replacement instead. Each is at most three characters (the configuration's fields).
struct ExtensionPair {
  std::string replacement;
  std::string source;
};

struct AppxrefConfig {
  int8_t xref_width = 0;          // line width of the cross-reference
  bool call_tree_wanted = false;
  int32_t xref_level = 0;         // 0: no cross-reference
  std::string output_name;        // the main output file
  std::string dir_prefix;         // put before bare command file names
  int8_t indent_width = 0;        // blanks per nesting level in the call tree
  std::array<ExtensionPair, 3> extension_map;
  std::string remembered_extension;  // what the last replacement of map_extension overwrote
};

enum class FirstTokenRule { kNone, kDollarRequired, kDollarForbidden };

struct StartInfo {
  bool procedure_form = false;
  std::string procedure;          // procedure form only
  std::string file_argument;      // the start file as given on the command line
  std::string start_command;      // "RUN x" or "RUN x IN y"
  std::string start_path;         // DirPrefix + start file, after map_extension
  std::string file_date_text;     // " MM/DD/YY  HH:MMam" of the start file; empty when unknown
  int64_t file_size = 0;
  std::string run_date_text;      // "MM/DD/YY"
};

struct LexerState {
  int16_t section_mode = 0;       // 278 $COMMAND block, 279 $MENU/$FUNCTION/$SCREEN block, 0 plain
  int16_t keyword_state = -1;     // the command whose keyword table is in use; -1 reset requested
  int16_t sub_state = 0;          // a table chosen by the parser inside a command
  bool at_command_start = false;
  int16_t command_token = 0;      // the command recognised from its first three letters
  int32_t define_line = 0;        // the line on which the last DEFINE began
  std::string pending_word;
  bool pending_implied_end = false;  // pending_word is an END implied by the end of a file
  bool implied_end = false;       // the word scan_word gave last is such an END
  int pushback_char = 0;          // 0: none
  int32_t paren_depth = 0;
  bool in_string = false;
  int32_t quote_count = 0;
  int32_t plus_count = 0;
  std::string line_text;          // the physical line read so far
  std::string statement_text;     // the last completed statement
  int32_t current_line = 0;       // its line number
  int last_char = 0;
  bool continuation = false;      // a line ending in "+" is being continued
  FirstTokenRule first_token_rule = FirstTokenRule::kNone;
  std::string token_text;         // the last word looked up
  std::string previous_token;     // token_text when next_token was entered
};

struct FileFrame {
  TextReader stream;
  int32_t line_counter = 0;       // physical lines read
  int64_t chars_read = 0;         // characters read from this file
  bool line_counted = false;      // this line was already counted at a ";"
  bool implied_end_given = false; // the current LOAD or DEFINE had its END implied already
  bool eof_end_given = false;     // the END closing whatever took the end-of-file mark was given
  std::string display_name;       // the name as written in the command
  std::optional<std::string> procedure;
  std::string file_name;          // the name as opened, after map_extension
};

struct FileStack {
  std::array<FileFrame, kMaxDepth> frames;
  int depth = 0;                  // frames in use; frames[depth - 1] is read
  int64_t chars_read = 0;         // characters read from command files in this run
  bool parsing_started = false;
  bool eof_pending = false;       // the parser reduced the end-of-file mark of the top file
};

// One node of the call tree. Nodes live in creation order in CallTree::nodes, which is also the
// order of the tree's walk; links are indexes, -1 for none.
struct CallNode {
  int32_t child = -1;
  int32_t parent = -1;
  int32_t next = -1;
  std::optional<std::string> text;
  int16_t kind = 0;
  std::optional<std::string> file;
  std::optional<std::string> procedure;
  std::optional<std::string> calling_file;
  int32_t line = 0;
  int16_t found = 0;
};

// The call tree's nodes in creation order, held in blocks of kBlockNodes: a growing tree never
// moves its nodes into a larger array, so it never holds two copies of them, and a node stays
// where it is once made.
class NodeList {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  void push_back(CallNode node) {
    if (size_ % kBlockNodes == 0) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlockNodes);
    }
    blocks_.back().push_back(std::move(node));
    ++size_;
  }
  CallNode& operator[](size_t i) { return blocks_[i / kBlockNodes][i % kBlockNodes]; }
  const CallNode& operator[](size_t i) const { return blocks_[i / kBlockNodes][i % kBlockNodes]; }

 private:
  static constexpr size_t kBlockNodes = 4096;
  std::vector<std::vector<CallNode>> blocks_;
  size_t size_ = 0;
};

struct CallTree {
  NodeList nodes;                 // nodes[0] is the root
  int32_t current = 0;            // the last node made
};

// A cross-reference record, as sorted and listed.
struct XrefRecord {
  int16_t kind = 0;
  std::string file;
  std::string name;
  std::string calling_file;
  int32_t line = 0;
};

// An entry of the error list, as written, with what the written entry leaves out.
struct ErrorEntry {
  std::string label;
  std::string file_name;          // the file's name up to its first ".", at most 8 characters
  int32_t line = 0;
  std::string text;               // cut to 50 characters
  int label_slot = 0;             // the label's message slot: 1-4 a failed target, 5 syntax
  std::string source_name;        // the display name of the file holding the statement
  std::string statement;          // the whole text, as the entry was made of it
};

struct ErrorListState {
  std::string label;              // of the entry being made
  int label_slot = 0;
  std::string text;
  int32_t line = 0;
  bool errors_written = false;
  std::vector<ErrorEntry> entries;
};

// What the parser's actions keep between actions.
struct ActionContext {
  std::string node_text;          // indentation and statement text of the current command
  int32_t node_line = 0;
  std::string caller_name;        // display name of the file holding the command
  std::string menu_name;
  std::string rename_old;
  std::string rename_new;
  std::string load_file;
  int16_t found = 0;
  bool pending_error = false;     // a syntax error waits for its statement's terminator
  int lookahead = 0;              // the last token handed to the parser
  int64_t tokens_read = 0;
  std::vector<std::string> statement_words;  // the words of the command being read
  int32_t statement_line = 0;     // the line its first word is on
  bool statement_ended = false;   // the last token read was a terminator
};

// A command that names a database object the call tree does not hold. The listings do not use
// these; tools that check an application against its database do.
//   ENTER form ...: kind ENTER, words {form}; ENTER VARIABLE ... USING form: the same
//   LOAD table ...: kind LOAD, words {table}
//   CHOOSE var FROM #FORMS (#TABLES, ...): kind CHOOSE, words {the #-word as written}
//   a command outside the grammar (PRINT, EDIT, SELECT, ...): kind 0, words: all its words as
//   read (a string constant as "\"SCONST\"", a single character as itself)
struct CommandRecord {
  int16_t kind = 0;
  std::vector<std::string> words;
  std::string calling_file;       // display name of the file holding the command
  int32_t line = 0;
};

// Characters of command text an analysis may read; past them further targets are refused, and
// a single file longer than that ends there. Every call is followed, so files that run each other many times over
// nine levels would take the number of calls to the ninth power, and a device named as a command
// file would never end; no real application comes near this.
constexpr int64_t kDefaultReadBudget = int64_t{1} << 30;

struct ProgressLine;

// Settings of a run that are not arguments; a real run keeps the defaults.
struct AppxrefOptions {
  RunClock clock;                 // the run date; tests fix its time
  int64_t read_budget = kDefaultReadBudget;
  ProgressLine* progress = nullptr;  // shows how far the analysis is (appxref/analysis_progress.h)
};

// What the progress line counts.
struct AnalysisCounts {
  int64_t files_opened = 0;       // command files opened, the start file included
  int64_t lines_read = 0;         // line ends read from command files
};

struct AppxrefRun {
  AppxrefOptions options;
  AnalysisCounts counts;
  std::vector<char*> message_slots = std::vector<char*>(kMessageSlots, nullptr);
  MessageCatalogue messages{nullptr, 0};
  AppxrefConfig config;
  StartInfo start;
  int16_t exit_status = 0;
  LexerState lexer;
  FileStack files;
  CallTree tree;
  ErrorListState errors;
  ActionContext actions;
  std::vector<XrefRecord> xref_records;  // as listed in the cross-reference
  std::vector<CommandRecord> commands;   // in the order the commands were read
  bool xref_non_empty = false;
  TextFile error_list;            // "errlist.txt"
  TextFile output;                // the main output file
  TextFile xref_out;              // "xrefout.txt"

  AppxrefRun();
  ~AppxrefRun();
  AppxrefRun(const AppxrefRun&) = delete;
  AppxrefRun& operator=(const AppxrefRun&) = delete;
};

// Closes the run's files, frees its messages and starts it afresh (options are kept).
void reset_run(AppxrefRun* run);
// Flushes and closes every file the run has open (listings and command files).
void close_run_files(AppxrefRun* run);
// Message k of the catalogue, "" when the file had no such line.
const char* message(const AppxrefRun* run, int slot);

#endif  // VESPRA_APPXREF_RUN_STATE_H
