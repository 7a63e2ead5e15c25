/*
 * Gives the browser build its save export and import by running script in the page. Export turns
 * the entries into JSON text and has the page download it at once. Import comes in two halves,
 * because the player answers later: PickImport keeps the callback and opens the picker, then the
 * page calls pitfolk_import_picked, which finds the transfer through the current pointer and lets
 * Answer check the text and run the callback.
 */
#ifdef __EMSCRIPTEN__
#include "app/browser_save_transfer.h"

#include <emscripten.h>

#include <utility>

#include "app/prefs_command.h"

namespace pitfolk {

namespace {
// The page calls back into the one transfer of the game.
BrowserSaveTransfer* current = nullptr;
}  // namespace

BrowserSaveTransfer::BrowserSaveTransfer() {
  current = this;
}

BrowserSaveTransfer::~BrowserSaveTransfer() {
  // A newer transfer may have taken the pointer over; clearing it regardless would cut that one
  // off from the page.
  if (current == this) current = nullptr;
}

bool BrowserSaveTransfer::Export(const std::vector<KeyValueStore::Entry>& entries,
                                 const std::string& date, std::string& where, std::string& error) {
  std::string text;
  if (!ExportText(entries, text, error)) return false;
  const std::string name = "pitfolk-save-" + date + ".json";
  // A link to the file, clicked: the browser saves it where its downloads go.
  EM_ASM(
      {
        var blob = new Blob([UTF8ToString($0)], {
          type:
            'application/json'
        });
        var link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString($1);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(
            function() { URL.revokeObjectURL(link.href); }, 60000);
      },
      text.c_str(), name.c_str());
  where = "your downloads (" + name + ")";
  // True means the download was started; the page reports nothing back about the file being
  // written.
  return true;
}

void BrowserSaveTransfer::PickImport(std::function<void(SaveTransfer::Picked)> done) {
  // A second ask while the picker is open replaces the first.
  pending_ = std::move(done);
  // The tap that asked is still the page's user gesture, so the picker may open.
  EM_ASM({
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    var answered = false;
    var answer = function(name, text) {
      // One picker answers once, so a later event from the same input cannot use up the callback
      // of a newer request.
      if (answered) return;
      answered = true;
      Module.ccall('pitfolk_import_picked', null, [ 'string', 'string' ], [ name, text ]);
    };
    input.addEventListener(
        'change', function() {
          var file = input.files && input.files[0];
          if (!file) {
            answer(null, null);
            return;
          }
          file.text().then(
              function(text) { answer(file.name, text); }, function() { answer(file.name, null); });
        });
    input.addEventListener(
        'cancel', function() { answer(null, null); });
    input.click();
  });
}

void BrowserSaveTransfer::Answer(const char* name, const char* text) {
  if (!pending_) return;
  // The callback is moved out and the member cleared before the call, so done may ask for another
  // import without its new callback being wiped. The explicit null matters because a moved-from
  // std::function has no specified state.
  auto done = std::move(pending_);
  pending_ = nullptr;
  SaveTransfer::Picked picked;
  if (name == nullptr) {
    picked.error = "no file was picked";
  } else if (text == nullptr) {
    picked.error = std::string("cannot read ") + name;
  } else if (ParseImportText(text, name, picked.entries, picked.error)) {
    picked.ok = true;
    picked.name = name;
  }
  done(std::move(picked));
}

}  // namespace pitfolk

extern "C" {
EMSCRIPTEN_KEEPALIVE void pitfolk_import_picked(const char* name, const char* text) {
  // A picker can outlive the transfer that opened it; its answer is then dropped.
  if (pitfolk::current != nullptr) pitfolk::current->Answer(name, text);
}
}

#endif  // __EMSCRIPTEN__
