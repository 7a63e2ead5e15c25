#pragma once
// Where the game's portrait window goes on a desktop: the phone's shape, as large as the wanted
// size or as the usable area allows (the desktop less its panels), whole on screen with its
// title bar.
namespace pitfolk {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// `usable`: the desktop's usable area; `wantedW` x `wantedH`: the size asked for (its shape is
// kept); `frameTop`, `frameSide`, `frameBottom`: the window's decorations around its inside.
// Returns the inside of the window, centred in the usable area.
PixelRect FitPortraitWindow(PixelRect usable, int wantedW, int wantedH, int frameTop,
                            int frameSide = 0, int frameBottom = 0);

}  // namespace pitfolk
