#pragma once
// What a script's "call Component.Operation [ARGS]" runs: the operations that scene buttons are
// bound to, on the first live component of that type in the loaded scenes.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pitfolk {

class Platform;

class SceneCalls {
 public:
  using Call = std::function<bool(Platform& platform, const std::vector<std::string>& args,
                                  std::string& error)>;

  // The game flow's own operations.
  SceneCalls();

  void Add(const std::string& name, Call call) { calls_[name] = std::move(call); }
  [[nodiscard]] bool Has(const std::string& name) const { return calls_.count(name) != 0; }
  // args[0] is "Component.Operation"; false with a message when it cannot run.
  bool Run(Platform& platform, const std::vector<std::string>& args, std::string& error) const;

 private:
  std::map<std::string, Call> calls_;
};

}  // namespace pitfolk
