#pragma once
// Offline renders of the cues through the mixer, and a plain 16-bit PCM WAV writer, so the
// sounds can be listened to (and measured) without a device.
#include <string>
#include <vector>

#include "platform/audio/sound_cue.h"

namespace pitfolk {

// One cue as the mixer plays it: a one-shot until it ends, a loop for one turn.
[[nodiscard]] std::vector<float> RenderCue(SoundCue cue, int sampleRate);

// Mono samples in [-1, 1] as a 16-bit WAV file; false with a reason when it cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error);

}  // namespace pitfolk
