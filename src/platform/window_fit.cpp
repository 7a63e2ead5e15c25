/*
 * Sizes and places a desktop window: the wanted height is cut to the room left by frame and
 * margin, then the width to its room, with the shape kept.
 */
#include "platform/window_fit.h"

#include <algorithm>
#include <cmath>

namespace pitfolk {

PixelRect FitPortraitWindow(PixelRect usable, int wantedW, int wantedH, int frameTop, int frameSide,
                            int frameBottom) {
  // A little air between the window and the panels, as a desktop places its windows.
  constexpr int kMargin = 8;
  constexpr int kSmallest = 160;
  const double aspect =
      wantedW > 0 && wantedH > 0 ? static_cast<double>(wantedW) / wantedH : 9.0 / 16.0;
  const int roomW = std::max(kSmallest, usable.w - 2 * frameSide - 2 * kMargin);
  const int roomH = std::max(kSmallest, usable.h - frameTop - frameBottom - 2 * kMargin);
  // With 1080 x 1920 wanted, a usable area of 1920 x 1040 at 0,0 and a frameTop of 30, roomH is
  // 994, so the inside is 559 x 994 at 680,38.
  double h = std::min<double>(wantedH > 0 ? wantedH : roomH, roomH);
  double w = h * aspect;
  if (w > roomW) {
    w = roomW;
    h = w / aspect;
  }
  PixelRect r;
  r.w = static_cast<int>(std::floor(w));
  r.h = static_cast<int>(std::floor(h));
  const int outerW = r.w + 2 * frameSide;
  const int outerH = r.h + frameTop + frameBottom;
  r.x = usable.x + (usable.w - outerW) / 2 + frameSide;
  // Never above the usable area's top, so the title bar stays reachable when the window is too
  // tall.
  r.y = usable.y + std::max(0, (usable.h - outerH) / 2) + frameTop;
  return r;
}

}  // namespace pitfolk
