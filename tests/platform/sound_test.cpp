// The platform's sound: the request front (mute, gaps, loops kept across muting), the mixer (its
// ring, voices, loop fades, silence) and every synthesized cue's length and loudness.
// PITFOLK_SOUND_DUMP=DIR also writes each cue as DIR/<cue>.wav to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_mixer.h"
#include "platform/audio/wav_file.h"

namespace pitfolk {
namespace {

// Samples a second for the mixer tests. A block of 256 frames then lasts about 5.3 ms.
constexpr int kRate = 48000;

// Stands in for the mixer behind Audio and keeps every command in order, so the tests can check
// what the request front passes on without making any sound.
class Recorder : public SoundSink {
 public:
  void Submit(const SoundCommand& command) override { commands.push_back(command); }
  std::vector<SoundCommand> commands;
};

// The largest absolute sample, or 0 for an empty list.
float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

// The root of the mean square, a measure of loudness over the whole stretch where Peak sees a
// single sample. The sum is kept in double because it runs over many thousands of small squares,
// and an empty list gives 0 instead of a division by zero.
float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Mixes in mono, block after block, and joins the results. The mixer keeps its state between
// calls, so a second call carries on where the first one stopped.
std::vector<float> MixBlocks(SoundMixer& mixer, int blocks, int frames = 256) {
  std::vector<float> out;
  std::vector<float> block(static_cast<std::size_t>(frames));
  for (int b = 0; b < blocks; ++b) {
    mixer.Mix(block.data(), frames, 1);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

TEST(AudioFront, CuesWithinTheirGapAreCountedButNotPlayed) {
  Time time;
  Audio audio(time);
  Recorder sink;
  audio.SetSink(&sink);
  // The time stands still during the loop, so all ten requests fall within one gap and only the
  // first gets through.
  for (int i = 0; i < 10; ++i) audio.Play(SoundCue::Pop);
  EXPECT_EQ(audio.requested(SoundCue::Pop), 10);
  EXPECT_EQ(audio.played(SoundCue::Pop), 1);
  // Audio reads this same Time object, so moving it on is enough to end the gap. The extra
  // millisecond keeps the request clear of the boundary.
  time.time += Audio::MinGapSeconds(SoundCue::Pop) + 0.001;
  audio.Play(SoundCue::Pop);
  // The gap is kept for each cue apart: this click plays although a pop was played at the very
  // same time.
  audio.Play(SoundCue::Click);
  EXPECT_EQ(audio.played(SoundCue::Pop), 2);
  EXPECT_EQ(audio.played(SoundCue::Click), 1);
  ASSERT_EQ(sink.commands.size(), 3u);
  // Successive pops differ a little in pitch.
  EXPECT_NE(sink.commands[0].pitch, sink.commands[1].pitch);
}

TEST(AudioFront, MutedPlaysNothingSilencesAndKeepsTheLoopForLater) {
  Time time;
  Audio audio(time);
  Recorder sink;
  audio.SetSink(&sink);
  audio.SetLoop(SoundCue::FeverLoop, true);
  audio.SetLoop(SoundCue::FeverLoop, true);
  ASSERT_EQ(sink.commands.size(), 1u) << "asking again changes nothing";
  audio.SetEnabled(false);
  EXPECT_EQ(sink.commands.back().kind, SoundCommand::Kind::Silence);
  // Emptied so that whatever is sent from here on comes from the requests made while muted, and
  // later from unmuting.
  sink.commands.clear();
  audio.Play(SoundCue::Purchase);
  audio.Play(SoundCue::Reward);
  EXPECT_TRUE(sink.commands.empty());
  EXPECT_EQ(audio.requested(SoundCue::Purchase), 1);
  EXPECT_EQ(audio.played(SoundCue::Purchase), 0);
  // Muting separates what the game asked for from what sounds: the loop is still wanted but is not
  // looping.
  EXPECT_TRUE(audio.loopWanted(SoundCue::FeverLoop));
  EXPECT_FALSE(audio.looping(SoundCue::FeverLoop));

  audio.SetEnabled(true);
  // Unmuting sends the wanted loop and nothing else. The two cues requested while muted are lost,
  // not played late.
  ASSERT_EQ(sink.commands.size(), 1u);
  EXPECT_EQ(sink.commands[0].kind, SoundCommand::Kind::LoopOn);
  audio.StopLoops();
  EXPECT_EQ(sink.commands.back().kind, SoundCommand::Kind::LoopOff);
  EXPECT_FALSE(audio.loopWanted(SoundCue::FeverLoop));
}

TEST(AudioFront, ALateSinkPicksUpTheRunningLoop) {
  Time time;
  Audio audio(time);
  // There is no sink yet, so the request can only be remembered. SetSink then has to send it on,
  // or the loop would stay silent until asked for again.
  audio.SetLoop(SoundCue::FeverLoop, true);
  Recorder sink;
  audio.SetSink(&sink);
  ASSERT_EQ(sink.commands.size(), 1u);
  EXPECT_EQ(sink.commands[0].kind, SoundCommand::Kind::LoopOn);
}

TEST(SoundMixer, APlayedCueSoundsThenTheMixerFallsIdleAndSilent) {
  SoundMixer mixer(kRate);
  EXPECT_TRUE(mixer.idle());
  EXPECT_EQ(Peak(MixBlocks(mixer, 4)), 0.0f);
  mixer.Submit({SoundCommand::Kind::Play, SoundCue::Pop, 1.0f});
  // A request still waiting in the ring already counts as work, before any block has been mixed.
  EXPECT_FALSE(mixer.idle());
  EXPECT_GT(Peak(MixBlocks(mixer, 4)), 0.1f);
  (void)MixBlocks(mixer, 40);
  EXPECT_TRUE(mixer.idle());
  EXPECT_EQ(Peak(MixBlocks(mixer, 4)), 0.0f);
}

TEST(SoundMixer, SilenceCutsEveryVoiceAndTheLoopAtOnce) {
  SoundMixer mixer(kRate);
  mixer.Submit({SoundCommand::Kind::LoopOn, SoundCue::FeverLoop, 1.0f});
  mixer.Submit({SoundCommand::Kind::Play, SoundCue::Reward, 1.0f});
  EXPECT_GT(Peak(MixBlocks(mixer, 8)), 0.1f);
  // The cue named here plays no part: the command names Click, yet it ends both the loop and the
  // reward.
  mixer.Submit({SoundCommand::Kind::Silence, SoundCue::Click, 1.0f});
  // Exactly zero from the first block on, so the cut leaves no fading tail.
  EXPECT_EQ(Peak(MixBlocks(mixer, 4)), 0.0f);
  EXPECT_TRUE(mixer.idle());
}

TEST(SoundMixer, TheLoopFadesInRunsAndFadesOutWithoutAJump) {
  SoundMixer mixer(kRate);
  mixer.Submit({SoundCommand::Kind::LoopOn, SoundCue::FeverLoop, 1.0f});
  // 187 * 3 blocks are just under 3 s. The loop is about 2 s long, so this runs past its seam
  // once.
  const std::vector<float> on = MixBlocks(mixer, kRate / 256 * 3);
  EXPECT_GT(Rms(on), 0.02f);
  mixer.Submit({SoundCommand::Kind::LoopOff, SoundCue::FeverLoop, 1.0f});
  const std::vector<float> off = MixBlocks(mixer, kRate / 256);
  // No sample-to-sample jump bigger than the music itself makes.
  float jump = 0.0f;
  for (std::size_t i = 1; i < off.size(); ++i) jump = std::max(jump, std::abs(off[i] - off[i - 1]));
  EXPECT_LT(jump, 0.5f);
  EXPECT_TRUE(mixer.idle()) << "faded out within a second";
  EXPECT_EQ(Peak(MixBlocks(mixer, 2)), 0.0f);
}

TEST(SoundMixer, AFullRingDropsRequestsAndManyVoicesStayInRange) {
  SoundMixer mixer(kRate);
  // Nothing is mixed in between, so the ring is never emptied: it takes kQueueSize requests and
  // the last ten are dropped and counted.
  for (std::size_t i = 0; i < SoundMixer::kQueueSize + 10; ++i) {
    mixer.Submit({SoundCommand::Kind::Play, SoundCue::Reward, 1.0f});
  }
  EXPECT_EQ(mixer.dropped(), 10);
  const std::vector<float> out = MixBlocks(mixer, 8);
  // With this many copies of one cue requested together the sum has to be held within full scale,
  // while the lower bound shows that it is still loud.
  EXPECT_LE(Peak(out), 1.0f);
  EXPECT_GT(Peak(out), 0.5f);
}

TEST(SoundBank, EveryCueHasItsLengthAndLoudnessAndEndsQuietly) {
  struct Case {
    SoundCue cue;
    double minSeconds, maxSeconds;
    float minPeak, maxPeak;
  };
  // Short and soft for the ones a player hears hundreds of times; longer for the rare ones.
  const Case cases[] = {
      {SoundCue::Pop, 0.05, 0.15, 0.15, 0.5},     {SoundCue::Purchase, 0.4, 1.0, 0.25, 0.8},
      {SoundCue::FeverLoop, 1.9, 2.1, 0.15, 0.6}, {SoundCue::WheelTick, 0.01, 0.05, 0.1, 0.5},
      {SoundCue::Reward, 0.7, 1.3, 0.25, 0.8},    {SoundCue::Click, 0.015, 0.06, 0.1, 0.4},
      {SoundCue::Refused, 0.2, 0.35, 0.1, 0.5},
  };
  const char* dump = std::getenv("PITFOLK_SOUND_DUMP");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NameOf(c.cue)));
    for (int rate : {44100, 48000}) {
      const std::vector<float> s = RenderCue(c.cue, rate);
      const double seconds = static_cast<double>(s.size()) / rate;
      EXPECT_GE(seconds, c.minSeconds);
      // A cue may run over its limit by up to 256 samples, about 5.8 ms at 44100.
      EXPECT_LE(seconds, c.maxSeconds + 256.0 / rate);
      EXPECT_GE(Peak(s), c.minPeak);
      EXPECT_LE(Peak(s), c.maxPeak);
      // Has to come before front and back are called, which are undefined on an empty vector.
      ASSERT_FALSE(s.empty());
      if (c.cue == SoundCue::FeverLoop) {
        // The loop's seam: its end runs into its start without a click.
        EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
      } else {
        EXPECT_LT(std::abs(s.back()), 0.01f);
      }
      // Written at one rate only, because the file name holds just the cue and a second rate would
      // overwrite the first.
      if (dump != nullptr && rate == 44100) {
        std::string error;
        const std::string path = std::string(dump) + "/" + std::string(NameOf(c.cue)) + ".wav";
        EXPECT_TRUE(WriteWav(path, s, rate, error)) << error;
      }
    }
  }
}

TEST(WavFile, WritesAPlayableHeaderAndSixteenBitSamples) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "pitfolk-sound-test.wav";
  std::string error;
  ASSERT_TRUE(WriteWav(path.string(), {0.0f, 1.0f, -1.0f, 0.5f}, 22050, error)) << error;
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // A 44 byte header, then four samples of two bytes each.
  ASSERT_EQ(bytes.size(), 44u + 8u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  // The sample rate is stored low byte first: 22050 is 0x5622, so the bytes are 0x22 and 0x56.
  EXPECT_EQ(bytes[24] | (bytes[25] << 8), 22050);
  // The second sample starts at 44 + 2 = 46. Full scale 1.0 becomes 32767, the largest 16-bit
  // value, and not 32768, which would wrap to a negative one.
  EXPECT_EQ(bytes[46] | (bytes[47] << 8), 32767);
  std::filesystem::remove(path);
  // A file that cannot be opened gives false and a message, not an exception.
  EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", {0.0f}, 22050, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pitfolk
