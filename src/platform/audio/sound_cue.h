#pragma once
// The game's sounds. Every one is synthesized by the sound bank; none comes from a file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pitfolk {

enum class SoundCue : std::uint8_t {
  // A soft pop for one human falling in.
  Pop,
  // A bright two-note chime for a purchase.
  Purchase,
  // The fever's beat; the only loop.
  FeverLoop,
  // One segment of the reward wheel passing the pointer.
  WheelTick,
  // A short rising fanfare for a prize or an objective.
  Reward,
  // A UI button press.
  Click,
  // A tap on what cannot be had yet: a low falling double buzz.
  Refused,
};

inline constexpr std::size_t kSoundCueCount = 7;

inline constexpr std::array<SoundCue, kSoundCueCount> kAllSoundCues{
    SoundCue::Pop,    SoundCue::Purchase, SoundCue::FeverLoop, SoundCue::WheelTick,
    SoundCue::Reward, SoundCue::Click,    SoundCue::Refused};

[[nodiscard]] constexpr std::size_t IndexOf(SoundCue cue) {
  return static_cast<std::size_t>(cue);
}

[[nodiscard]] constexpr std::string_view NameOf(SoundCue cue) {
  switch (cue) {
    case SoundCue::Pop:
      return "pop";
    case SoundCue::Purchase:
      return "purchase";
    case SoundCue::FeverLoop:
      return "feverLoop";
    case SoundCue::WheelTick:
      return "wheelTick";
    case SoundCue::Reward:
      return "reward";
    case SoundCue::Click:
      return "click";
    case SoundCue::Refused:
      return "refused";
  }
  return "unknown";
}

// What the game thread asks of the mixer: small and trivially copyable, so it crosses to the
// audio thread through a fixed ring without allocating.
struct SoundCommand {
  enum class Kind : std::uint8_t { Play, LoopOn, LoopOff, Silence };
  Kind kind = Kind::Play;
  SoundCue cue = SoundCue::Click;
  // Playback rate: 1 is the cue as synthesized.
  float pitch = 1.0f;
};

// Where the game's sound requests go: the mixer of an open device, or nowhere.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void Submit(const SoundCommand& command) = 0;
};

}  // namespace pitfolk
