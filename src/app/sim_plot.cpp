/*
 * Draws groups of simulated games as one self-contained SVG text on log-log axes, streamed out
 * element by element. Write first scans the samples to fix both axis ranges, then two lambdas turn
 * seconds and values into pixels for everything that follows. Elements are painted in the order
 * they are written, so the grid, the guides and the frame have to come before the curves. Each
 * series is read at shared log-spaced times through one Walker per game, then sorted into a low, a
 * high and a median.
 */
#include "app/sim_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/sim_report.h"

namespace pitfolk {

namespace {

constexpr double kWidth = 1040.0;
constexpr double kHeight = 430.0;
constexpr double kLeft = 70.0;
constexpr double kRight = 720.0;  // the plot's right edge; the margins follow
constexpr double kTop = 40.0;
constexpr double kBottom = 370.0;
constexpr double kLabelsX = 728.0;
constexpr double kLegendX = 812.0;
// Steps along the time axis, so a curve has at most one point more than this.
constexpr int kPoints = 220;
// Left end of the time axis. A log axis cannot start at 0, so earlier times are drawn on this
// edge.
constexpr double kFirstSeconds = 60.0;

struct Tick {
  double seconds;
  const char* label;
};
// Has to stay in ascending order: the choice of the axis' end and the drawing of the ticks both
// stop at the first entry that qualifies.
constexpr Tick kTimeTicks[] = {
    {60.0, "1 min"},         {600.0, "10 min"},        {3600.0, "1 h"},
    {6 * 3600.0, "6 h"},     {86400.0, "1 d"},         {2 * 86400.0, "2 d"},
    {7 * 86400.0, "1 wk"},   {14 * 86400.0, "2 wk"},   {28 * 86400.0, "4 wk"},
    {56 * 86400.0, "8 wk"},  {182 * 86400.0, "26 wk"}, {365 * 86400.0, "1 yr"},
    {730 * 86400.0, "2 yr"},
};

std::string F(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

double ValueOf(const SimSample& s, SimQuantity q) {
  switch (q) {
    case SimQuantity::Population:
      return static_cast<double>(s.population);
    case SimQuantity::Currency:
      return static_cast<double>(s.currency);
    case SimQuantity::Rate:
      return static_cast<double>(s.rate);
  }
  // Reached only by a value outside the enumeration, since the switch returns for each named
  // quantity.
  return 0.0;
}

// Takes the last sample as the latest, so samples have to be in time order; a game without samples
// ends at 0.
double GameEnd(const SimResult& g) {
  return g.samples.empty() ? 0.0 : g.samples.back().gameSeconds;
}

// The last sample at or before `t`, each game walked once as the times grow.
struct Walker {
  // Borrowed, so the game has to outlive the walker.
  const SimResult* game;
  // Moves forward only, which makes a whole curve one pass over the samples; a smaller `t` after a
  // larger one would get a value that is too late.
  std::size_t at = 0;
  // With samples at 0, 60 and 300 s, `t` = 100 stops at the one of 60 s and the next call with 300
  // moves on to the last. Past the end the last value is held, so games that finished early still
  // count in the band.
  double ValueAt(double t, SimQuantity q) {
    const auto& s = game->samples;
    while (at + 1 < s.size() && s[at + 1].gameSeconds <= t) ++at;
    return s.empty() ? 0.0 : ValueOf(s[at], q);
  }
};

}  // namespace

const char* SimPlot::Colour(int index) {
  static const char* kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                   "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  // Repeats after ten colours: index 12 gives the same one as index 2.
  return kPalette[static_cast<std::size_t>(index) % 10];
}

// The first pass pushes labels down until the gaps hold, the second pushes them back up from
// `bottom`. With gap 12 and bottom 374, 370 and 372 become 370 and 382, then 362 and 374. The top
// bound holds only if all the gaps together fit between `top` and `bottom`.
std::vector<double> SimPlot::Spread(std::vector<double> wanted, double gap, double top,
                                    double bottom) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    wanted[i] = std::max(wanted[i], i == 0 ? top : wanted[i - 1] + gap);
  }
  for (std::size_t i = wanted.size(); i-- > 0;) {
    wanted[i] = std::min(wanted[i], i + 1 == wanted.size() ? bottom : wanted[i + 1] - gap);
  }
  return wanted;
}

void SimPlot::Write(std::ostream& out, const std::string& title, SimQuantity quantity,
                    const std::vector<SimPlotSeries>& series, std::uint64_t goal,
                    const std::vector<std::uint64_t>& objectives) {
  // Lower limits for the ranges: at least a day and one decade, so neither axis can shrink to zero
  // width and divide by zero below.
  double lastSeconds = 86400.0;
  double top = 10.0;
  for (const SimPlotSeries& s : series) {
    for (const SimResult* g : s.group->games) {
      lastSeconds = std::max(lastSeconds, GameEnd(*g));
      for (const SimSample& sample : g->samples) top = std::max(top, ValueOf(sample, quantity));
    }
  }
  // Keeps the goal line inside the plot even when no game came near it.
  if (quantity == SimQuantity::Population && goal > 0) top = std::max(top, double(goal));
  // The axis ends at the first tick past the last game.
  double xMax = lastSeconds;
  // A last game ending at 100000 s gets an axis up to 2 d. Beyond the last tick the axis ends with
  // the game itself.
  for (const Tick& t : kTimeTicks) {
    if (t.seconds >= lastSeconds) {
      xMax = t.seconds;
      break;
    }
  }
  const double lx0 = std::log10(kFirstSeconds);
  const double lx1 = std::log10(xMax);
  // The small subtraction keeps a `top` that is an exact power of ten from being rounded up to one
  // more decade; 1000 needs 3, 2500 needs 4.
  const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(top) - 1e-9)));
  // On an axis of one day, 3600 s lies log10(60) / log10(1440) = 0.563 of the way along, at about
  // 436.
  auto x = [&](double seconds) {
    const double l = std::log10(std::max(seconds, kFirstSeconds));
    return kLeft + (kRight - kLeft) * (l - lx0) / (lx1 - lx0);
  };
  // SVG heights grow downwards, hence the subtraction. Values below 1 sit on the bottom edge; with
  // 4 decades, 100 lands at 370 - 330 * 2 / 4 = 205.
  auto y = [&](double value) {
    const double l = std::log10(std::max(value, 1.0));
    return kBottom - (kBottom - kTop) * l / decades;
  };
  const char* what = quantity == SimQuantity::Population ? "population"
                     : quantity == SimQuantity::Currency ? "DNA (currency)"
                                                         : "production (humans per second)";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">"
      << SimReport::Escape(title) << "</text>\n";
  // Decades up, ticks of time along.
  for (int d = 0; d <= decades; ++d) {
    const double yy = y(std::pow(10.0, d));
    out << "<line x1=\"" << kLeft << "\" y1=\"" << F(yy) << "\" x2=\"" << kRight << "\" y2=\""
        << F(yy) << "\" stroke=\"#e6e6e6\"/>\n"
        << "<text x=\"" << kLeft - 6 << "\" y=\"" << F(yy + 4) << "\" text-anchor=\"end\">"
        << SimReport::Short(static_cast<std::uint64_t>(std::pow(10.0, d))) << "</text>\n";
  }
  for (const Tick& t : kTimeTicks) {
    if (t.seconds > xMax * 1.0001) break;
    const double xx = x(t.seconds);
    out << "<line x1=\"" << F(xx) << "\" y1=\"" << kTop << "\" x2=\"" << F(xx) << "\" y2=\""
        << kBottom << "\" stroke=\"#ececec\"/>\n"
        << "<text x=\"" << F(xx) << "\" y=\"" << kBottom + 16 << "\" text-anchor=\"middle\">"
        << t.label << "</text>\n";
  }
  out << "<text x=\"" << (kLeft + kRight) / 2 << "\" y=\"" << kBottom + 36
      << "\" text-anchor=\"middle\">game time, time away included (log scale)</text>\n"
      << "<text x=\"16\" y=\"" << (kTop + kBottom) / 2
      << "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " << (kTop + kBottom) / 2 << ")\">"
      << what << " (log scale)</text>\n";
  // Objectives as guides, their labels spread down the margin; the goal drawn over them.
  std::vector<std::uint64_t> guides;
  for (std::uint64_t o : objectives) {
    // Zero has no place on a log axis, and anything above the top decade would be drawn outside
    // the frame.
    if (o > 0 && static_cast<double>(o) <= std::pow(10.0, decades)) guides.push_back(o);
  }
  if (quantity == SimQuantity::Population && goal > 0 &&
      std::find(guides.begin(), guides.end(), goal) == guides.end()) {
    guides.push_back(goal);
  }
  // Sorting through reverse iterators puts the largest first, which is the topmost on screen, the
  // order Spread asks for.
  std::sort(guides.rbegin(), guides.rend());
  std::vector<double> wanted;
  // The 4 lowers the text's baseline so that the label is centred on its line; the leader line
  // below takes it off again.
  for (std::uint64_t o : guides) wanted.push_back(y(static_cast<double>(o)) + 4.0);
  const std::vector<double> at = Spread(wanted, 12.0, kTop + 4.0, kBottom + 4.0);
  for (std::size_t i = 0; i < guides.size(); ++i) {
    const bool isGoal = guides[i] == goal;
    const double yy = y(static_cast<double>(guides[i]));
    // The guide stays at its true height; only the label moves, and the short leader joins the
    // two.
    out << "<line x1=\"" << kLeft << "\" y1=\"" << F(yy) << "\" x2=\"" << kRight << "\" y2=\""
        << F(yy) << "\" stroke=\"" << (isGoal ? "#b00020" : "#c8c8c8") << "\" stroke-width=\""
        << (isGoal ? "1.5" : "1") << "\" stroke-dasharray=\"" << (isGoal ? "6 3" : "2 3")
        << "\"/>\n"
        << "<line x1=\"" << kRight << "\" y1=\"" << F(yy) << "\" x2=\"" << kLabelsX - 2
        << "\" y2=\"" << F(at[i] - 4.0) << "\" stroke=\"#c8c8c8\"/>\n"
        << "<text x=\"" << kLabelsX << "\" y=\"" << F(at[i]) << "\" font-size=\"11\" fill=\""
        << (isGoal ? "#b00020" : "#555555") << "\">" << SimReport::Short(guides[i])
        << (isGoal ? " goal" : "") << "</text>\n";
  }
  // The frame under the curves, so a game that never left 1 still shows on the bottom edge.
  out << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kRight - kLeft
      << "\" height=\"" << kBottom - kTop << "\" fill=\"none\" stroke=\"#808080\"/>\n";
  // One band per series: the seeds' range shaded, their median a line.
  for (const SimPlotSeries& s : series) {
    double end = 0.0;
    std::vector<Walker> walkers;
    for (const SimResult* g : s.group->games) {
      // A stalled game stays where it stopped: drawn on to the axis' end.
      end = std::max(end, g->stop == SimStop::Stalled ? xMax : GameEnd(*g));
      walkers.push_back(Walker{g});
    }
    std::vector<double> xs;
    std::vector<double> lo;
    std::vector<double> hi;
    std::vector<double> mid;
    for (int i = 0; i <= kPoints; ++i) {
      // Equal steps in the logarithm, so the points are evenly spaced on screen.
      double t = std::pow(10.0, lx0 + (lx1 - lx0) * i / kPoints);
      if (t > end) {
        // Stops when the previous point already reaches the end. The test of `i` protects back()
        // on an empty list when the longest game ended before the first minute.
        if (i > 0 && xs.back() >= x(end) - 0.01) break;
        t = end;  // the last point exactly at the longest game's end
      }
      std::vector<double> v;
      for (Walker& w : walkers) v.push_back(w.ValueAt(t, quantity));
      std::sort(v.begin(), v.end());
      const std::size_t n = v.size();
      xs.push_back(x(t));
      // Needs at least one game in the group, as front() and back() of an empty vector are
      // undefined.
      lo.push_back(y(v.front()));
      hi.push_back(y(v.back()));
      // An even number of games takes the mean of the middle two: 10, 20, 40 and 100 give 30. The
      // mean is of the values, before the log scale is applied.
      mid.push_back(y(n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0));
      if (t >= end) break;
    }
    if (xs.empty()) continue;
    // Drawn as steps: a return after hours away credits its catch-up at once, so the line
    // rises straight up there instead of sloping from the last point before it.
    auto steps = [&](const std::vector<double>& ys, bool backward) {
      std::string points;
      const std::size_t n = xs.size();
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = backward ? n - 1 - k : k;
        // Wraps around or runs past the end on the first round, which is harmless because `k > 0`
        // is tested before it is used.
        const std::size_t before = backward ? i + 1 : i - 1;
        if (k > 0 && ys[before] != ys[i]) {
          // The corner has the later point's x and the earlier point's y in both directions, so
          // going back retraces the same stairs. From (70, 370) to (73, 300) it is (73, 370).
          points += F(backward ? xs[before] : xs[i]) + "," + F(backward ? ys[i] : ys[before]) + " ";
        }
        points += F(xs[i]) + "," + F(ys[i]) + " ";
      }
      return points;
    };
    out << "<g><title>" << SimReport::Escape(s.name) << "</title>\n";
    if (walkers.size() > 1) {
      // The upper edge from left to right, then the lower edge back, closes the outline of the
      // band.
      out << "<polygon fill=\"" << s.colour << "\" fill-opacity=\"0.16\" stroke=\"none\" points=\""
          << steps(hi, false) << steps(lo, true) << "\"/>\n";
    }
    out << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"2\" points=\""
        << steps(mid, false) << "\"/>\n";
    if (quantity == SimQuantity::Population) {
      for (const SimGroupMilestone& m : s.group->milestones) {
        // A median that is not finite cannot be placed on the axis. The dot marks the median of
        // the times, the curve the median of the values, so the two need not meet exactly.
        if (!m.objective || !std::isfinite(m.game.median) || m.game.median > xMax) continue;
        out << "<circle cx=\"" << F(x(m.game.median)) << "\" cy=\""
            << F(y(static_cast<double>(m.population))) << "\" r=\"3\" fill=\"" << s.colour
            << "\"><title>" << SimReport::Escape(s.name) << ": " << SimReport::Count(m.population)
            << " after " << SimReport::Duration(m.game.median) << " (median)</title></circle>\n";
      }
    }
    out << "</g>\n";
  }
  // The legend beside the plot, never over the curves.
  double legendY = kTop + 10.0;
  out << "<text x=\"" << kLegendX << "\" y=\"" << F(legendY - 2) << "\" font-weight=\"bold\">"
      << "median, seed range</text>\n";
  legendY += 18.0;
  for (const SimPlotSeries& s : series) {
    out << "<rect x=\"" << kLegendX << "\" y=\"" << F(legendY - 9)
        << "\" width=\"24\" height=\"10\""
        << " fill=\"" << s.colour << "\" fill-opacity=\"0.16\"/>\n"
        << "<line x1=\"" << kLegendX << "\" y1=\"" << F(legendY - 4) << "\" x2=\"" << kLegendX + 24
        << "\" y2=\"" << F(legendY - 4) << "\" stroke=\"" << s.colour << "\" stroke-width=\"2\"/>\n"
        << "<text x=\"" << kLegendX + 30 << "\" y=\"" << F(legendY) << "\">"
        << SimReport::Escape(s.name) << "</text>\n";
    legendY += 18.0;
  }
  out << "</svg>\n";
}

}  // namespace pitfolk
