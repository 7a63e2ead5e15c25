#pragma once
// Plain log lines without levels: to stderr, to pitfolk.log in the data folder,
// and kept in memory for the headless report.
#include <cstddef>
#include <cstdio>
#include <deque>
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
  // How many of the newest lines memory keeps (kKeptLines unless set).
  void SetKeptLines(std::size_t count) { keptLines_ = count; }

  // Lines kept in memory for the report: by default the newest this many. The file keeps them
  // all.
  static constexpr std::size_t kKeptLines = 2000;

  void Line(std::string_view text);
  [[nodiscard]] const std::deque<std::string>& lines() const { return lines_; }
  // How many of the oldest lines the memory no longer holds.
  [[nodiscard]] std::size_t droppedLines() const { return droppedLines_; }
  // Why the last OpenFile failed ("a link is in its place").
  [[nodiscard]] const std::string& openError() const { return openError_; }

 private:
  void CloseFile();
  void Rotate();

  int fd_ = -1;
  long fileBytes_ = 0;
  std::string path_;
  bool echoToStderr_ = true;
  bool keepLines_ = true;
  std::deque<std::string> lines_;
  std::size_t keptLines_ = kKeptLines;
  std::size_t droppedLines_ = 0;
  std::string openError_;
};

}  // namespace pitfolk
