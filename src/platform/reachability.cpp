#include "platform/reachability.h"

#include <fstream>
#include <sstream>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pitfolk {

bool Reachability::IsReachable(double now) {
  if (override_) return *override_;
  if (now - askedAt_ >= 1.0 || now < askedAt_) {
    cached_ = SystemHasDefaultRoute();
    askedAt_ = now;
  }
  return cached_;
}

bool Reachability::SystemHasDefaultRoute() {
#ifdef __EMSCRIPTEN__
  // In a page the browser knows: navigator.onLine. The formatter reads this as C++ and would
  // split the script's === in two.
  // clang-format off
  const int online = EM_ASM_INT({ return typeof navigator === 'undefined' || navigator.onLine; });
  // clang-format on
  return online != 0;
#else
  std::ifstream in("/proc/net/route");
  if (!in) return false;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, destination;
    if (fields >> iface >> destination && destination == "00000000" && iface != "lo") return true;
  }
  return false;
#endif
}

}  // namespace pitfolk
