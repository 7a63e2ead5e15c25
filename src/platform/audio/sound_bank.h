#pragma once
// Every cue synthesized once, at the device's sample rate, as mono samples in [-1, 1]: sines
// and noise under short envelopes. Built when a device opens, never while it plays.
#include <array>
#include <vector>

#include "platform/audio/sound_cue.h"

namespace pitfolk {

class SoundBank {
 public:
  explicit SoundBank(int sampleRate);

  [[nodiscard]] const std::vector<float>& Samples(SoundCue cue) const {
    return samples_[IndexOf(cue)];
  }
  [[nodiscard]] int sampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  std::array<std::vector<float>, kSoundCueCount> samples_;
};

}  // namespace pitfolk
