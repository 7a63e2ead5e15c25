#pragma once
// Where a player's save goes out to and comes back from, outside the game's own store: on a
// desktop a dated file beside the data folder, in a browser a download and an upload. The game
// hands over and gets back the store's entries; the implementation writes and checks the file.
#include <functional>
#include <string>
#include <vector>

#include "platform/store/key_value_store.h"

namespace pitfolk {

class SaveTransfer {
 public:
  virtual ~SaveTransfer() = default;

  // Writes `entries` out for the player under a name with `date` (YYYY-MM-DD) in it; `where`
  // names the place for the player. False with the reason when it cannot be written.
  virtual bool Export(const std::vector<KeyValueStore::Entry>& entries, const std::string& date,
                      std::string& where, std::string& error) = 0;

  // What the player picked to import: its checked entries and its name, or why not.
  struct Picked {
    bool ok = false;
    std::vector<KeyValueStore::Entry> entries;
    std::string name;
    std::string error;
  };
  // Asks for a save to import; `done` runs once, in this call or a later frame (a browser's
  // file picker), on the game thread.
  virtual void PickImport(std::function<void(Picked)> done) = 0;
};

}  // namespace pitfolk
