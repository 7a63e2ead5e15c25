#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pitfolk {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A small deterministic noise source: the same cue sounds the same on every run.
class Noise {
 public:
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_ = 0x9E3779B9u;
};

// Fast attack, exponential decay: the shape of a struck or plucked sound.
double Strike(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  const double rise = t < attack ? t / attack : 1.0;
  return rise * std::exp(-t / decay);
}

std::vector<float> Buffer(int rate, double seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
}

// The last few milliseconds fade to zero, so no cue ends on a click.
void FadeTail(std::vector<float>& s, int rate) {
  const std::size_t n = std::min(s.size(), static_cast<std::size_t>(rate / 200));
  for (std::size_t i = 0; i < n; ++i) {
    s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
  }
}

// A soft pop: a sine dropping from 700 to 260 Hz with a breath of noise at its start.
std::vector<float> Pop(int rate) {
  std::vector<float> s = Buffer(rate, 0.09);
  Noise noise;
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double freq = 260.0 + 440.0 * std::exp(-t / 0.018);
    phase += kTwoPi * freq / rate;
    const double body = std::sin(phase) * Strike(t, 0.002, 0.022);
    const double breath = noise.Next() * Strike(t, 0.0005, 0.004) * 0.25;
    s[i] = static_cast<float>(0.45 * (body + breath));
  }
  FadeTail(s, rate);
  return s;
}

// One bell note: the fundamental and two quieter inharmonic partials.
void Bell(std::vector<float>& s, int rate, double start, double freq, double gain) {
  const auto first = static_cast<std::size_t>(start * rate);
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = static_cast<double>(i - first) / rate;
    const double tone = std::sin(kTwoPi * freq * t) +
                        0.35 * std::sin(kTwoPi * freq * 2.76 * t) * std::exp(-t / 0.08) +
                        0.15 * std::sin(kTwoPi * freq * 5.4 * t) * std::exp(-t / 0.03);
    s[i] += static_cast<float>(gain * tone * Strike(t, 0.003, 0.22));
  }
}

// A purchase: two bright notes a fifth apart.
std::vector<float> Purchase(int rate) {
  std::vector<float> s = Buffer(rate, 0.7);
  Bell(s, rate, 0.0, 1046.5, 0.22);
  Bell(s, rate, 0.075, 1568.0, 0.24);
  FadeTail(s, rate);
  return s;
}

// A reed-like note: odd harmonics, so it reads as a small brass fanfare.
void Horn(std::vector<float>& s, int rate, double start, double length, double freq, double gain) {
  const auto first = static_cast<std::size_t>(start * rate);
  const auto last = std::min(s.size(), first + static_cast<std::size_t>(length * rate));
  for (std::size_t i = first; i < last; ++i) {
    const double t = static_cast<double>(i - first) / rate;
    const double w = kTwoPi * freq * t;
    const double tone = std::sin(w) + std::sin(3.0 * w) / 3.0 + std::sin(5.0 * w) / 6.0;
    const double release = std::min(1.0, (length - t) / 0.03);
    s[i] += static_cast<float>(gain * tone * Strike(t, 0.008, length * 0.9) * release);
  }
}

// A prize: four rising notes of a major chord, the last held.
std::vector<float> Reward(int rate) {
  std::vector<float> s = Buffer(rate, 1.0);
  const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
  for (int k = 0; k < 3; ++k) Horn(s, rate, 0.11 * k, 0.16, notes[k], 0.2);
  Horn(s, rate, 0.33, 0.62, notes[3], 0.22);
  Horn(s, rate, 0.33, 0.62, notes[1], 0.1);
  FadeTail(s, rate);
  return s;
}

// A wheel tick: a dry wooden knock.
std::vector<float> WheelTick(int rate) {
  std::vector<float> s = Buffer(rate, 0.025);
  Noise noise;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double knock = std::sin(kTwoPi * 1800.0 * t) * Strike(t, 0.0005, 0.004);
    const double grit = noise.Next() * Strike(t, 0.0002, 0.0015);
    s[i] = static_cast<float>(0.35 * knock + 0.2 * grit);
  }
  FadeTail(s, rate);
  return s;
}

// A button: a short soft tap.
std::vector<float> Click(int rate) {
  std::vector<float> s = Buffer(rate, 0.03);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double freq = 1200.0 - 500.0 * std::min(1.0, t / 0.02);
    s[i] = static_cast<float>(0.3 * std::sin(kTwoPi * freq * t) * Strike(t, 0.0008, 0.006));
  }
  FadeTail(s, rate);
  return s;
}

// A refusal: two short low buzzes, the second lower, soft enough to hear often.
std::vector<float> Refused(int rate) {
  std::vector<float> s = Buffer(rate, 0.26);
  const double notes[2] = {233.08, 185.0};
  for (int k = 0; k < 2; ++k) {
    const auto first = static_cast<std::size_t>(0.12 * k * rate);
    const auto count = static_cast<std::size_t>(0.1 * rate);
    for (std::size_t j = 0; j < count && first + j < s.size(); ++j) {
      const double t = static_cast<double>(j) / rate;
      const double w = kTwoPi * notes[k] * t;
      // Odd harmonics: a buzz, not a tone.
      const double tone = std::sin(w) + std::sin(3.0 * w) / 3.0 + std::sin(5.0 * w) / 5.0;
      const double release = std::min(1.0, (0.1 - t) / 0.02);
      s[first + j] += static_cast<float>(0.22 * tone * Strike(t, 0.004, 0.08) * release);
    }
  }
  FadeTail(s, rate);
  return s;
}

// Adds a note into a loop, wrapping past its end, so the loop has no seam.
template <class Voice>
void AddWrapped(std::vector<float>& s, int rate, double start, double length, Voice voice) {
  const auto first = static_cast<std::size_t>(start * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  for (std::size_t j = 0; j < count; ++j) {
    const double t = static_cast<double>(j) / rate;
    s[(first + j) % s.size()] += static_cast<float>(voice(t));
  }
}

// The fever: two seconds at 120 beats a minute, looped: a pulsing bass on the beats, a hi-hat
// between them and a quick arpeggio on top.
std::vector<float> FeverLoop(int rate) {
  constexpr double kStep = 0.125;
  std::vector<float> s = Buffer(rate, 16 * kStep);
  Noise noise;
  const double bass[4] = {110.0, 110.0, 146.83, 130.81};
  const double arp[8] = {440.0, 554.37, 659.25, 880.0, 659.25, 554.37, 587.33, 739.99};
  for (int step = 0; step < 16; ++step) {
    const double at = step * kStep;
    if (step % 4 == 0) {
      const double f = bass[step / 4];
      AddWrapped(s, rate, at, 0.4, [f](double t) {
        return 0.28 * std::sin(kTwoPi * f * t) * Strike(t, 0.005, 0.14);
      });
    }
    if (step % 4 == 2) {
      AddWrapped(s, rate, at, 0.05,
                 [&noise](double t) { return 0.1 * noise.Next() * Strike(t, 0.0005, 0.012); });
    }
    const double f = arp[step % 8] * (step >= 8 ? 1.5 : 1.0);
    AddWrapped(s, rate, at, 0.12, [f](double t) {
      const double w = kTwoPi * f * t;
      return 0.09 * (std::sin(w) + 0.3 * std::sin(2.0 * w)) * Strike(t, 0.003, 0.045);
    });
  }
  return s;
}

}  // namespace

SoundBank::SoundBank(int sampleRate) : sampleRate_(std::max(sampleRate, 8000)) {
  const int r = sampleRate_;
  samples_[IndexOf(SoundCue::Pop)] = Pop(r);
  samples_[IndexOf(SoundCue::Purchase)] = Purchase(r);
  samples_[IndexOf(SoundCue::FeverLoop)] = FeverLoop(r);
  samples_[IndexOf(SoundCue::WheelTick)] = WheelTick(r);
  samples_[IndexOf(SoundCue::Reward)] = Reward(r);
  samples_[IndexOf(SoundCue::Click)] = Click(r);
  samples_[IndexOf(SoundCue::Refused)] = Refused(r);
}

}  // namespace pitfolk
