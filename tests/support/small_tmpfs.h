#pragma once
// A small tmpfs for disk-full cases: only root may mount one, so others skip with a message.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pitfolk::test {

class SmallTmpfs {
 public:
  // Mounts SIZE bytes at MOUNTPOINT (created if missing); skipReason() says why not.
  SmallTmpfs(const std::filesystem::path& mountPoint, size_t bytes) : path_(mountPoint) {
    if (geteuid() != 0) {
      skipReason_ = "the disk-full case needs root to mount a small tmpfs";
      return;
    }
    std::filesystem::create_directories(path_);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      skipReason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  [[nodiscard]] bool mounted() const { return mounted_; }
  [[nodiscard]] const std::string& skipReason() const { return skipReason_; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  // Writes a filler file until the disk refuses another byte.
  void Fill() {
    std::FILE* f = std::fopen((path_ / "filler").c_str(), "ab");
    if (f == nullptr) return;
    std::vector<char> block(4096, 'f');
    std::setvbuf(f, nullptr, _IONBF, 0);
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fwrite(block.data(), 1, 1, f);
    std::fclose(f);
  }
  void Free() { std::filesystem::remove(path_ / "filler"); }

 private:
  std::filesystem::path path_;
  std::string skipReason_;
  bool mounted_ = false;
};

}  // namespace pitfolk::test
