/*
 * Hands the game's haptic presets to the first SDL device that can rumble. Attach installs a
 * backend function holding the raw device pointer; Detach, which Attach and the destructor also
 * call, removes that function before it closes the device.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL.h>

#include "platform/haptics.h"

namespace pitfolk {

SdlHaptics::~SdlHaptics() {
  Detach();
}

bool SdlHaptics::Attach(Haptics& haptics) {
  Detach();
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
  started_ = true;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (device == nullptr) continue;
    // SDL plays a simple rumble only after SDL_HapticRumbleInit, so both checks must pass. A
    // device that fails either is closed and the search goes on.
    if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      device_ = device;
      break;
    }
    SDL_HapticClose(device);
  }
  if (device_ == nullptr) {
    Detach();
    return false;
  }
  haptics_ = &haptics;
  auto* device = static_cast<SDL_Haptic*>(device_);
  haptics.backend = [device](HapticPreset preset) {
    // Success: a firm, longer buzz; soft impact: a short light tap.
    if (preset == HapticPreset::Success) {
      SDL_HapticRumblePlay(device, 0.7f, 150);
    } else {
      SDL_HapticRumblePlay(device, 0.3f, 40);
    }
  };
  return true;
}

void SdlHaptics::Detach() {
  // The backend points at the device: it goes first.
  if (haptics_ != nullptr) haptics_->backend = nullptr;
  haptics_ = nullptr;
  if (device_ != nullptr) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
  device_ = nullptr;
  if (started_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  started_ = false;
}

}  // namespace pitfolk
