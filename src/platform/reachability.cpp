#include "platform/reachability.h"

#include <fstream>
#include <sstream>
#include <string>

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
}

}  // namespace pitfolk
