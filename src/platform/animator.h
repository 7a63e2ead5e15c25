#pragma once
// Boolean parameters of an animation controller; the renderer reads them
// (an agent's "isWalking" moves its legs). Deactivation sets them all false.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace pitfolk {

class Animator final : public Component {
 public:
  // Set every frame by the agents: looked up without making a text of the name.
  void SetBool(std::string_view name, bool value) {
    if (auto it = bools_.find(name); it != bools_.end()) {
      it->second = value;
    } else {
      bools_.emplace(std::string(name), value);
    }
  }
  // The parameter's own place, false if it is new. It stays where it is for the animator's life,
  // so a component that sets it every frame can keep it.
  [[nodiscard]] bool& Bool(std::string_view name) {
    auto it = bools_.find(name);
    if (it == bools_.end()) it = bools_.emplace(std::string(name), false).first;
    return it->second;
  }
  [[nodiscard]] bool GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void ResetBools() {
    for (auto& entry : bools_) entry.second = false;
  }

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace pitfolk
