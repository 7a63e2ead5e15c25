#pragma once
// Size of the drawable area in pixels; screen coordinates start bottom-left, y up.
namespace pitfolk {

struct Screen {
  int width = 540;
  int height = 960;
  [[nodiscard]] float aspect() const {
    return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  }
};

}  // namespace pitfolk
