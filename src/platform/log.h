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

  // Past this size the file becomes "<file>.1" (one old file is kept) and a new one starts.
  static constexpr long kRotateBytes = 1L << 20;

  // Appends to FILE (created 0600 if missing, never through a link); false when it cannot be
  // opened.
  bool OpenFile(const std::string& path);
  void SetEchoToStderr(bool echo) { echoToStderr_ = echo; }
  void SetKeepLines(bool keep) { keepLines_ = keep; }

  void Line(std::string_view text);
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

 private:
  void CloseFile();
  void Rotate();

  int fd_ = -1;
  long fileBytes_ = 0;
  std::string path_;
  bool echoToStderr_ = true;
  bool keepLines_ = true;
  std::vector<std::string> lines_;
};

}  // namespace pitfolk
