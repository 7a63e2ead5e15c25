#pragma once
// One look for every screen: colours, corner radii, the drop shadow, font sizes and the
// pressed state. Sizes are canvas units of the 1080 x 1920 reference canvas, so a phone 540
// wide shows them at half: 28 units is 14 px there, the smallest text we draw.
// Plain values and colour arithmetic only; builders and the renderer read them.
#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pitfolk::ui_theme {

// Surfaces.
inline constexpr glm::vec4 kPanel{0.11f, 0.14f, 0.24f, 0.97f};
// A row or card lying on a panel.
inline constexpr glm::vec4 kPanelRaised{0.19f, 0.24f, 0.37f, 1.0f};
// A raised row that can be acted on now (an affordable purchase).
inline constexpr glm::vec4 kPanelReady{0.16f, 0.38f, 0.29f, 1.0f};
// Behind a pop-up: dims the field and keeps fingers from it.
inline constexpr glm::vec4 kScrim{0.0f, 0.0f, 0.0f, 0.55f};
// The HUD strip over the field.
inline constexpr glm::vec4 kHudStrip{0.07f, 0.09f, 0.16f, 0.55f};

// Buttons.
inline constexpr glm::vec4 kPrimary{0.98f, 0.6f, 0.16f, 1.0f};
inline constexpr glm::vec4 kSecondary{0.32f, 0.37f, 0.5f, 1.0f};
// A round icon button on the field (settings, privacy, vibration).
inline constexpr glm::vec4 kIconButton{0.11f, 0.14f, 0.24f, 0.85f};

// Meaning.
inline constexpr glm::vec4 kAccent{1.0f, 0.84f, 0.2f, 1.0f};
inline constexpr glm::vec4 kPositive{0.36f, 0.86f, 0.46f, 1.0f};
inline constexpr glm::vec4 kNegative{1.0f, 0.47f, 0.45f, 1.0f};

// Text.
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextMuted{0.74f, 0.78f, 0.88f, 1.0f};
// On light fills (the accent, the primary button, a white wheel segment).
inline constexpr glm::vec4 kTextDark{0.1f, 0.09f, 0.12f, 1.0f};

// Shape: corner radii of rounded elements.
inline constexpr float kPanelRadius = 36.0f;
inline constexpr float kButtonRadius = 28.0f;
inline constexpr float kRowRadius = 24.0f;

// The drop shadow under panels and buttons: offset (down) and blur.
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr glm::vec2 kShadowOffset{0.0f, -10.0f};
inline constexpr float kShadowBlur = 16.0f;

// Font sizes.
inline constexpr float kFontHudBig = 72.0f;
inline constexpr float kFontTitle = 64.0f;
inline constexpr float kFontHeading = 52.0f;
inline constexpr float kFontButton = 44.0f;
inline constexpr float kFontBody = 40.0f;
inline constexpr float kFontCaption = 32.0f;
inline constexpr float kFontMin = 28.0f;

// Interaction.
// A pressed button's colour is its normal one times this (alpha kept) ...
inline constexpr float kPressedTint = 0.78f;
// ... and it is drawn this much smaller, so it visibly gives under the finger.
inline constexpr float kPressedScale = 0.95f;
inline constexpr float kDisabledAlpha = 0.45f;
// Smallest side of anything a finger should hit: 48 px at 540 wide.
inline constexpr float kMinTouch = 96.0f;
// Extra room around a small target a finger still hits.
inline constexpr float kFingerMargin = 80.0f;

inline glm::vec4 Pressed(glm::vec4 c) {
  return {c.r * kPressedTint, c.g * kPressedTint, c.b * kPressedTint, c.a};
}
inline glm::vec4 Disabled(glm::vec4 c) {
  return {c.r, c.g, c.b, c.a * kDisabledAlpha};
}

// Relative luminance of an sRGB colour (alpha ignored).
inline float Luminance(glm::vec4 c) {
  auto channel = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// Contrast ratio of two colours, 1 (same) to 21 (black on white); text wants 4.5.
inline float Contrast(glm::vec4 a, glm::vec4 b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The readable one of light and dark text on a fill.
inline glm::vec4 TextOn(glm::vec4 fill) {
  return Contrast(kText, fill) >= Contrast(kTextDark, fill) ? kText : kTextDark;
}

}  // namespace pitfolk::ui_theme
