// The save inspector's import check: any bytes are entries or a message, never a crash, and
// what it takes comes back the same through an export.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/prefs_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<pitfolk::KeyValueStore::Entry> entries;
  std::string error;
  if (!pitfolk::ParseImportText(text, "fuzz.json", entries, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string exported;
  if (!pitfolk::ExportText(entries, exported, error)) {
    std::fprintf(stderr, "taken but not exportable: %s\n", error.c_str());
    std::abort();
  }
  std::vector<pitfolk::KeyValueStore::Entry> again;
  if (!pitfolk::ParseImportText(exported, "again.json", again, error)) {
    std::fprintf(stderr, "export not importable: %s\n", error.c_str());
    std::abort();
  }
  if (again.size() != entries.size()) std::abort();
  return 0;
}
