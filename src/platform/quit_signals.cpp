/*
 * Turns termination signals into a flag that the program polls, since a signal handler itself may
 * do very little.
 */
#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>
#ifndef __EMSCRIPTEN__
#include <signal.h>
#endif

namespace pitfolk::QuitSignals {
namespace {

// A type the language lets a handler write while the interrupted code reads it.
volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int) {
  received = 1;
}

}  // namespace

void Install() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

bool Received() {
  return received != 0;
}

void Reset() {
  received = 0;
}

}  // namespace pitfolk::QuitSignals
