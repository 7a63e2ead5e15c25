#pragma once
// Reading and appending files the way hostile folders ask: a folder or a FIFO in a file's
// place is refused at once instead of throwing or hanging, and the game's own files are only
// ever the user's to read and are never written through a planted link.
#include <cstddef>
#include <string>

namespace pitfolk {

enum class ReadOutcome { kOk, kMissing, kNotRegular, kUnreadable };

// Reads all of PATH when it is a regular file (a link to one counts) of at most MAXBYTES;
// otherwise `why` says what is wrong.
ReadOutcome ReadRegularFile(const std::string& path, std::string& text, std::string& why,
                            std::size_t maxBytes = std::size_t{64} << 20);

// Appends TEXT to PATH, created 0600; refuses a link or anything but a regular file there.
bool AppendToPrivateFile(const std::string& path, const std::string& text, std::string& why);

// The same, but a file that would grow past ROTATEBYTES becomes "<PATH>.1" first (one old file
// is kept), so a file appended to for as long as the game is played stays bounded.
bool AppendToPrivateFile(const std::string& path, const std::string& text, long rotateBytes,
                         std::string& why);

// Opens PATH for appending in the same way; returns the descriptor, or -1 with `why`.
int OpenPrivateForAppend(const std::string& path, std::string& why);

// Writes TEXT as the whole of PATH, readable by this user only whatever the umask: written
// under a temporary name beside it, then renamed into place, so a failure leaves the old file
// (and never writes through a link at PATH).
bool WritePrivateFile(const std::string& path, const std::string& text, std::string& why);

// The folder holding the running program, found through the system (empty where it cannot
// say, as in a page).
std::string ExecutableDir();

}  // namespace pitfolk
