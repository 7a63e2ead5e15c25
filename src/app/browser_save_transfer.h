#pragma once
// The browser's save export and import: a download of "pitfolk-save-YYYY-MM-DD.json" and the
// page's file picker, written and checked as `pitfolk prefs export` and `import` do.
#include <functional>
#include <string>

#include "platform/save_transfer.h"

namespace pitfolk {

class BrowserSaveTransfer final : public SaveTransfer {
 public:
  BrowserSaveTransfer();
  ~BrowserSaveTransfer() override;
  BrowserSaveTransfer(const BrowserSaveTransfer&) = delete;
  BrowserSaveTransfer& operator=(const BrowserSaveTransfer&) = delete;

  bool Export(const std::vector<KeyValueStore::Entry>& entries, const std::string& date,
              std::string& where, std::string& error) override;
  // Opens the page's file picker; `done` runs when the player picked a file or gave up.
  void PickImport(std::function<void(SaveTransfer::Picked)> done) override;

  // From the page: the picked file's NAME and TEXT, or null NAME when none was picked.
  void Answer(const char* name, const char* text);

 private:
  std::function<void(SaveTransfer::Picked)> pending_;
};

}  // namespace pitfolk
