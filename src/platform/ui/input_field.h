#pragma once
// A one-line text entry; the handler runs when editing ends (enter or focus leaves).
#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace pitfolk {

class InputField : public Component {
 public:
  std::string text;
  std::string placeholder;
  bool isFocused = false;
  std::function<void(const std::string&)> onEndEdit;

  void EndEdit() {
    isFocused = false;
    if (onEndEdit) onEndEdit(text);
  }
};

}  // namespace pitfolk
