#pragma once
// What a script's "call Component.Operation [ARGS]" runs: the operations that scene buttons are
// bound to, on the first live component of that type in the loaded scenes.
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/platform.h"

namespace pitfolk {

class SceneCalls {
 public:
  using Call = std::function<bool(Platform& platform, const std::vector<std::string>& args,
                                  std::string& error)>;

  // The game flow's own operations.
  SceneCalls();

  // A call without arguments that runs `operation` (a member function or a callable taking T&,
  // returning nothing or whether it ran) on the first live T of the loaded scenes.
  template <class T, class F>
  static Call On(const char* type, F operation) {
    return
        [type, operation](Platform& p, const std::vector<std::string>& args, std::string& error) {
          if (args.size() != 1) {
            error = "takes no arguments";
            return false;
          }
          T* target = p.scenes.FindFirstComponent<T>();
          if (target == nullptr) {
            error = std::string("no live ") + type + " in the scene";
            return false;
          }
          if constexpr (std::is_void_v<std::invoke_result_t<F, T&>>) {
            std::invoke(operation, *target);
            return true;
          } else {
            return static_cast<bool>(std::invoke(operation, *target));
          }
        };
  }

  // The same for a component that runs its operations by name (T::RunOperation).
  template <class T>
  static Call ByName(const char* type, std::string operation) {
    return On<T>(type, [operation](T& t) { return t.RunOperation(operation); });
  }

  void Add(const std::string& name, Call call) { calls_[name] = std::move(call); }
  [[nodiscard]] bool Has(const std::string& name) const { return calls_.count(name) != 0; }
  // args[0] is "Component.Operation"; false with a message when it cannot run.
  bool Run(Platform& platform, const std::vector<std::string>& args, std::string& error) const;

 private:
  std::map<std::string, Call> calls_;
};

}  // namespace pitfolk
