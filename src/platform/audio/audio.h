#pragma once
// The game's sound requests. Counts what was asked and what was let through (muted, or too soon
// after the same cue), so a run without a device still shows which sounds it would have made;
// with a device attached, what is let through goes to its mixer.
#include <array>
#include <cstdint>

#include "platform/audio/sound_cue.h"
#include "platform/time.h"

namespace pitfolk {

class Audio {
 public:
  explicit Audio(const Time& time) : time_(time) {}

  // A one-shot cue. Dropped while muted and within the cue's shortest gap in game time, so a
  // crowd falling in at once pops a few times, not a hundred.
  void Play(SoundCue cue);
  // Starts or stops a loop; asking for the state it is already in does nothing. The wish is
  // kept while muted, so the loop comes back when sound is turned on again.
  void SetLoop(SoundCue cue, bool on);
  // Every loop off (a scene load: the objects that wanted them are gone).
  void StopLoops();

  // Sound on or off (the player's setting). Off silences what is playing at once.
  void SetEnabled(bool on);
  [[nodiscard]] bool enabled() const { return enabled_; }

  // The open device's mixer, or null. The current loops start on the new sink.
  void SetSink(SoundSink* sink);

  [[nodiscard]] int requested(SoundCue cue) const { return requested_[IndexOf(cue)]; }
  [[nodiscard]] int played(SoundCue cue) const { return played_[IndexOf(cue)]; }
  [[nodiscard]] bool loopWanted(SoundCue cue) const { return loopWanted_[IndexOf(cue)]; }
  // Audible now: wanted and sound on.
  [[nodiscard]] bool looping(SoundCue cue) const { return enabled_ && loopWanted(cue); }

  // Shortest time between two plays of one cue.
  [[nodiscard]] static double MinGapSeconds(SoundCue cue);

 private:
  void Send(const SoundCommand& command);

  const Time& time_;
  SoundSink* sink_ = nullptr;
  bool enabled_ = true;
  std::array<int, kSoundCueCount> requested_{};
  std::array<int, kSoundCueCount> played_{};
  std::array<bool, kSoundCueCount> loopWanted_{};
  std::array<double, kSoundCueCount> lastPlayed_{};
  std::array<bool, kSoundCueCount> everPlayed_{};
  std::uint32_t popVariation_ = 0;
};

}  // namespace pitfolk
