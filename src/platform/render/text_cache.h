#pragma once
// Text textures kept per owner (a label, an input field): rendered with SDL2_ttf
// only when the owner's text, pixel size or weight changed since the last frame.
// Colour is applied when drawing, so changing it costs nothing.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/render/text_texture.h"
#include "platform/ui/text_label.h"

struct _TTF_Font;

namespace pitfolk {

class TextCache {
 public:
  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Opens the regular and bold DejaVu Sans faces from the folder; false with a message.
  bool Init(const std::string& fontDir, std::string& error);

  // Null for an empty text (nothing to draw). A wrap width above 0 breaks lines at word
  // boundaries to stay within that many pixels, aligned as asked.
  const TextTexture* Get(const void* owner, const std::string& text, int pixelSize, bool bold,
                         int wrapWidth = 0, TextAlignment alignment = TextAlignment::Center);
  // Size in pixels of the text on one line, without drawing it; 0 x 0 when the font fails.
  bool Measure(const std::string& text, int pixelSize, bool bold, int& width, int& height);
  // Distance in pixels from one line to the next.
  int LineSkip(int pixelSize, bool bold);
  // Drops the textures of owners not drawn for a while (hidden screens, destroyed labels).
  void EndFrame();

  // How many times text was rasterised since Init: the measure of the cache working.
  [[nodiscard]] std::uint64_t renderCount() const { return renders_; }
  [[nodiscard]] std::size_t entryCount() const { return entries_.size(); }

  // Frames an unused texture is kept.
  static constexpr std::uint64_t kKeepFrames = 300;

 private:
  struct Entry {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    TextAlignment alignment = TextAlignment::Center;
    TextTexture texture;
    std::uint64_t lastUsed = 0;
  };
  _TTF_Font* Font(int pixelSize, bool bold);
  bool Render(Entry& entry);

  std::string regularPath_;
  std::string boldPath_;
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::map<const void*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t renders_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace pitfolk
