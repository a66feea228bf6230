// appxref/exit_codes.h: the analyser's exit codes, one name each.
// A run that completes ends with the model's target status (0, 1 or 2); every other code ends the
// run at the step that failed. Two causes share each of the codes 1 and 2.
#ifndef VESPRA_APPXREF_EXIT_CODES_H
#define VESPRA_APPXREF_EXIT_CODES_H

enum AppxrefExit : int {
  kAppxrefOk = 0,                     // every target found (or not followed)
  kAppxrefTargetMissing = 1,          // the last failed target's file could not be opened
  kAppxrefNoMessageFile = 1,          // "ky_call.msg" is missing
  kAppxrefProcedureMissing = 2,       // the last failed target's procedure was not found
  kAppxrefNoMessageMemory = 2,        // no memory for the messages
  kAppxrefProcedureFileNoDollar = 2,  // the start procedure's file does not begin with "$"
  kAppxrefNoMemory = 3,               // out of memory for the tree, its texts or the records
  kAppxrefListingFailed = 4,          // a listing or work file cannot be opened or written
  kAppxrefNoConfiguration = 8,        // "TAVO.CFG" cannot be opened or read
  kAppxrefStartNotOpened = 9,         // the start file cannot be opened as asked
  kAppxrefStartFileHasDollar = 10,    // the plain start file begins with a "$" word
  kAppxrefUsage = 999,                // fewer than six arguments, or eight without "IN"
};

#endif  // VESPRA_APPXREF_EXIT_CODES_H
