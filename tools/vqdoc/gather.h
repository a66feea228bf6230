// tools/vqdoc/gather.h: filling the documentation model from the database and the application.
// The dictionary comes from dictionary/ (read through dblib), its relationships from
// dictionary/relationships, the application from analysis/ (analyse_application()), the changes
// from `vqdict diff --json` and the findings from `vqlint --json`; the command files themselves
// are read for their lines and for the names of the database they hold.
// Guarantees:
//   1. Nothing is written outside the work folder: the application's directory is only read.
//   2. A failure names the program or file and gives its own message; the exit code to end with
//      is returned (kVqdocOk when the part was gathered).
#ifndef VESPRA_TOOLS_VQDOC_GATHER_H
#define VESPRA_TOOLS_VQDOC_GATHER_H

#include <string>

#include "tools/vqdoc/doc_model.h"
#include "tools/vqdoc/vqdoc.h"

// The dictionary of `database` as the user sees it, and (when relations is not null) its
// relationships, the inferred ones unless args.infer is off. `what` names it in a failure ("the
// database", "the older copy").
int gather_dictionary(const VqdocArgs& args, const std::string& database, const char* what, DocDatabase* out,
                      std::string* why, std::vector<DocRelation>* relations);

// The changes from the older copy args.since to args.database.
int gather_changes(const VqdocArgs& args, DocModel* model, std::string* why);

// The application from its start.
int gather_application(const VqdocArgs& args, DocModel* model, std::string* why);

// The checker runs in the background while the rest is gathered: start_findings() starts it (its
// report goes into the work folder), finish_findings() waits for it and reads the findings; a
// checker that cannot run leaves findings_why set (not a failure).
struct FindingsRun {
  int handle = -1;
  std::string why;                   // why it did not start
  std::string report, messages;      // the files its report and its messages go to
};
FindingsRun start_findings(const VqdocArgs& args, const std::string& work);
void finish_findings(const FindingsRun& run, DocModel* model);

// The names of the database that the command files' lines hold (words outside strings and
// comments, compared ignoring letter case).
void find_uses(DocModel* model);

#endif  // VESPRA_TOOLS_VQDOC_GATHER_H
