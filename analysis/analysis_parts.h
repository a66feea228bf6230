// analysis/analysis_parts.h: the record of one analysis's parts: the settings it reads by, the
// lexer, the command file stack, the call tree, the error list, the parser actions' context and
// the reference list (with the unplaced words). Each part's state is its own module's (lexer.h, file_stack.h, call_tree.h,
// error_list.h, actions.h, references.h); the parser's actions hold the record and work on each
// part through that part's calls. The call tree and the references are the model's, which the
// analysis fills.
#ifndef VESPRA_ANALYSIS_ANALYSIS_PARTS_H
#define VESPRA_ANALYSIS_ANALYSIS_PARTS_H

#include <vector>

#include "analysis/actions.h"
#include "analysis/call_tree.h"
#include "analysis/error_list.h"
#include "analysis/file_stack.h"
#include "analysis/lexer.h"
#include "analysis/references.h"
#include "analysis/settings.h"

struct Analysis {
  const AnalysisSettings* settings = nullptr;
  LexerState lexer;
  FileStack files;
  ErrorList errors;
  ActionContext actions;
  CallTree* tree = nullptr;
  std::vector<Reference>* references = nullptr;  // null: no reference list is made
  std::vector<UnplacedWord>* unplaced_words = nullptr;  // made with the references
};

#endif  // VESPRA_ANALYSIS_ANALYSIS_PARTS_H
