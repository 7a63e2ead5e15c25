/*
 * Formats finished simulations in three ways: a text table for one result, and a CSV or an SVG
 * chart for a whole list. The table and the chart use the milestones for the times at which
 * populations were reached, while the CSV and the chart's lines come from the samples. The chart
 * first scans the samples of all results for the longest time and the largest population, so that
 * every strategy shares the same axes. The small helpers above the class methods keep number
 * formats alike across the outputs.
 */
#include "app/sim_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pitfolk {

namespace {

std::string Count(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  // The first group has size % 3 digits, and a comma goes before each later group. For 12345 that
  // is 2, giving "12,345"; for 123456 it is 0, and the test on i prevents a leading comma.
  const int lead = static_cast<int>(digits.size() % 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && static_cast<int>(i) % 3 == lead % 3) out += ',';
    out += digits[i];
  }
  return out;
}

// Axis and marker labels: 1500 becomes "1.5K", 7000000000 becomes "7B". One decimal is shown just
// for scaled values below 10 that are not whole. Division stops at "T", so larger numbers keep
// growing in front of it.
std::string Short(std::uint64_t n) {
  const char* names[] = {"", "K", "M", "B", "T"};
  double v = static_cast<double>(n);
  int k = 0;
  while (v >= 1000.0 && k < 4) {
    v /= 1000.0;
    ++k;
  }
  char text[32];
  std::snprintf(text, sizeof text,
                v < 10.0 && k > 0 && std::fmod(v, 1.0) != 0.0 ? "%.1f%s" : "%.0f%s", v, names[k]);
  return text;
}

const char* Colour(SimStrategy s) {
  switch (s) {
    case SimStrategy::Idle:
      return "#7f7f7f";
    case SimStrategy::Finger:
      return "#1f77b4";
    case SimStrategy::Greedy:
      return "#d62728";
    case SimStrategy::Ads:
      return "#2ca02c";
  }
  return "#000000";
}

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

std::string SimReport::Duration(double seconds) {
  // Rounding to whole seconds before splitting lets 59.6 carry over to "1m 00s". Negative input
  // counts as zero.
  const auto total = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  const long long d = total / 86400;
  const long long h = total % 86400 / 3600;
  const long long m = total % 3600 / 60;
  const long long s = total % 60;
  char text[64];
  // The two or three largest useful units are shown: 93784 seconds is "1d 02h 03m", and the
  // remaining 4 seconds are dropped.
  if (d > 0) {
    std::snprintf(text, sizeof text, "%lldd %02lldh %02lldm", d, h, m);
  } else if (h > 0) {
    std::snprintf(text, sizeof text, "%lldh %02lldm", h, m);
  } else {
    std::snprintf(text, sizeof text, "%lldm %02llds", m, s);
  }
  return text;
}

void SimReport::PrintTable(const SimResult& r, std::ostream& out) {
  out << "strategy " << SimStrategyName(r.strategy);
  if (!r.error.empty()) {
    out << ": " << r.error << "\n";
    return;
  }
  // The last sample holds the final state; without samples the summary shows zeros.
  const SimSample last = r.samples.empty() ? SimSample{} : r.samples.back();
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.1f", r.wallSeconds);
  out << ": population " << Count(last.population) << " after " << Duration(last.gameSeconds)
      << " of game time (" << Duration(last.playSeconds) << " played), " << last.purchases
      << " purchases, " << wall << " s of wall time\n";
  out << "  population         game time      play time\n";
  for (const SimMilestone& s : r.milestones) {
    char row[128];
    std::snprintf(row, sizeof row, "  %-16s %-14s %-14s objective", Count(s.population).c_str(),
                  s.reached ? Duration(s.gameSeconds).c_str() : "not reached",
                  s.reached ? Duration(s.playSeconds).c_str() : "");
    std::string line(row);
    // The row was built with the word "objective" at its end, nine characters. For a round mark
    // the search starts just before that word and goes back over the padding, so the word and the
    // trailing spaces are both cut.
    if (!s.objective) line.erase(line.find_last_not_of(' ', line.size() - 10) + 1);
    out << line << '\n';
  }
}

void SimReport::WriteCsv(const std::vector<SimResult>& results, std::ostream& out) {
  out << "strategy,game_seconds,play_seconds,population,currency,rate,purchases\n";
  for (const SimResult& r : results) {
    // Counts are written without group commas, which would split the columns. A game that failed
    // has no samples and so adds no rows.
    for (const SimSample& s : r.samples) {
      out << SimStrategyName(r.strategy) << ',' << Fixed(s.gameSeconds) << ','
          << Fixed(s.playSeconds) << ',' << s.population << ',' << s.currency << ',' << s.rate
          << ',' << s.purchases << '\n';
    }
  }
}

void SimReport::WriteSvg(const std::vector<SimResult>& results, std::ostream& out) {
  constexpr double kWidth = 960.0;
  constexpr double kHeight = 560.0;
  constexpr double kLeft = 80.0;
  constexpr double kRight = 30.0;
  constexpr double kTop = 50.0;
  constexpr double kBottom = 60.0;
  // These minimums keep both axes from having zero length when there are no samples or the
  // population stays tiny.
  double lastSeconds = 3600.0;
  std::uint64_t top = 10;
  for (const SimResult& r : results) {
    for (const SimSample& s : r.samples) {
      lastSeconds = std::max(lastSeconds, s.gameSeconds);
      top = std::max(top, s.population);
    }
  }
  const bool inDays = lastSeconds > 2.0 * 86400.0;
  const double unit = inDays ? 86400.0 : 3600.0;
  const double span = lastSeconds / unit;
  // Rounded up so that the largest population fits below the top edge: for 7000000000 the
  // logarithm is about 9.85, which gives 10 decades.
  const int decades =
      std::max(1, static_cast<int>(std::ceil(std::log10(static_cast<double>(top)))));
  auto x = [&](double seconds) {
    return kLeft + (kWidth - kLeft - kRight) * (seconds / unit) / span;
  };
  // Maps powers of ten to equal distances, with 1 on the bottom edge. Zero has no logarithm, so it
  // is drawn there too. SVG y grows downwards, hence the 1 - v / decades.
  auto y = [&](std::uint64_t population) {
    const double v = std::log10(std::max<double>(1.0, static_cast<double>(population)));
    return kTop + (kHeight - kTop - kBottom) * (1.0 - v / decades);
  };
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"sans-serif\">\n";
  out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  out << "<text x=\"" << kWidth / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"18\">"
      << "Population over game time (log scale)</text>\n";
  // Decades across, a grid line each.
  for (int d = 0; d <= decades; ++d) {
    const double yy = y(static_cast<std::uint64_t>(std::pow(10.0, d)));
    out << "<line x1=\"" << kLeft << "\" y1=\"" << Fixed(yy) << "\" x2=\"" << kWidth - kRight
        << "\" y2=\"" << Fixed(yy) << "\" stroke=\"#e0e0e0\"/>\n";
    out << "<text x=\"" << kLeft - 8 << "\" y=\"" << Fixed(yy + 4)
        << "\" text-anchor=\"end\" font-size=\"12\">"
        << Short(static_cast<std::uint64_t>(std::pow(10.0, d))) << "</text>\n";
  }
  // Time along, about eight ticks.
  const double rawStep = span / 8.0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rawStep)));
  double step = magnitude;
  // Rounds the step up to 1, 2, 5 or 10 times a power of ten. A span of 30 days gives a raw step
  // of 3.75 and magnitude 1, so the ticks are 5 days apart. The factor 10 always suffices, as the
  // raw step is below ten magnitudes.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * magnitude >= rawStep) {
      step = m * magnitude;
      break;
    }
  }
  // The small margin keeps a final tick that falls on the right edge, despite rounding in the
  // repeated additions.
  for (double t = 0.0; t <= span + 1e-9; t += step) {
    const double xx = x(t * unit);
    out << "<line x1=\"" << Fixed(xx) << "\" y1=\"" << kTop << "\" x2=\"" << Fixed(xx) << "\" y2=\""
        << kHeight - kBottom << "\" stroke=\"#f0f0f0\"/>\n";
    out << "<text x=\"" << Fixed(xx) << "\" y=\"" << kHeight - kBottom + 18
        << "\" text-anchor=\"middle\" font-size=\"12\">" << Fixed(t) << "</text>\n";
  }
  out << "<text x=\"" << (kLeft + kWidth - kRight) / 2 << "\" y=\"" << kHeight - 18
      << "\" text-anchor=\"middle\" font-size=\"14\">game time (" << (inDays ? "days" : "hours")
      << ", time away included)</text>\n";
  out << "<text x=\"18\" y=\"" << (kTop + kHeight - kBottom) / 2
      << "\" text-anchor=\"middle\" font-size=\"14\" transform=\"rotate(-90 18 "
      << (kTop + kHeight - kBottom) / 2 << ")\">population</text>\n";
  out << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kWidth - kLeft - kRight
      << "\" height=\"" << kHeight - kTop - kBottom << "\" fill=\"none\" stroke=\"#808080\"/>\n";
  double legendY = kTop + 18;
  for (const SimResult& r : results) {
    const char* colour = Colour(r.strategy);
    out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
    // A point when the line has moved a pixel across or up: time away ends in a jump that
    // must stay upright, however many samples share its column.
    double lastX = -1.0;
    double lastY = -1.0;
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
      const SimSample& s = r.samples[i];
      const double xx = x(s.gameSeconds);
      const double yy = y(s.population);
      if (xx - lastX < 0.5 && std::fabs(yy - lastY) < 1.0 && i + 1 != r.samples.size()) continue;
      lastX = xx;
      lastY = yy;
      out << Fixed(xx) << ',' << Fixed(yy) << ' ';
    }
    out << "\"/>\n";
    for (const SimMilestone& m : r.milestones) {
      // Round marks that are not objectives are left out of the chart, though the table lists
      // them.
      if (!m.reached || !m.objective) continue;
      const double xx = x(m.gameSeconds);
      const double yy = y(m.population);
      out << "<circle cx=\"" << Fixed(xx) << "\" cy=\"" << Fixed(yy) << "\" r=\"4\" fill=\""
          << colour << "\"><title>" << SimStrategyName(r.strategy) << ": " << Count(m.population)
          << " after " << Duration(m.gameSeconds) << "</title></circle>\n";
      out << "<text x=\"" << Fixed(xx + 6) << "\" y=\"" << Fixed(yy + 14)
          << "\" font-size=\"10\" fill=\"" << colour << "\">" << Short(m.population) << "</text>\n";
    }
    out << "<line x1=\"" << kLeft + 14 << "\" y1=\"" << legendY << "\" x2=\"" << kLeft + 40
        << "\" y2=\"" << legendY << "\" stroke=\"" << colour << "\" stroke-width=\"3\"/>\n";
    out << "<text x=\"" << kLeft + 46 << "\" y=\"" << legendY + 4 << "\" font-size=\"13\">"
        << SimStrategyName(r.strategy) << "</text>\n";
    // Each result takes its own legend row, even one that has no points to draw.
    legendY += 18;
  }
  out << "</svg>\n";
}

}  // namespace pitfolk
