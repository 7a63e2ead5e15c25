#pragma once
// Where the game keeps its files: --data-dir, else $XDG_DATA_HOME/pitfolk, else
// ~/.local/share/pitfolk.
#include <string>

namespace pitfolk {

class DataFolder {
 public:
  struct Result {
    std::string path;
    // Set when no folder could be found or created; says which and why.
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
  };

  // The folder from the flag (empty when not given) and the environment; creates nothing.
  // XDG_DATA_HOME counts only when it is an absolute path, as the XDG rules ask.
  [[nodiscard]] static Result Resolve(const std::string& dataDirFlag);
  // The same with the environment passed in (null for unset), for tests.
  [[nodiscard]] static Result Resolve(const std::string& dataDirFlag, const char* xdgDataHome,
                                      const char* home);

  // Where the log goes: the --data-dir folder when given (a scratch game keeps everything
  // together), else $XDG_STATE_HOME/pitfolk, else ~/.local/state/pitfolk. Creates nothing.
  [[nodiscard]] static Result ResolveLog(const std::string& dataDirFlag);
  [[nodiscard]] static Result ResolveLog(const std::string& dataDirFlag, const char* xdgStateHome,
                                         const char* home);
  // ResolveLog, then create the folder when missing.
  [[nodiscard]] static Result PrepareLog(const std::string& dataDirFlag);

  // Resolve, then create the folder and its parents when missing.
  [[nodiscard]] static Result Prepare(const std::string& dataDirFlag);

  // Creates PATH and its missing parents, each only for this user (0700); folders that exist
  // are left as they are. Empty on success, else why not.
  [[nodiscard]] static std::string CreateFolders(const std::string& path);

 private:
  // RESULT with its folder made, or why not (WHAT names the folder in the message).
  [[nodiscard]] static Result Created(Result result, const char* what);
};

}  // namespace pitfolk
