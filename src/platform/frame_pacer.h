#pragma once
// Which display frames the game draws to keep its target rate. The deadline moves on by one
// period per game frame, not from the last frame drawn, so a display a little faster than the
// target still gets the target (40 display frames a second give 30 game frames, not 20).
namespace pitfolk {

class FramePacer {
 public:
  // A display frame may come this much before the deadline and still count as on it.
  static constexpr double kSlackSeconds = 0.004;
  // How far behind the schedule a frame may be and still be made up: a browser's animation
  // frames come irregularly under load (one 50 ms late among 17 ms ones), and dropping the
  // schedule at each cost a game frame.
  static constexpr double kCatchUpPeriods = 2.0;

  // Starts counting at NOW (the first frame, or the return from the background).
  void Reset(double now) { deadline_ = now; }

  // Whether a frame at NOW is due for RATE frames a second; when it is, the deadline moves
  // on one period (or to NOW when the game fell more than two periods behind, so a stall is
  // not made up by a burst of frames).
  bool Due(double now, int rate);

  // After a frame drawn at NOW: the time to wait until (the desktop loop sleeps to it).
  double Advance(double now, int rate);

  [[nodiscard]] double deadline() const { return deadline_; }

 private:
  double deadline_ = 0.0;
};

}  // namespace pitfolk
