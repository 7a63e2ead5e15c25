#include "platform/frame_pacer.h"

namespace pitfolk {

namespace {
double PeriodOf(int rate) {
  return 1.0 / (rate > 0 ? rate : 60);
}
}  // namespace

bool FramePacer::Due(double now, int rate) {
  if (now < deadline_ - kSlackSeconds) return false;
  Advance(now, rate);
  return true;
}

double FramePacer::Advance(double now, int rate) {
  const double period = PeriodOf(rate);
  // A frame or two behind (one late display frame) is made up on the next display frames;
  // further behind is a stall, and the schedule starts again from now.
  if (now > deadline_ + kCatchUpPeriods * period) deadline_ = now;
  deadline_ += period;
  return deadline_;
}

}  // namespace pitfolk
