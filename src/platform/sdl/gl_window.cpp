/*
 * Opens an SDL window with an OpenGL ES context and takes both down again. Open builds in a fixed
 * order, video subsystem, window, context, and a failure at any later step runs Close before
 * returning, so nothing stays half built. Close undoes the steps in reverse, guided by the members
 * that record what exists.
 */
#include "platform/sdl/gl_window.h"

#include "platform/render/gl.h"

#include <algorithm>

#include "platform/window_fit.h"

#include <SDL.h>

#include <string>

namespace pitfolk {

namespace {
// glGetString may return null, and building a std::string from null is undefined, so null becomes
// "?".
const char* Text(const GLubyte* s) {
  return s != nullptr ? reinterpret_cast<const char*>(s) : "?";
}
}  // namespace

GlWindow::~GlWindow() {
  Close();
}

bool GlWindow::Open(const std::string& title, int width, int height, std::string& error,
                    bool fitDesktop) {
  Close();
  // Mouse and touch stay apart: the mouse is one finger of its own, and real
  // touches must not arrive a second time as a mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for the game window (") + SDL_GetError() +
            "); run under xvfb-run, or set SDL_VIDEODRIVER=offscreen";
    return false;
  }
  // Set only once the subsystem has started: SDL counts starts and stops, and Close must give back
  // exactly the one taken here.
  videoStarted_ = true;
  // With no display SDL quietly takes its offscreen driver, and a player would get no window
  // and no word; drawing offscreen is only for those who ask for it.
  const std::string driver =
      SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The search is for a substring, so a value such as "x11,offscreen" also counts as asking for
  // the offscreen driver.
  if ((driver == "offscreen" || driver == "dummy") &&
      (asked == nullptr || std::string(asked).find(driver) == std::string::npos)) {
    error = "no display for the game window (SDL fell back to its " + driver +
            " driver); run it in a desktop session or under xvfb-run, or set "
            "SDL_VIDEODRIVER=offscreen to draw without one";
    Close();
    return false;
  }
  // SDL reads these attributes while creating the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  PixelRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  SDL_Rect usable{};
  // If the bounds cannot be read or have no width, the window opens at the asked size, centred by
  // SDL.
  const bool fit = fitDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0;
  // A title bar's height until the window manager tells the real one.
  constexpr int kGuessedFrameTop = 32;
  if (fit) {
    place = FitPortraitWindow({usable.x, usable.y, usable.w, usable.h}, width, height,
                              kGuessedFrameTop);
  }
  window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    // The error text is copied before Close, whose own SDL calls could replace it.
    error = std::string("cannot open an OpenGL ES window: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  // Borders are known only once the window exists, so the first fit used the guess. A real title
  // bar of 40 instead of 32, for one, makes the fit run again from the asked size, not from the
  // already shrunken one.
  if (fit && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
      (top != kGuessedFrameTop || left != 0 || bottom != 0)) {
    place = FitPortraitWindow({usable.x, usable.y, usable.w, usable.h}, width, height, top,
                              std::max(left, right), bottom);
    SDL_SetWindowSize(window_, place.w, place.h);
    SDL_SetWindowPosition(window_, place.x, place.y);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("no OpenGL ES 3.0 context can be had (") + SDL_GetError() +
            "); the game needs a GLES 3.0 driver such as Mesa's";
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
#ifndef __EMSCRIPTEN__
  // The driver may hand out another context than the one requested. epoxy gives the version times
  // ten, so 30 means 3.0, and it asks the current context, which is why SDL_GL_MakeCurrent comes
  // first.
  if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
    error = std::string("the context is not OpenGL ES 3.0 or later but ") +
            Text(glGetString(GL_VERSION));
    Close();
    return false;
  }
#endif
  version_ = Text(glGetString(GL_VERSION));
  renderer_ = Text(glGetString(GL_RENDERER));
  return true;
}

// The context goes before its window, and video last. Each member is cleared once released, so a
// repeated call or one after a partial Open skips what is not there.
void GlWindow::Close() {
  if (context_ != nullptr) {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }
}

// The swap interval applies to the current GL context, so this needs a successful Open first.
void GlWindow::SetVsync(bool on) {
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Adaptive first; plain vsync where the driver has no late swaps.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

glm::ivec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

}  // namespace pitfolk
