/*
 * Expands the options into one game per cohort, strategy and seed, then either plays them or
 * writes them out as commands. Run keeps up to a set number of forked children going; each plays
 * one game, saves its CSV and sends an error text back through a pipe, while the parent waits,
 * collects the figures and prints a progress line. Results travel through the files in the games
 * folder, not through memory. WriteJobsFile uses the same game list but gives each game a command
 * line that plays it alone.
 */
#include "app/sim_matrix.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/sim_bot.h"
#include "app/sim_game_file.h"
#include "app/sim_report.h"

namespace pitfolk {

namespace {

// A word as the shell reads it back: quoted when it holds anything but plain characters.
std::string ShellWord(const std::string& word) {
  // An empty word goes on to the quoted form, since the shell would drop it if it were written
  // bare.
  if (!word.empty() &&
      word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                             "_-.,/=+:") == std::string::npos) {
    return word;
  }
  std::string out = "'";
  for (char c : word) {
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The shortest text that reads back as the same hours, so the game there is the game here.
std::string Hours(double hours) {
  char text[40];
  // Seventeen significant digits bring back any double exactly, so the loop ends with a faithful
  // text at the latest there. For 1000.125 six digits lose the last 5 and fail the comparison, and
  // seven give 1000.125.
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, hours);
    if (std::strtod(text, nullptr) == hours) break;
  }
  return text;
}

#ifndef __EMSCRIPTEN__
struct Child {
  SimGameSpec game;
  int pipe = -1;  // the child's error message, if any
  std::chrono::steady_clock::time_point started;
};

// In the child: play, save, and leave without running the parent's exit handlers.
[[noreturn]] void PlayInChild(const SimGameSpec& game, const SimOptions& options,
                              const std::string& gamesDir, int errorPipe) {
  const SimResult result = RunSimulatedPlayer(game.strategy, game.cohort, game.seed, options);
  std::string error = result.error;
  if (error.empty()) SimGameFile::Save(result, gamesDir, error);
  // The message goes to the parent before the exit; the exit code tells success from failure and
  // the pipe says why.
  if (!error.empty()) {
    const ssize_t written = ::write(errorPipe, error.data(), error.size());
    (void)written;
  }
  ::close(errorPipe);
  ::_exit(error.empty() ? 0 : 1);
}

// Reads until end of file, which comes once no process holds the write end open any more.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// "goal 7,000,000,000 after 22d 18h 03m" from the game's file.
std::string WhereItGot(const SimGameSpec& game, const std::string& gamesDir) {
  // Filled with the game's identity alone, because that is what FileName needs to find the file
  // the child saved.
  SimResult r;
  r.cohort = game.cohort;
  r.strategy = game.strategy;
  r.seed = game.seed;
  std::ifstream in(gamesDir + "/" + SimGameFile::FileName(r), std::ios::binary);
  std::string error;
  // The name is built before Read is entered, so it is still right although Read resets r.
  if (!SimGameFile::Read(in, SimGameFile::FileName(r), r, error) || r.samples.empty()) {
    return "no result (" + error + ")";
  }
  const SimSample& last = r.samples.back();
  return std::string(SimStopName(r.stop)) + ", population " + SimReport::Count(last.population) +
         " after " + SimReport::Duration(last.gameSeconds);
}
#endif  // __EMSCRIPTEN__

}  // namespace

std::vector<SimGameSpec> SimMatrix::Games(const SimOptions& options) {
  std::vector<SimGameSpec> games;
  for (CohortName c : options.cohorts) {
    for (SimStrategy s : options.strategies) {
      // Seeds count up from the first one: seed 5 with three seeds plays 5, 6 and 7. Two cohorts
      // and three strategies would make that 18 games.
      for (int i = 0; i < options.seeds; ++i) {
        games.push_back(SimGameSpec{c, s, options.seed + static_cast<std::uint64_t>(i)});
      }
    }
  }
  return games;
}

#ifdef __EMSCRIPTEN__
// The page has one thread and no child processes: the matrix is a desktop tool.
int SimMatrix::Cores() {
  return 1;
}

bool SimMatrix::Run(const SimOptions&, const std::string&, std::ostream&, std::ostream& err) {
  err << "pitfolk sim: the matrix plays its games in child processes, which a page cannot start\n";
  return false;
}
#else
int SimMatrix::Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask comes first because it honours a restricted process: one pinned to 2 of 16
  // cores gets 2. The count of online processors is the fallback when the mask cannot be read.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

bool SimMatrix::Run(const SimOptions& options, const std::string& gamesDir, std::ostream& out,
                    std::ostream& err) {
  std::vector<SimGameSpec> games = Games(options);
  // The players who buy play far longer: started first, they do not leave one core busy at the
  // end. The order changes no game.
  std::stable_sort(games.begin(), games.end(), [](const SimGameSpec& a, const SimGameSpec& b) {
    // The sort is stable, so within the slow group and within the rest the games keep the order of
    // Games.
    auto slow = [](SimStrategy s) { return s == SimStrategy::Greedy || s == SimStrategy::Ads; };
    return slow(a.strategy) && !slow(b.strategy);
  });
  const int jobs = options.jobs > 0 ? options.jobs : Cores();
  std::map<pid_t, Child> running;
  std::size_t next = 0;
  std::size_t finished = 0;
  bool ok = true;
  const auto startAll = std::chrono::steady_clock::now();
  // Each round fills the free places, then waits for one child to end. With 5 games and 2 places,
  // two start at once and each ending lets the next one start, until none is left to start or
  // running.
  while (next < games.size() || !running.empty()) {
    while (next < games.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (::pipe(fds) != 0) {
        err << "pitfolk sim: cannot start a game (pipe: " << std::strerror(errno) << ")\n";
        return false;
      }
      // Nothing buffered may be written twice by the child.
      out.flush();
      err.flush();
      std::cout.flush();
      std::cerr.flush();
      const pid_t pid = ::fork();
      if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        err << "pitfolk sim: cannot start a game (fork: " << std::strerror(errno) << ")\n";
        return false;
      }
      if (pid == 0) {
        ::close(fds[0]);
        PlayInChild(games[next], options, gamesDir, fds[1]);
      }
      ::close(fds[1]);
      // The parent has closed its write end above, before the next fork, so no later child
      // inherits it and ReadAll meets the end of file once this child is gone.
      running[pid] = Child{games[next], fds[0], std::chrono::steady_clock::now()};
      ++next;
    }
    int status = 0;
    rusage usage{};
    // Waits for whichever child ends first and receives the resource usage of that child by
    // itself, which makes the CPU and memory figures belong to one game.
    const pid_t pid = ::wait4(-1, &status, 0, &usage);
    if (pid < 0) {
      // A signal interrupted the wait and no child was collected, so the loop simply waits again.
      if (errno == EINTR) continue;
      err << "pitfolk sim: lost track of the games (" << std::strerror(errno) << ")\n";
      return false;
    }
    auto it = running.find(pid);
    // A child that this run did not start is not counted as a game.
    if (it == running.end()) continue;
    const Child child = it->second;
    running.erase(it);
    ++finished;
    const std::string message = ReadAll(child.pipe);
    ::close(child.pipe);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - child.started).count();
    // User and system time added together: 1.6 s and 0.7 s give 1 + 0 seconds plus 1300000
    // microseconds, 2.3 s in all.
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const bool good = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    char figures[96];
    // Linux reports the peak memory in kilobytes, hence the division by 1024.
    std::snprintf(figures, sizeof figures, "%.1f s wall, %.1f s CPU, %.0f MB", wall, cpu,
                  static_cast<double>(usage.ru_maxrss) / 1024.0);
    out << "[" << finished << "/" << games.size() << "] " << CohortNameText(child.game.cohort)
        << " " << SimStrategyName(child.game.strategy) << " seed " << child.game.seed << ": ";
    if (good) {
      out << WhereItGot(child.game, gamesDir);
    } else {
      // One failed game makes the run return false, but the remaining games are still played.
      ok = false;
      out << "failed ("
          << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                  : "exit " + std::to_string(WEXITSTATUS(status)))
          << (message.empty() ? "" : ": " + message) << ")";
    }
    out << "; " << figures << "\n";
    out.flush();
  }
  const double total =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startAll).count();
  out << games.size() << " games, " << jobs << " at a time, in " << SimReport::Duration(total)
      << " of wall time\n";
  return ok;
}
#endif  // __EMSCRIPTEN__

std::string SimMatrix::Command(const SimGameSpec& game, const SimOptions& options,
                               const std::string& gamesDir) {
  std::string line = "pitfolk sim --strategy " + std::string(SimStrategyName(game.strategy)) +
                     " --cohort " + std::string(CohortNameText(game.cohort)) + " --seed " +
                     std::to_string(game.seed);
  // The largest value stands for no population limit. Leaving --until out gives the same there,
  // because FinishSimOptions sets that value when --hours comes alone, and --hours is written in
  // each command.
  if (options.until != UINT64_MAX) line += " --until " + std::to_string(options.until);
  line += " --hours " + Hours(options.hours);
  for (const SceneOverride& s : options.sets) line += " --set " + ShellWord(s.key + "=" + s.value);
  line += " --games " + ShellWord(gamesDir);
  return line;
}

bool SimMatrix::WriteJobsFile(const SimOptions& options, const std::string& path,
                              const std::string& gamesDir, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // The lines follow the order of Games; the reordering in Run does not apply here.
  for (const SimGameSpec& g : Games(options)) file << Command(g, options, gamesDir) << '\n';
  file.close();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace pitfolk
