// tools/vqbuild/interruption.h: a build that a signal stops cleans up before it ends.
// While a SignalsDeferred lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT do not end the process:
// they are noted. The build asks fail_if_interrupted() at its checkpoints (every CSV record,
// every pass over index keys, before the files are replaced) and stops there with a BuildError,
// which removes its temporary files on the way out; between the checkpoints, and through the
// whole replacement of the database's three files, a signal waits. When the SignalsDeferred
// goes, the handlers the program had are put back and the first signal noted is raised again,
// so the program ends as that signal would have ended it, with nothing half done behind it.
#ifndef VESPRA_TOOLS_VQBUILD_INTERRUPTION_H
#define VESPRA_TOOLS_VQBUILD_INTERRUPTION_H

class SignalsDeferred {
 public:
  SignalsDeferred();
  ~SignalsDeferred();
  SignalsDeferred(const SignalsDeferred&) = delete;
  SignalsDeferred& operator=(const SignalsDeferred&) = delete;

 private:
  bool outermost_;
};

// True when a deferred signal has arrived.
bool interrupt_pending();
// Throws BuildError "interrupted by signal N" when a deferred signal has arrived.
void fail_if_interrupted();

#endif  // VESPRA_TOOLS_VQBUILD_INTERRUPTION_H
