#pragma once
// A rendered line (or lines) of text: white glyphs with coverage in alpha.
namespace pitfolk {

struct TextTexture {
  unsigned texture = 0;
  int width = 0;
  int height = 0;
};

}  // namespace pitfolk
