#pragma once
// Whether the device has a network route. Cached: the system is asked at most once a second.
#include <optional>

namespace pitfolk {

class Reachability {
 public:
  // `now` is game time in seconds.
  bool IsReachable(double now);
  // Scripted answer (headless, tests); nullopt asks the system again.
  void SetOverride(std::optional<bool> answer) { override_ = answer; }

  // On Linux: a default route in /proc/net/route; in a browser, whether it says it is online.
  static bool SystemHasDefaultRoute();

 private:
  std::optional<bool> override_;
  bool cached_ = false;
  double askedAt_ = -1e9;
};

}  // namespace pitfolk
