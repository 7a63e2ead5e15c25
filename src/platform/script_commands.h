#pragma once
// Script actions that only the game knows how to carry out ("ads watch",
// "hold-agent 3", "call UIManager.OnHomeClicked"). The game registers a handler per
// action; the headless runner hands it the words after the action name.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pitfolk {

class ScriptCommands {
 public:
  // Returns false with a message when the action cannot be carried out.
  using Handler = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

  void Register(const std::string& action, Handler handler) {
    handlers_[action] = std::move(handler);
  }
  [[nodiscard]] bool Has(const std::string& action) const { return handlers_.count(action) != 0; }
  bool Run(const std::string& action, const std::vector<std::string>& args, std::string& error) {
    auto it = handlers_.find(action);
    if (it == handlers_.end()) {
      error = "no handler for '" + action + "' in this scene";
      return false;
    }
    return it->second(args, error);
  }

 private:
  std::map<std::string, Handler> handlers_;
};

}  // namespace pitfolk
