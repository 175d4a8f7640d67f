// Open profiles behind HINI handles, and the user and system profiles that need no open.
//
// An OpenProfile is owned by the profile handle table (shared with callers during a call); its
// mutex guards its content and change log, so any thread may use a handle, and a handle used
// after PrfCloseProfile began fails cleanly. The user and system profiles are read fresh from
// their files for every query, and every change to them is saved at once.
#ifndef PM_SHELL_PROFILE_SESSION_H
#define PM_SHELL_PROFILE_SESSION_H

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pm/types.h"
#include "shell/profile_data.h"

namespace pm::shell {

enum class ChangeResult { Done, Closed, TooLarge };

class OpenProfile {
 public:
  OpenProfile(std::string path, ProfileData data);

  // Runs reader on the content; false once the profile is closed.
  bool read(const std::function<void(const ProfileData&)>& reader);
  // Applies a change and keeps it for the save. Closed once the profile is closed; TooLarge,
  // changing nothing, when the content would no longer fit in a profile file.
  ChangeResult change(ProfileChange change);
  // Ends the profile, saving its changes when there are any. False when the save failed.
  bool close();

 private:
  std::mutex m_mutex;
  const std::string m_path;
  ProfileData m_data;
  std::size_t m_parts = 0;  // the content's formatted parts (see formattedSize), kept up to date
  std::vector<ProfileChange> m_changes;
  bool m_closed = false;
};

HINI addProfile(std::shared_ptr<OpenProfile> profile);
std::shared_ptr<OpenProfile> removeProfile(HINI hini);

// Calls reader with the content behind a handle (an open one, HINI_USERPROFILE,
// HINI_SYSTEMPROFILE, or HINI_PROFILE for both). False, with the last error set, for a handle
// that is not valid.
bool readProfile(HINI hini, const std::function<void(const ProfileData&)>& reader);
// Applies a change through a handle; HINI_PROFILE changes the user profile.
bool changeProfile(HINI hini, ProfileChange change);

}  // namespace pm::shell

#endif
