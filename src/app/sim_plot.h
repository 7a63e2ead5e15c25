#pragma once
// Plots of a balancing run as SVG: a value over game time on a log time axis (minutes to
// weeks), one band per group of games (the median over the seeds as a line, the range of the
// seeds shaded), the legend in a column of its own beside the plot, and the objectives as
// labelled guide lines in the margin, spaced so that no two labels overlap.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim_summary.h"

namespace pitfolk {

enum class SimQuantity { Population, Currency, Rate };

struct SimPlotSeries {
  std::string name;
  std::string colour;
  const SimGroup* group = nullptr;
};

class SimPlot {
 public:
  // `goal` 0: no goal line; `objectives` are drawn as guides (population only).
  static void Write(std::ostream& out, const std::string& title, SimQuantity quantity,
                    const std::vector<SimPlotSeries>& series, std::uint64_t goal,
                    const std::vector<std::uint64_t>& objectives);

  // The label heights after spreading: each at least `gap` from the next, as near as possible
  // to where it belongs, inside [top, bottom]. Input ascending on screen (top first).
  [[nodiscard]] static std::vector<double> Spread(std::vector<double> wanted, double gap,
                                                  double top, double bottom);
  // A colour of a fixed palette.
  [[nodiscard]] static const char* Colour(int index);
};

}  // namespace pitfolk
