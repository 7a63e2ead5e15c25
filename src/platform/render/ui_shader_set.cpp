/*
 * Builds UI programs on demand and remembers both results and failures by slot.
 */
#include "platform/render/ui_shader_set.h"

namespace pitfolk {

UiShader* UiShaderSet::Get(const UiShaderKey& asked, std::string& error) {
  UiShaderKey key = asked;
  const int shape = static_cast<int>(key.shape);
  // This also keeps the slot within the arrays.
  if (shape < 0 || shape >= kShapes) key.shape = SpriteShape::Rect;
  // Four slots per shape: shape 2, radial and untextured, gives (2 * 2 + 1) * 2 + 0 = 10.
  const int slot =
      (static_cast<int>(key.shape) * 2 + (key.radialFill ? 1 : 0)) * 2 + (key.textured ? 1 : 0);
  if (shaders_[slot] != nullptr) return shaders_[slot].get();
  if (failed_[slot]) return nullptr;
  auto shader = std::make_unique<UiShader>();
  if (!shader->Build(key, error)) {
    failed_[slot] = true;
    return nullptr;
  }
  shaders_[slot] = std::move(shader);
  return shaders_[slot].get();
}

}  // namespace pitfolk
