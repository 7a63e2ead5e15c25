#pragma once
// The UI programs, each built the first time an element needs it and kept while the GL
// context lives. A program that does not build is not tried again.
#include <array>
#include <memory>
#include <string>

#include "platform/render/ui_shader.h"
#include "platform/render/ui_shader_key.h"

namespace pitfolk {

class UiShaderSet {
 public:
  // Null when the program does not build; `error` gets the message on the first try only.
  UiShader* Get(const UiShaderKey& key, std::string& error);

 private:
  // The distance shapes; anything past them draws as a plain rectangle.
  static constexpr int kShapes = static_cast<int>(SpriteShape::Multiplier);
  static constexpr int kSlots = kShapes * 4;

  std::array<std::unique_ptr<UiShader>, kSlots> shaders_;
  std::array<bool, kSlots> failed_{};
};

}  // namespace pitfolk
