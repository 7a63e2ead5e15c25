#include "platform/log.h"

namespace pitfolk {

Log::~Log() {
  if (file_ != nullptr) std::fclose(file_);
}

bool Log::OpenFile(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void Log::Line(std::string_view text) {
  if (echoToStderr_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ != nullptr) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
  if (keepLines_) lines_.emplace_back(text);
}

}  // namespace pitfolk
