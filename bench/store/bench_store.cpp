// Cost of the save store on the paths the game takes: a cached read (the HUD reads "sceneName"
// on every credit), a write saved at once, and a frame's burst of writes committed together.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"

namespace pitfolk {
namespace {

// A store on disk in a fresh folder, filled with as many keys as a game in progress holds.
class DiskStore {
 public:
  DiskStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pitfolk-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    log_.SetEchoToStderr(false);
    log_.SetKeepLines(false);
    store_ = std::move(KeyValueStore::Open(dir_, log_).store);
    if (store_ == nullptr) return;
    store_->SetFrameBatching(true);
    for (int i = 0; i < 45; ++i) store_->SetInt("key" + std::to_string(i), i);
    store_->SetString("sceneName", "Main");
    store_->SetString("lastSavedTimeAndDate", "12/22/2026 19:30:05");
    store_->CommitFrame();
  }
  ~DiskStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  DiskStore(const DiskStore&) = delete;
  DiskStore& operator=(const DiskStore&) = delete;

  KeyValueStore* get() { return store_.get(); }

 private:
  std::string dir_;
  Log log_;
  std::unique_ptr<KeyValueStore> store_;
};

void BM_CachedReadInt(benchmark::State& state) {
  DiskStore disk;
  KeyValueStore& store = *disk.get();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("key30", 0));
}
BENCHMARK(BM_CachedReadInt);

void BM_CachedReadSceneName(benchmark::State& state) {
  DiskStore disk;
  KeyValueStore& store = *disk.get();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("sceneName", "Main"));
}
BENCHMARK(BM_CachedReadSceneName);

// One write saved at once, as the prefs tool does (values vary: an unchanged upsert writes
// nothing).
void BM_DurableSingleWrite(benchmark::State& state) {
  DiskStore disk;
  KeyValueStore& store = *disk.get();
  store.SetFrameBatching(false);
  int32_t value = 0;
  for (auto _ : state) store.SetInt("nbOfIntCurrency", ++value);
}
BENCHMARK(BM_DurableSingleWrite)->Unit(benchmark::kMicrosecond);

// A frame in which 50 keys change, committed at the end of the frame in one transaction.
void BM_FrameOf50Writes(benchmark::State& state) {
  DiskStore disk;
  KeyValueStore& store = *disk.get();
  std::vector<std::string> keys;
  for (int i = 0; i < 50; ++i) keys.push_back("key" + std::to_string(i));
  int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : keys) store.SetInt(key, value);
    if (!store.CommitFrame()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(BM_FrameOf50Writes)->Unit(benchmark::kMicrosecond);

// The same 50 writes if each were saved on its own: what frame batching saves.
void BM_50WritesEachSavedAtOnce(benchmark::State& state) {
  DiskStore disk;
  KeyValueStore& store = *disk.get();
  store.SetFrameBatching(false);
  int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), value);
  }
}
BENCHMARK(BM_50WritesEachSavedAtOnce)->Unit(benchmark::kMicrosecond);

// The five-minute backup, taken inside a frame.
void BM_Backup(benchmark::State& state) {
  DiskStore disk;
  KeyValueStore& store = *disk.get();
  for (auto _ : state) {
    if (!store.BackupNow()) state.SkipWithError("backup failed");
  }
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pitfolk

BENCHMARK_MAIN();
