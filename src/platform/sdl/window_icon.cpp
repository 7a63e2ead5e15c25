// The window's icon, read from the same PNG the desktop's launcher shows.
#include <SDL.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_ONLY_PNG
#include <stb_image.h>

#include "platform/sdl/gl_window.h"

namespace pitfolk {

bool GlWindow::SetIcon(const std::string& pngPath, std::string& error) {
  if (window_ == nullptr) return false;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the PNG holds, so a row is w * 4 bytes: 256
  // for an icon 64 pixels wide.
  stbi_uc* pixels = stbi_load(pngPath.c_str(), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    error = "cannot read the window icon " + pngPath + " (" + stbi_failure_reason() + ")";
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }
  // The surface borrows these pixels instead of copying them, so they are freed only after it.
  stbi_image_free(pixels);
  if (surface == nullptr) {
    error = std::string("cannot make the window icon: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace pitfolk
