#pragma once
// Reading the frame back and saving it as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace pitfolk {

class Screenshot {
 public:
  // The back buffer as RGBA rows from the bottom (call before swapping), alpha 255.
  static void Capture(int width, int height, std::vector<std::uint8_t>& rgba);
  // Writes rows top first, as image viewers expect; false with a message.
  static bool SavePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba, std::string& error);
  // The pixel at screen coordinates (origin bottom-left) of a capture, 0..255 each.
  static glm::ivec4 PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y);
};

}  // namespace pitfolk
