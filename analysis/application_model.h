// analysis/application_model.h: an application as its command files make it, read from its start
// command by one call, analyse_application().
// The analysis parses the start file (a command file, RUN x, or a procedure in a procedure file,
// RUN x IN y) with the grammar of the command language and follows every RUN, INPUT and QUIT TO
// into further command files, as the settings say. The model it returns holds:
//   - the call tree: every reference as a node, in the order met, nested by the files entered
//     (analysis/call_tree.h); the listings of appxref are written from it;
//   - the references: every object a command names, what it does with it, and the file and line
//     of its name (analysis/references.h); and the unplaced words of the commands outside the
//     grammar, names it cannot place;
//   - the files read: each command file the analysis opened, once, under the name it opened;
//   - the procedures run: the start procedure and each procedure a RUN found;
//   - the error list: syntax errors and targets that were not followed (analysis/error_list.h).
// Guarantees:
//   1. No file is written and no message file or "TAVO.CFG" is read: the settings bring what the
//      analysis needs. Every command file opened is closed again when the call returns.
//   2. The model's memory is linear in the command text read: one node and one reference per
//      reference a command makes, one entry per error, one name per file opened.
//   3. An analysis that ends early (the outcomes other than kAnalysed) leaves what it had read so
//      far in the model; the callers stop there.
#ifndef VESPRA_ANALYSIS_APPLICATION_MODEL_H
#define VESPRA_ANALYSIS_APPLICATION_MODEL_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/call_tree.h"
#include "analysis/error_list.h"
#include "analysis/lexer.h"
#include "analysis/references.h"
#include "analysis/settings.h"

constexpr size_t kStartCommandMax = 80;

// Where an application starts: a command file, or a procedure in a procedure file. The file is
// named as the start command names it; DirPrefix goes before it as before any other name.
struct StartCommand {
  std::optional<std::string> procedure;
  std::string file;
};
// "RUN x" or "RUN x IN y", cut to 80 characters: the text of the call tree's start node.
std::string start_command_text(const StartCommand& start);

struct ProcedureRun {
  std::string file;               // as the call tree names it (DirPrefix included)
  std::string procedure;
};

struct ApplicationModel {
  std::string start_command;
  CallTree tree;
  std::vector<Reference> references;
  std::vector<UnplacedWord> unplaced_words;  // made with the references
  std::vector<std::string> files_read;
  std::vector<ProcedureRun> procedures;
  std::vector<ErrorEntry> errors;
  bool errors_listed = false;     // an entry was made (or a failed target labelled)
  int64_t chars_read = 0;         // characters of command text read, every file counted
  // 1 when a target file could not be opened, 2 when a procedure was missing, the last such
  // failure deciding; 0 when every target was found (or not followed).
  int16_t target_status = 0;
  // Why the start could not be opened (AnalysisOutcome::kStartNotOpened): the system's reason
  // for its file ("No such file or directory"), or kStartProcedureMissing; "" otherwise.
  std::string start_problem;
};

// The start_problem of a start procedure that its file does not hold.
constexpr const char kStartProcedureMissing[] = "the procedure is not in the file";

struct AnalysisProgress;

// What a program adds to an analysis besides its settings.
struct AnalysisOptions {
  // The reference list (and the unplaced words) is made unless a caller that writes only from
  // the call tree and the error list (appxref's listings) leaves it out; the rest of the model
  // is the same either way.
  bool keep_references = true;
  int64_t read_budget = kDefaultReadBudget;
  AnalysisProgress* progress = nullptr;  // counts and shows how far it is (analysis/progress.h)
  ErrorSink on_error;                    // told of each error entry as it is made
};

enum class AnalysisOutcome {
  kAnalysed,                     // the whole application was read
  kProcedureFileWithoutDollar,   // the start procedure's file does not begin with a "$" word
  kCommandFileWithDollar,        // the start command file begins with a "$" word
  kStartNotOpened,               // the start file (or its procedure) cannot be opened as asked
  kNoMemory,
};

AnalysisOutcome analyse_application(const StartCommand& start, const AnalysisSettings& settings,
                                    const AnalysisOptions& options, ApplicationModel* model);

#endif  // VESPRA_ANALYSIS_APPLICATION_MODEL_H
