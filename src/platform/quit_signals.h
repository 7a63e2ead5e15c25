#pragma once
// SIGTERM, SIGINT and SIGHUP ask the game to close as a phone would close it: the loop finishes
// its frame, then focus loss and quit let the game store its state.
namespace pitfolk::QuitSignals {

// Installs the handlers (idempotent); a no-op where there are no such signals.
void Install();
// Whether one of them has arrived since Install or Reset.
[[nodiscard]] bool Received();
// Forgets an earlier signal, for tests.
void Reset();

}  // namespace pitfolk::QuitSignals
