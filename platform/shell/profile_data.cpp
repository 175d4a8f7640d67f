// Applications, keys and values of a profile in memory, and the replay of a handle's changes.
#include "shell/profile_data.h"

namespace pm::shell {
namespace {

template <typename Map>
std::string nameList(const Map& map) {
  std::string out;
  for (const auto& entry : map) {
    out += entry.first;
    out += '\0';
  }
  // The list ends with a second NUL; an empty list is a single NUL.
  out += '\0';
  return out;
}

}  // namespace

const ProfileValue* ProfileData::find(const std::string& app, const std::string& key) const {
  const ProfileApp* keys = findApp(app);
  if (!keys) {
    return nullptr;
  }
  auto it = keys->find(key);
  return it == keys->end() ? nullptr : &it->second;
}

const ProfileApp* ProfileData::findApp(const std::string& app) const {
  auto it = m_apps.find(app);
  return it == m_apps.end() ? nullptr : &it->second;
}

void ProfileData::set(const std::string& app, const std::string& key, ProfileValue value) {
  m_apps[app][key] = std::move(value);
}

void ProfileData::erase(const std::string& app, const std::string& key) {
  auto it = m_apps.find(app);
  if (it == m_apps.end()) {
    return;
  }
  it->second.erase(key);
  // An application without keys does not exist, as in PM.
  if (it->second.empty()) {
    m_apps.erase(it);
  }
}

void ProfileData::eraseApp(const std::string& app) {
  m_apps.erase(app);
}

std::string ProfileData::appNames() const {
  return nameList(m_apps);
}

std::string ProfileData::keyNames(const ProfileApp& app) const {
  return nameList(app);
}

void applyChanges(ProfileData& data, const std::vector<ProfileChange>& changes) {
  for (const ProfileChange& change : changes) {
    switch (change.kind) {
      case ProfileChange::Kind::Set: data.set(change.app, change.key, change.value); break;
      case ProfileChange::Kind::EraseKey: data.erase(change.app, change.key); break;
      case ProfileChange::Kind::EraseApp: data.eraseApp(change.app); break;
    }
  }
}

}  // namespace pm::shell
