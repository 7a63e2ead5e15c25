/*
 * Parses the command line, plays the requested strategies one after the other, and prints each
 * table as soon as its game ends. The results are kept together so that the CSV and the plot can
 * cover all of them.
 */
#include "app/sim_command.h"

#include <fstream>

#include "app/sim_bot.h"
#include "app/sim_options.h"
#include "app/sim_report.h"

namespace pitfolk {

int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SimOptions options;
  bool help = false;
  std::string message;
  if (!SimCommandLine::Parse(args, options, help, message)) {
    err << "pitfolk " << message << "\n" << SimCommandLine::Usage();
    return 2;
  }
  if (help) {
    out << SimCommandLine::Usage();
    return 0;
  }
  std::vector<SimResult> results;
  int code = 0;
  for (SimStrategy s : options.strategies) {
    results.push_back(RunSimulatedPlayer(s, options));
    SimReport::PrintTable(results.back(), out);
    out.flush();
    // A failed game sets the exit code, but the remaining strategies are still played.
    if (!results.back().error.empty()) code = 1;
  }
  auto write = [&](const std::string& path, auto writer) {
    if (path.empty()) return;
    std::ofstream file(path);
    writer(file);
    // Closing before the test flushes the buffer, so a late write error is caught too.
    file.close();
    if (!file) {
      err << "pitfolk sim: cannot write " << path << "\n";
      code = 1;
    } else {
      out << "wrote " << path << "\n";
    }
  };
  write(options.csvPath, [&](std::ostream& f) { SimReport::WriteCsv(results, f); });
  write(options.plotPath, [&](std::ostream& f) { SimReport::WriteSvg(results, f); });
  return code;
}

}  // namespace pitfolk
