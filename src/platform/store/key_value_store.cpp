/*
 * Keeps the whole store in values_ and answers reads from there, while changes also collect in
 * pending_ until a commit hands them to the StoreFile. The typed setters meet in Set, which
 * commits at once unless batching leaves that to CommitFrame. A failed commit keeps its pending
 * changes, so memory can run ahead of the file until a later commit succeeds. ReplaceAll works the
 * other way round, file first and memory after.
 */
#include "platform/store/key_value_store.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "platform/store/store_file.h"

namespace pitfolk {
namespace {

std::string FloatText(float value) {
  char text[32];
  // Gives the short form for the log: 0.1 prints as "0.1", where std::to_string would give
  // "0.100000".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

// The log is kept as a pointer and must outlive the store, since the destructor's commit may still
// write a line.
KeyValueStore::KeyValueStore(Log& log, std::unique_ptr<StoreFile> file, std::string path,
                             StoreMap values)
    : log_(&log), file_(std::move(file)), path_(std::move(path)), values_(std::move(values)) {}

KeyValueStore::~KeyValueStore() {
  if (hasPendingWrites()) CommitFrame();
}

void KeyValueStore::LogWrongKind(const std::string& key, const StoreValue& held, StoreKind wanted,
                                 const std::string& defaultText) const {
  // The set is never cleared, so a key stays silent for this store's lifetime even if it is
  // rewritten or deleted in between.
  if (wrongKindLogged_.count(key) != 0) return;
  wrongKindLogged_.insert(key);
  log_->Line("Store: \"" + key + "\" holds " + KindName(KindOf(held)) + ", read as " +
             KindName(wanted) + "; using the default " + defaultText);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // Kinds are not converted: a key holding the float 3.0 reads as the default here, not as 3.
  if (const auto* value = std::get_if<int32_t>(&it->second)) return *value;
  LogWrongKind(it->first, it->second, StoreKind::kInt, std::to_string(defaultValue));
  return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* value = std::get_if<float>(&it->second)) return *value;
  LogWrongKind(it->first, it->second, StoreKind::kFloat, FloatText(defaultValue));
  return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  LogWrongKind(it->first, it->second, StoreKind::kText, "\"" + std::string(defaultValue) + "\"");
  return std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void KeyValueStore::Set(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    // The same value again is nothing to save: no write, and no copy of the file (the
    // browser copies its whole save after every commit that wrote).
    if (it->second == value) {
      revision_ = NextRevision();
      return;
    }
    it->second = std::move(value);
  }
  revision_ = NextRevision();
  // One entry per key: setting 5 and then 7 in the same frame writes only 7.
  pending_.insert_or_assign(it->first, it->second);
  if (!frameBatching_) CommitFrame();
}

std::uint64_t KeyValueStore::NextRevision() {
  // The counter is shared by every store, so no two hand out the same number. Relaxed order is
  // enough because only uniqueness matters.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  revision_ = NextRevision();
  // Older changes would be wiped anyway. Values set after this collect afresh and are written
  // together with the wipe.
  pending_.clear();
  pendingWipe_ = true;
  if (!frameBatching_) CommitFrame();
}

void KeyValueStore::SetFrameBatching(bool on) {
  frameBatching_ = on;
  if (!on && hasPendingWrites()) CommitFrame();
}

bool KeyValueStore::CommitFrame() {
  if (!hasPendingWrites()) return true;
  std::string error;
  bool ok = file_->Write(pendingWipe_, pending_, error);
  if (ok) {
    // Cleared only after success; on failure the wipe flag and the changes stay together for the
    // next attempt.
    pending_.clear();
    pendingWipe_ = false;
  } else {
    lastError_ = "cannot save to " + (path_.empty() ? std::string("memory") : path_) + ": " + error;
  }
  NoteSaveResult(ok);
  return ok;
}

void KeyValueStore::NoteSaveResult(bool ok) {
  // One line when saving starts failing and one when it works again, not one per frame.
  if (!ok && !saveFailing_) {
    log_->Line("Store: " + lastError_ + "; the changes are kept in memory and saving is retried");
  } else if (ok && saveFailing_) {
    log_->Line("Store: saving works again");
  }
  // Updated after the comparisons above, which need the previous result: fail, fail, success logs
  // on the first and third.
  saveFailing_ = !ok;
  if (ok) {
    saveWarning_.clear();
  } else {
    saveWarning_ = file_->lastFailureWasDiskFull() ? "Progress cannot be saved: the disk is full"
                                                   : "Progress cannot be saved";
  }
}

std::optional<StoreValue> KeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

bool KeyValueStore::ReplaceAll(const std::vector<Entry>& entries) {
  StoreMap replacement;
  // When a key is listed twice, the last entry wins.
  for (const Entry& e : entries) replacement.insert_or_assign(e.key, e.value);
  std::string error;
  // A failure returns before values_, pending_ or the revision change, and leaves the player's
  // warning as it was.
  if (!file_->Write(true, replacement, error)) {
    lastError_ = "cannot save to " + (path_.empty() ? std::string("memory") : path_) + ": " + error;
    return false;
  }
  // Earlier pending writes are superseded by the replacement, which is already on disk.
  values_ = std::move(replacement);
  revision_ = NextRevision();
  pending_.clear();
  pendingWipe_ = false;
  NoteSaveResult(true);
  return true;
}

void KeyValueStore::TickBackups(float dtSeconds) {
  // Written as a negated test so that NaN is refused along with zero and negative steps; a NaN
  // would otherwise stick in the sum.
  if (path_.empty() || !(dtSeconds > 0.0f)) return;
  secondsSinceBackup_ += dtSeconds;
  if (secondsSinceBackup_ < kBackupIntervalSeconds) return;
  // The excess is dropped, not carried over: 290 s plus a 20 s step makes one backup and counts
  // again from 0. A failed backup also waits a full interval.
  secondsSinceBackup_ = 0.0f;
  BackupNow();
}

}  // namespace pitfolk
