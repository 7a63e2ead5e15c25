#include "platform/view_area.h"

#include <algorithm>
#include <cmath>

namespace pitfolk {

ViewArea ViewArea::PortraitColumn(int drawableWidth, int drawableHeight, SafeInsets safe) {
  // Insets larger than the screen (a bad report) leave the whole drawable rather than nothing.
  const int left = std::max(safe.left, 0);
  const int right = std::max(safe.right, 0);
  const int top = std::max(safe.top, 0);
  const int bottom = std::max(safe.bottom, 0);
  ViewArea area;
  area.x = left;
  area.y = bottom;
  area.width = drawableWidth - left - right;
  area.height = drawableHeight - top - bottom;
  if (area.width <= 0 || area.height <= 0) {
    return ViewArea{0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
  }
  const int widest =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(area.height) * kWidestAspect)));
  if (area.width > widest) {
    // Centred in the whole drawable, so both filled sides match, unless an inset says otherwise.
    const int centred = (drawableWidth - widest) / 2;
    area.x = std::clamp(centred, left, drawableWidth - right - widest);
    area.width = widest;
  }
  return area;
}

}  // namespace pitfolk
