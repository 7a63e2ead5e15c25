#pragma once
// The desktop's save export and import: "pitfolk-save-YYYY-MM-DD.json" files in the folder that
// holds the data folder, written and checked as `pitfolk prefs export` and `import` do.
#include <string>

#include "platform/save_transfer.h"

namespace pitfolk {

class FolderSaveTransfer final : public SaveTransfer {
 public:
  explicit FolderSaveTransfer(std::string folder) : folder_(std::move(folder)) {}

  // The folder beside the data folder `dataDir` (its parent).
  static std::string BesideDataFolder(const std::string& dataDir);

  bool Export(const std::vector<KeyValueStore::Entry>& entries, const std::string& date,
              std::string& where, std::string& error) override;
  // The newest export in the folder (by the date in its name, then its number).
  void PickImport(std::function<void(Picked)> done) override;

  static constexpr const char* kPrefix = "pitfolk-save-";

 private:
  std::string folder_;
};

}  // namespace pitfolk
