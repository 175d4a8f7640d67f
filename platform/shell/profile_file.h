// Profile files on disk: where a profile name leads, reading a file (setting a corrupt one
// aside) and saving a handle's changes safely.
//
// Reading never needs the lock, because a file is only ever replaced whole by a rename; it goes
// through the whole-file reader of core, so a FIFO or device in a profile's place is refused at
// once instead of blocking, and a file past kMaxProfileFileSize is not read. Saving
// takes an exclusive flock on NAME.lock, re-reads the file, replays the handle's changes on top
// of what it holds now, writes a temporary file in the same folder, syncs it, renames it over
// the old file and syncs the folder, so a crash at any moment leaves either the old or the new
// file. A file that does not parse is never overwritten: it is renamed to
// NAME.corrupt-YYYYMMDDhhmmss (UTC, with "-2", "-3"... when that name is taken). The functions
// keep no state and may be called from any thread; separate processes and separate handles in
// one process serialise on the lock file.
#ifndef PM_SHELL_PROFILE_FILE_H
#define PM_SHELL_PROFILE_FILE_H

#include <optional>
#include <string>
#include <vector>

#include "shell/profile_data.h"

namespace pm::shell {

// The path of a profile: a name holding a '/' is used as given; a bare name lies in the
// profile directory (PM_PROFILE_DIR, else ${XDG_CONFIG_HOME:-$HOME/.config}/<program>), which
// is created with mode 0700 when missing. A symbolic link leads to the file it points at, so
// saves keep the link, also when that file does not exist yet. Empty when no directory can be
// found or made.
std::string profilePath(const std::string& name);

// The content of the profile file at path: empty when the file does not exist; a file that
// does not parse is set aside and counts as empty. Nothing when the file cannot be read.
std::optional<ProfileData> loadProfile(const std::string& path);

// Merges changes into the file at path as described above. False when the file could not be
// written (it cannot be read, its mode forbids writing, the lock file is a link, or the merged
// content would pass kMaxProfileFileSize); the old file is then left as it was.
bool saveProfile(const std::string& path, const std::vector<ProfileChange>& changes);

}  // namespace pm::shell

#endif
