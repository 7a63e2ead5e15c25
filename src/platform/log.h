#pragma once
// Plain log lines without levels: to stderr, to pitfolk.log in the data folder,
// and kept in memory for the headless report.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pitfolk {

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Appends to FILE (created if missing); false when it cannot be opened.
  bool OpenFile(const std::string& path);
  void SetEchoToStderr(bool echo) { echoToStderr_ = echo; }
  void SetKeepLines(bool keep) { keepLines_ = keep; }

  void Line(std::string_view text);
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::FILE* file_ = nullptr;
  bool echoToStderr_ = true;
  bool keepLines_ = true;
  std::vector<std::string> lines_;
};

}  // namespace pitfolk
