/*
 * Passes commands from one submitting thread to one mixing thread through a ring, then sums the
 * loop and the active voices into each frame. Submit alone advances head_ and TakeCommands alone
 * advances tail_, so neither side needs a lock. Mix drains the ring before its first frame and
 * ends by publishing how much still sounds, which idle reads.
 */
#include "platform/audio/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace pitfolk {

// The steps are gain per frame, taken from the bank's rate because the bank may raise the one
// passed in. At 48000 Hz the fade in lasts 1440 frames.
SoundMixer::SoundMixer(int sampleRate)
    : bank_(sampleRate),
      fadeInStep_(static_cast<float>(1.0 / (kLoopFadeInSeconds * bank_.sampleRate()))),
      fadeOutStep_(static_cast<float>(1.0 / (kLoopFadeOutSeconds * bank_.sampleRate()))) {}

void SoundMixer::Submit(const SoundCommand& command) {
  const std::uint32_t head = head_.load(std::memory_order_relaxed);
  const std::uint32_t tail = tail_.load(std::memory_order_acquire);
  // Both counters run on and wrap; the unsigned difference is still the fill, as with head 2 and
  // tail 4294967294 giving 4.
  if (head - tail >= kQueueSize) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  queue_[head % kQueueSize] = command;
  // The release store comes after the slot is written, so a reader that sees the new head also
  // sees the command.
  head_.store(head + 1, std::memory_order_release);
}

bool SoundMixer::idle() const {
  return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire) &&
         sounding_.load(std::memory_order_acquire) == 0;
}

void SoundMixer::TakeCommands() {
  std::uint32_t tail = tail_.load(std::memory_order_relaxed);
  const std::uint32_t head = head_.load(std::memory_order_acquire);
  for (; tail != head; ++tail) {
    const SoundCommand c = queue_[tail % kQueueSize];
    switch (c.kind) {
      case SoundCommand::Kind::Play:
        Start(c.cue, c.pitch);
        break;
      case SoundCommand::Kind::LoopOn: {
        const std::vector<float>& s = bank_.Samples(c.cue);
        // A loop caught while fading out keeps its position and swells back; a silent or different
        // one starts from the beginning.
        if (loop_.samples != s.data() || loop_.gain <= 0.0f) loop_.position = 0;
        loop_.samples = s.data();
        loop_.length = static_cast<std::uint32_t>(s.size());
        loop_.target = 1.0f;
        break;
      }
      case SoundCommand::Kind::LoopOff:
        loop_.target = 0.0f;
        break;
      case SoundCommand::Kind::Silence:
        for (Voice& v : voices_) v.active = false;
        loop_.target = 0.0f;
        loop_.gain = 0.0f;
        break;
    }
  }
  // Slots are handed back only once all are copied, so Submit cannot overwrite one still being
  // read.
  tail_.store(tail, std::memory_order_release);
}

void SoundMixer::Start(SoundCue cue, float pitch) {
  const std::vector<float>& s = bank_.Samples(cue);
  if (s.empty()) return;
  // A free voice, else the one nearest its end: the newest sound always starts.
  Voice* chosen = &voices_[0];
  double mostDone = -1.0;
  for (Voice& v : voices_) {
    if (!v.active) {
      chosen = &v;
      break;
    }
    // Compared as a fraction: 900 of 1000 samples (0.9) gives way before 2000 of 4000 (0.5).
    const double done = v.position / v.length;
    if (done > mostDone) {
      mostDone = done;
      chosen = &v;
    }
  }
  chosen->samples = s.data();
  chosen->length = static_cast<std::uint32_t>(s.size());
  chosen->position = 0.0;
  chosen->step = std::clamp(pitch, 0.25f, 4.0f);
  chosen->active = true;
}

float SoundMixer::NextVoiceSample(Voice& v) {
  const auto i = static_cast<std::uint32_t>(v.position);
  // Interpolation reads sample i + 1, so the voice ends on reaching its last sample.
  if (i + 1 >= v.length) {
    v.active = false;
    return 0.0f;
  }
  const auto frac = static_cast<float>(v.position - i);
  const float value = v.samples[i] + (v.samples[i + 1] - v.samples[i]) * frac;
  v.position += v.step;
  return value;
}

float SoundMixer::NextLoopSample() {
  if (loop_.samples == nullptr || loop_.length == 0) return 0.0f;
  if (loop_.gain < loop_.target) {
    loop_.gain = std::min(loop_.target, loop_.gain + fadeInStep_);
  } else if (loop_.gain > loop_.target) {
    // Clamping to the target lands the gain on exactly zero, where the position stops advancing.
    loop_.gain = std::max(loop_.target, loop_.gain - fadeOutStep_);
  }
  if (loop_.gain <= 0.0f) return 0.0f;
  const float value = loop_.samples[loop_.position] * loop_.gain * kLoopGain;
  if (++loop_.position >= loop_.length) loop_.position = 0;
  return value;
}

void SoundMixer::Mix(float* out, int frames, int channels) {
  TakeCommands();
  const int ch = std::max(channels, 1);
  for (int f = 0; f < frames; ++f) {
    float sum = NextLoopSample();
    for (Voice& v : voices_) {
      if (v.active) sum += NextVoiceSample(v);
    }
    // Several loud cues at once stay inside the range rather than wrapping.
    const float value = std::clamp(sum * kMasterGain, -1.0f, 1.0f);
    for (int c = 0; c < ch; ++c) out[f * ch + c] = value;
  }
  // A loop fading out still counts until its gain reaches zero.
  int sounding = loop_.gain > 0.0f || loop_.target > 0.0f ? 1 : 0;
  for (const Voice& v : voices_) sounding += v.active ? 1 : 0;
  sounding_.store(sounding, std::memory_order_release);
}

}  // namespace pitfolk
