#pragma once
// Boolean parameters of an animation controller; the renderer reads them
// (an agent's "isWalking" moves its legs). Deactivation sets them all false.
#include <map>
#include <string>

#include "platform/scene/component.h"

namespace pitfolk {

class Animator : public Component {
 public:
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  [[nodiscard]] bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void ResetBools() {
    for (auto& entry : bools_) entry.second = false;
  }

 private:
  std::map<std::string, bool> bools_;
};

}  // namespace pitfolk
