// tools/vqbuild/interruption.cpp: deferred signals (see interruption.h).
// The handler only stores the signal's number; everything else happens on the build's own path.
// Nested SignalsDeferred (a build inside a build's caller that defers too) leave the handlers to
// the outermost one.
#include "tools/vqbuild/interruption.h"

#include <csignal>
#include <string>

#include "tools/vqbuild/build_error.h"

namespace {

volatile std::sig_atomic_t g_pending = 0;
bool g_active = false;

const int kSignals[] = {SIGINT, SIGTERM,
#ifdef SIGHUP
                        SIGHUP,
#endif
#ifdef SIGQUIT
                        SIGQUIT,
#endif
};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
void (*g_previous[kSignalCount])(int);

extern "C" void note_signal(int signal_number) {
  if (g_pending == 0) g_pending = signal_number;
}

}  // namespace

SignalsDeferred::SignalsDeferred() : outermost_(!g_active) {
  if (!outermost_) return;
  g_active = true;
  g_pending = 0;
  for (int i = 0; i < kSignalCount; ++i) {
    g_previous[i] = std::signal(kSignals[i], note_signal);
    // A signal the program ignores (nohup) stays ignored.
    if (g_previous[i] == SIG_IGN) std::signal(kSignals[i], SIG_IGN);
  }
}

SignalsDeferred::~SignalsDeferred() {
  if (!outermost_) return;
  for (int i = 0; i < kSignalCount; ++i)
    if (g_previous[i] != SIG_ERR) std::signal(kSignals[i], g_previous[i]);
  g_active = false;
  const int pending = g_pending;
  g_pending = 0;
  if (pending != 0) std::raise(pending);
}

bool interrupt_pending() { return g_pending != 0; }

void fail_if_interrupted() {
  if (g_pending != 0) fail_at(0, "interrupted by signal " + std::to_string(static_cast<int>(g_pending)));
}
