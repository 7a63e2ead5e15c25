/*
 * Capture copies the current framebuffer into a tightly packed byte buffer that SavePng and
 * PixelAt then work on without touching GL. All three share one layout: four bytes a pixel, bottom
 * row first, no padding between rows. The buffer does not carry its size, so callers pass the
 * captured width and height along.
 */
#include "platform/render/screenshot.h"

#include "platform/render/gl.h"

// Debian's libstb carries the implementation; the browser build compiles it here.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#endif
#include <stb_image_write.h>

namespace pitfolk {

void Screenshot::Capture(int width, int height, std::vector<std::uint8_t>& rgba) {
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
  if (width <= 0 || height <= 0) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The window's alpha is whatever blending left there; a picture is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool Screenshot::SavePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error) {
  // stb reads width * height * 4 bytes unchecked, so a buffer of another size must be refused.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    error = "no frame to save";
    return false;
  }
  // GL rows start at the bottom.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
  // The flip flag is global to stb, so it is cleared again for other writers, even after a failed
  // write.
  stbi_flip_vertically_on_write(0);
  if (ok == 0) {
    error = "cannot write the screenshot to " + path;
    return false;
  }
  return true;
}

glm::ivec4 Screenshot::PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4u;
  // An x past the width would land in the next row, so it needs its own test; a y past the top is
  // caught by the buffer's size. With width 4, pixel (1, 2) starts at byte 36.
  if (x < 0 || y < 0 || x >= width || i + 3 >= rgba.size()) return glm::ivec4(-1);
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

}  // namespace pitfolk
