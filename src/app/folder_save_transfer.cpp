/*
 * Writes the player's save to dated JSON files in one folder and finds the newest of them again.
 * ExportName and NameFor are the two halves of one naming scheme: change one without the other and
 * exports are no longer found. Export builds its text before it looks for a free name, while
 * PickImport ranks the files by name alone and reads just the winner.
 */
#include "app/folder_save_transfer.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/prefs_command.h"
#include "platform/files.h"

namespace pitfolk {

namespace {

constexpr const char* kSuffix = ".json";
// More exports in one day than anyone makes: the last one is overwritten.
constexpr int kMostPerDay = 99;

// "YYYY-MM-DD" and the day's number of a name of ours (1 for the first); false for others.
bool ExportName(const std::string& name, std::string& date, int& number) {
  const std::string prefix = FolderSaveTransfer::kPrefix;
  const std::string suffix = kSuffix;
  // The 10 is the length of the date, whose characters are not checked. Names too short for all
  // three pieces are refused first, which keeps the calls below in range.
  if (name.size() < prefix.size() + 10 + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string middle =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  date = middle.substr(0, 10);
  if (middle.size() == 10) {
    number = 1;
    return true;
  }
  // At most two characters may follow the dash, enough for kMostPerDay. "2024-05-01-2" gives 2; a
  // bare dash or "-1" is refused, as the first export has no number.
  if (middle[10] != '-' || middle.size() > 13) return false;
  number = std::atoi(middle.c_str() + 11);
  return number >= 2;
}

std::string NameFor(const std::string& date, int number) {
  std::string name = std::string(FolderSaveTransfer::kPrefix) + date;
  if (number > 1) name += "-" + std::to_string(number);
  return name + kSuffix;
}

}  // namespace

std::string FolderSaveTransfer::BesideDataFolder(const std::string& dataDir) {
  std::filesystem::path dir(dataDir);
  // "~/.local/share/pitfolk/" names the same folder as without its slash.
  if (!dir.has_filename()) dir = dir.parent_path();
  const std::filesystem::path parent = dir.parent_path();
  // A relative folder such as "saves" has no parent part, so its parent is the current folder.
  return parent.empty() ? std::string(".") : parent.string();
}

bool FolderSaveTransfer::Export(const std::vector<KeyValueStore::Entry>& entries,
                                const std::string& date, std::string& where, std::string& error) {
  std::string text;
  if (!ExportText(entries, text, error)) return false;
  // A second export on the same day keeps the first.
  std::error_code ec;
  int number = 1;
  // With the plain name and "-2" taken, this stops at 3. A check that fails counts as a free name.
  while (number < kMostPerDay &&
         std::filesystem::exists(std::filesystem::path(folder_) / NameFor(date, number), ec)) {
    ++number;
  }
  const std::string path = (std::filesystem::path(folder_) / NameFor(date, number)).string();
  // Whole or not at all, and the player's alone, as `prefs export` writes it.
  std::string why;
  if (!WritePrivateFile(path, text, why)) {
    error = "cannot write " + path + " (" + why + ")";
    return false;
  }
  where = path;
  return true;
}

// Calls done exactly once, before returning, on failure too.
void FolderSaveTransfer::PickImport(std::function<void(Picked)> done) {
  Picked picked;
  std::string bestDate;
  int bestNumber = 0;
  std::string bestName;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string date;
    int number = 0;
    const std::string name = it->path().filename().string();
    if (!ExportName(name, date, number)) continue;
    // Dates written year first sort as text in calendar order; numbers compare as integers, so 10
    // beats 9.
    if (date > bestDate || (date == bestDate && number > bestNumber)) {
      bestDate = date;
      bestNumber = number;
      bestName = name;
    }
  }
  if (bestName.empty()) {
    picked.error = "no saved game (" + std::string(kPrefix) + "DATE.json) in " + folder_;
    done(std::move(picked));
    return;
  }
  const std::string path = (std::filesystem::path(folder_) / bestName).string();
  std::string text;
  std::string why;
  if (ReadRegularFile(path, text, why) != ReadOutcome::kOk) {
    picked.error = "cannot read " + path + " (" + why + ")";
  } else if (ParseImportText(text, path, picked.entries, picked.error)) {
    picked.ok = true;
    picked.name = bestName;
  }
  done(std::move(picked));
}

}  // namespace pitfolk
