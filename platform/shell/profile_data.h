// The content of a profile in memory: applications, their keys and values, and the changes a
// handle makes to them.
//
// ProfileData is a plain value: whoever holds it owns it and guards it (an open profile keeps it
// under its own mutex). Names and values are byte strings; names are compared byte by byte, so
// they are case-sensitive, and applications and keys are listed in byte order. An application
// exists only while it holds at least one key.
#ifndef PM_SHELL_PROFILE_DATA_H
#define PM_SHELL_PROFILE_DATA_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pm::shell {

// Bound on one value and on one name, in bytes: PM keeps values below 64 KiB as well.
constexpr std::size_t kMaxValueSize = 65536;

struct ProfileValue {
  std::string bytes;  // a string value includes its terminating NUL, as PM stores it
  bool text = false;  // written as a string; a text value always ends with a NUL

  bool operator==(const ProfileValue&) const = default;
};

using ProfileApp = std::map<std::string, ProfileValue>;

class ProfileData {
 public:
  const ProfileValue* find(const std::string& app, const std::string& key) const;
  const ProfileApp* findApp(const std::string& app) const;

  void set(const std::string& app, const std::string& key, ProfileValue value);
  void erase(const std::string& app, const std::string& key);
  void eraseApp(const std::string& app);

  // The names as PM's enumeration returns them: each followed by a NUL, then one more NUL.
  // An empty list is a single NUL.
  std::string appNames() const;
  std::string keyNames(const ProfileApp& app) const;

  const std::map<std::string, ProfileApp>& apps() const { return m_apps; }
  bool empty() const { return m_apps.empty(); }
  bool operator==(const ProfileData&) const = default;

 private:
  std::map<std::string, ProfileApp> m_apps;
};

// One change made through a handle, kept so that it can be replayed on the file's content at
// the time of the save.
struct ProfileChange {
  enum class Kind { Set, EraseKey, EraseApp };
  Kind kind = Kind::Set;
  std::string app;
  std::string key;
  ProfileValue value;
};

void applyChanges(ProfileData& data, const std::vector<ProfileChange>& changes);

}  // namespace pm::shell

#endif
