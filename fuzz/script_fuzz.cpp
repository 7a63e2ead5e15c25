// The headless script parser: any text is taken or refused with a line number, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<pitfolk::ScriptAction> actions;
  std::string error;
  if (!pitfolk::Script::Parse(text, actions, error)) {
    if (error.rfind("line ", 0) != 0) {
      std::fprintf(stderr, "refusal without a line number: %s\n", error.c_str());
      std::abort();
    }
    return 0;
  }
  double last = 0.0;
  for (const auto& a : actions) {
    if (!std::isfinite(a.at) || a.at < last) std::abort();
    last = a.at;
  }
  return 0;
}
