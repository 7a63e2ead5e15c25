/*
 * Turns the words after `pitfolk sim` into a finished command and its exit code. A first word of
 * merge goes to Merge, which loads game files from several folders, copies them into one report
 * folder and rebuilds the report there. Otherwise the options lead to one of three paths: write a
 * file of commands, play one game in this process, or let SimMatrix play the games in child
 * processes and read their files back. Both playing paths fill the same results vector, from which
 * the CSV and plot files are written last.
 */
#include "app/sim_command.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "app/app_options.h"
#include "app/game_session.h"
#include "app/sim_bot.h"
#include "app/sim_game_file.h"
#include "app/sim_matrix.h"
#include "app/sim_options.h"
#include "app/sim_report.h"
#include "app/sim_summary.h"

namespace pitfolk {

namespace {

constexpr const char* kDefaultGamesDir = "pitfolk-runs";

int Merge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SimMergeOptions options;
  bool help = false;
  std::string message;
  if (!SimCommandLine::ParseMerge(args, options, help, message)) {
    err << "pitfolk " << message << "\n" << SimCommandLine::Usage();
    return 2;
  }
  if (help) {
    out << SimCommandLine::Usage();
    return 0;
  }
  std::vector<SimResult> games;
  std::string error;
  if (!SimGameFile::LoadAll(options.dirs, games, error)) {
    err << "pitfolk sim merge: " << error << "\n";
    return 1;
  }
  // The report folder holds its games too, as a report played here does.
  const std::string gamesDir = options.reportDir + "/games";
  for (const SimResult& g : games) {
    if (!SimGameFile::Save(g, gamesDir, error)) break;
  }
  // LoadAll and Save set the error on failure alone, so a non-empty text here means the loop above
  // broke off; the report is then not written and the failed save is what gets printed.
  if (!error.empty() || !SimReport::WriteFolder(games, options.reportDir, error)) {
    err << "pitfolk sim merge: " << error << "\n";
    return 1;
  }
  SimSummary(games).PrintTable(out);
  out << "merged " << games.size() << " games into " << options.reportDir << "/report.html\n";
  return 0;
}

// Game files left from an earlier run would mix into this one's report.
void ClearGames(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  // Looks at this folder alone, not below it, and removes finished games and the .part files that
  // an interrupted Save leaves; other files stay.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const auto ext = entry.path().extension();
    if (ext == ".csv" || ext == ".part") std::filesystem::remove(entry.path(), ec);
  }
}

bool WriteFile(const std::string& path, const std::function<void(std::ostream&)>& writer,
               std::ostream& out, std::ostream& err) {
  // An empty path means the option was not given, which counts as success.
  if (path.empty()) return true;
  std::ofstream file(path);
  writer(file);
  file.close();
  // Tested after close, so one check covers a failed open, a failed write and a failed last flush.
  if (!file) {
    err << "pitfolk sim: cannot write " << path << "\n";
    return false;
  }
  out << "wrote " << path << "\n";
  return true;
}

}  // namespace

int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "merge") {
    return Merge(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  }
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
  if (!options.sets.empty()) {
    // Checked once here, so a typo stops the run before any game starts.
    AppOptions app;
    app.sceneOverrides = options.sets;
    if (!CheckSceneFiles(app, message)) {
      err << "pitfolk sim: " << message << "\n";
      return 2;
    }
  }
  if (!options.jobsFile.empty()) {
    const std::string gamesDir = options.gamesDir.empty() ? kDefaultGamesDir : options.gamesDir;
    if (!SimMatrix::WriteJobsFile(options, options.jobsFile, gamesDir, message)) {
      err << "pitfolk sim: " << message << "\n";
      return 1;
    }
    out << "wrote " << options.GameCount() << " commands to " << options.jobsFile
        << "; each writes its game into " << gamesDir << "/\n";
    return 0;
  }

  int code = 0;
  std::vector<SimResult> results;
  if (options.GameCount() == 1 && options.reportDir.empty()) {
    // One game: played here, its table printed as it ends.
    results.push_back(RunSimulatedPlayer(options.strategies.front(), options));
    SimReport::PrintTable(results.back(), out);
    // A failed game ends the command here, before its game file, CSV or plot is written.
    if (!results.back().error.empty()) return 1;
    if (!options.gamesDir.empty() &&
        !SimGameFile::Save(results.back(), options.gamesDir, message)) {
      err << "pitfolk sim: " << message << "\n";
      return 1;
    }
  } else {
    std::string gamesDir = options.gamesDir;
    std::string scratch;
    // A report keeps its games in its own games/ subfolder, so --report overrides --games.
    if (!options.reportDir.empty()) gamesDir = options.reportDir + "/games";
    if (gamesDir.empty()) {
      std::error_code ec;
      // The process id keeps two runs at the same time out of each other's scratch folder.
      scratch = (std::filesystem::temp_directory_path(ec) /
                 ("pitfolk-sim-games-" + std::to_string(::getpid())))
                    .string();
      gamesDir = scratch;
    }
    std::error_code ec;
    std::filesystem::create_directories(gamesDir, ec);
    // Must come before the run, since LoadAll below takes the game files it finds whoever wrote
    // them. A folder named with --games is cleared as well.
    ClearGames(gamesDir);
    // Progress is a message, on stderr; stdout keeps what was asked for, the table.
    if (!SimMatrix::Run(options, gamesDir, err, err)) code = 1;
    // A failed game has set the exit code to 1 but does not stop here: the games that did finish
    // are still loaded and reported.
    std::string error;
    if (!SimGameFile::LoadAll({gamesDir}, results, error)) {
      err << "pitfolk sim: " << error << "\n";
      if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
      return 1;
    }
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    SimSummary(results).PrintTable(out);
    if (!options.reportDir.empty()) {
      if (!SimReport::WriteFolder(results, options.reportDir, error)) {
        err << "pitfolk sim: " << error << "\n";
        code = 1;
      } else {
        out << "wrote " << options.reportDir << "/report.html\n";
      }
    }
  }
  if (!WriteFile(
          options.csvPath, [&](std::ostream& f) { SimReport::WriteCsv(results, f); }, out, err)) {
    code = 1;
  }
  if (!WriteFile(
          options.plotPath, [&](std::ostream& f) { SimReport::WriteSvg(results, f); }, out, err)) {
    code = 1;
  }
  return code;
}

}  // namespace pitfolk
