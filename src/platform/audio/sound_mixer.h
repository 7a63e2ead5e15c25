#pragma once
// The mixer behind an open device. The game thread submits commands into a fixed ring; the
// audio thread takes them at the start of each block and sums the playing voices. The audio
// thread touches nothing but this object, never allocates and never waits on a lock. (In a
// browser the block is mixed on the page's own thread; the ring works the same there.)
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_cue.h"

namespace pitfolk {

class SoundMixer : public SoundSink {
 public:
  static constexpr std::size_t kQueueSize = 64;
  static constexpr std::size_t kVoices = 16;
  static constexpr float kMasterGain = 0.8f;
  static constexpr float kLoopGain = 0.7f;
  static constexpr double kLoopFadeInSeconds = 0.03;
  static constexpr double kLoopFadeOutSeconds = 0.25;

  explicit SoundMixer(int sampleRate);

  // Game thread. A full ring drops the command (counted), it never blocks.
  void Submit(const SoundCommand& command) override;
  [[nodiscard]] int dropped() const { return dropped_.load(std::memory_order_relaxed); }

  // Audio thread: fills `frames` interleaved frames of `channels` floats.
  void Mix(float* out, int frames, int channels);

  // Nothing queued and nothing sounding (after the last block mixed).
  [[nodiscard]] bool idle() const;
  [[nodiscard]] const SoundBank& bank() const { return bank_; }
  [[nodiscard]] int sampleRate() const { return bank_.sampleRate(); }

 private:
  struct Voice {
    const float* samples = nullptr;
    std::uint32_t length = 0;
    double position = 0.0;
    float step = 1.0f;
    bool active = false;
  };
  struct Loop {
    const float* samples = nullptr;
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    float gain = 0.0f;
    float target = 0.0f;
  };

  void TakeCommands();
  void Start(SoundCue cue, float pitch);
  [[nodiscard]] float NextVoiceSample(Voice& v);
  [[nodiscard]] float NextLoopSample();

  SoundBank bank_;
  std::array<SoundCommand, kQueueSize> queue_{};
  std::atomic<std::uint32_t> head_{0};
  std::atomic<std::uint32_t> tail_{0};
  std::atomic<int> dropped_{0};
  std::atomic<int> sounding_{0};
  std::array<Voice, kVoices> voices_{};
  Loop loop_;
  float fadeInStep_;
  float fadeOutStep_;
};

}  // namespace pitfolk
