/*
 * Turns UTF-8 text into GL textures of white glyphs and keeps one per owner pointer, so an
 * unchanged text costs a lookup and a few comparisons each frame. Get compares the request with
 * what the owner's entry last held and calls Render when they differ; Render takes its face from
 * Font, which opens each size and weight once. EndFrame advances the frame counter that Get stamps
 * on entries and frees those left unstamped too long. Init has to succeed before Get returns a
 * texture, and the GL context must be current for Render, EndFrame and the destructor.
 */
#include "platform/render/text_cache.h"

#include "platform/render/gl.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace pitfolk {

namespace {
// Tries the open itself, so a file that exists but cannot be read counts as missing too.
bool Readable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}
}  // namespace

TextCache::~TextCache() {
  for (auto& [owner, entry] : entries_) {
    if (entry.texture.texture != 0) glDeleteTextures(1, &entry.texture.texture);
  }
  // Fonts belong to SDL_ttf and have to be closed before TTF_Quit shuts it down.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

bool TextCache::Init(const std::string& fontDir, std::string& error) {
  if (fontDir.empty()) {
    error =
        "no DejaVu Sans font: fontconfig finds none (install fonts-dejavu-core or set "
        "PITFOLK_FONT_DIR)";
    return false;
  }
  regularPath_ = fontDir + "/DejaVuSans.ttf";
  boldPath_ = fontDir + "/DejaVuSans-Bold.ttf";
  // Fonts are opened lazily, at the first use of a size, so both files are checked here to make a
  // missing one fail at start-up.
  for (const std::string* path : {&regularPath_, &boldPath_}) {
    if (!Readable(*path)) {
      error = "font " + *path + " is missing (install fonts-dejavu-core or set PITFOLK_FONT_DIR)";
      return false;
    }
  }
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf does not start: ") + TTF_GetError();
    return false;
  }
  ttfStarted_ = true;
  return true;
}

_TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
  fonts_[key] = font;  // a null stays cached: no retry every frame
  return font;
}

bool TextCache::Measure(const std::string& text, int pixelSize, bool bold, int& width,
                        int& height) {
  width = height = 0;
  TTF_Font* font = Font(pixelSize, bold);
  return font != nullptr && TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0;
}

int TextCache::LineSkip(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font != nullptr ? TTF_FontLineSkip(font) : 0;
}

bool TextCache::Render(Entry& entry) {
  TTF_Font* font = Font(entry.pixelSize, entry.bold);
  if (font == nullptr) return false;
  // Counted before rasterising, so an attempt that fails further down counts too. UiRenderer::Text
  // compares this count to learn that the GL texture binding may have changed.
  ++renders_;
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
  // The font is shared by all entries of its size and weight, so the alignment is set again before
  // each render.
  TTF_SetFontWrappedAlign(font, entry.alignment == TextAlignment::Left ? TTF_WRAPPED_ALIGN_LEFT
                                : entry.alignment == TextAlignment::Right
                                    ? TTF_WRAPPED_ALIGN_RIGHT
                                    : TTF_WRAPPED_ALIGN_CENTER);
#endif
  // Wrap length 0: lines break only at the text's own newlines.
  SDL_Surface* raw =
      TTF_RenderUTF8_Blended_Wrapped(font, entry.text.c_str(), SDL_Color{255, 255, 255, 255},
                                     static_cast<Uint32>(std::max(entry.wrapWidth, 0)));
  if (raw == nullptr) return false;
  // SDL_ttf gives BGRA bytes and GLES has no BGRA upload.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (rgba == nullptr) return false;
  if (entry.texture.texture == 0) glGenTextures(1, &entry.texture.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The pitch is in bytes and GL wants pixels, four bytes each. It is put back to 0 after the
  // upload so that later uploads are not read with this row length.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entry.texture.width = rgba->w;
  entry.texture.height = rgba->h;
  SDL_FreeSurface(rgba);
  return true;
}

const TextTexture* TextCache::Get(const void* owner, const std::string& text, int pixelSize,
                                  bool bold, int wrapWidth, TextAlignment alignment) {
  if (text.empty() || !ttfStarted_) return nullptr;
  // Size, wrap width and alignment are normalised before the comparison below, so requests that
  // would look the same do not cause a new render.
  pixelSize = std::clamp(pixelSize, 4, 400);
  wrapWidth = std::max(wrapWidth, 0);
  // One line needs no alignment of its own: it is placed in its box when drawn.
  if (wrapWidth == 0) alignment = TextAlignment::Center;
  Entry& entry = entries_[owner];
  entry.lastUsed = frame_;
  // A new entry has texture 0 and width 0. A failed one has width -1, so it is not fresh and waits
  // for a changed request.
  const bool fresh = entry.texture.texture == 0 && entry.texture.width == 0;
  if (fresh || entry.text != text || entry.pixelSize != pixelSize || entry.bold != bold ||
      entry.wrapWidth != wrapWidth || entry.alignment != alignment) {
    entry.text = text;
    entry.pixelSize = pixelSize;
    entry.bold = bold;
    entry.wrapWidth = wrapWidth;
    entry.alignment = alignment;
    if (!Render(entry)) {
      // Keep the key so a text that cannot render is not retried every frame.
      entry.texture.width = -1;
      return nullptr;
    }
  }
  if (entry.texture.texture == 0 || entry.texture.width <= 0) return nullptr;
  return &entry.texture;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With 300 frames kept, an entry last used in frame 10 goes when the counter reaches 311.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture.texture != 0) glDeleteTextures(1, &it->second.texture.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pitfolk
