// A fresh profile directory for one test: PM_PROFILE_DIR points at it while the test runs.
#ifndef TESTS_PLATFORM_SHELL_PROFILE_TEST_DIR_H
#define TESTS_PLATFORM_SHELL_PROFILE_TEST_DIR_H

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace profile_test {

// Makes a directory of its own under the system's temporary path, names it in PM_PROFILE_DIR, and
// undoes both when the object goes. The helpers join a bare file name to that directory, so a test
// can plant a file and read the result back. The variable belongs to the whole process: of two
// objects alive together, the first to go unsets it for both.
class ProfileDir {
 public:
  ProfileDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prf-test-XXXXXX").string();
    // mkdtemp writes the chosen letters over the X's in place, so it needs a buffer it may change.
    m_path = ::mkdtemp(pattern.data());
    ::setenv("PM_PROFILE_DIR", m_path.c_str(), 1);
  }
  ~ProfileDir() {
    ::unsetenv("PM_PROFILE_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // A copy's destructor would delete the directory while the original still used it.
  ProfileDir(const ProfileDir&) = delete;
  ProfileDir& operator=(const ProfileDir&) = delete;

  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

  void write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

  // The names in the directory that start with prefix.
  std::vector<std::string> named(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix)) {
        out.push_back(name);
      }
    }
    return out;
  }

 private:
  std::string m_path;
};

}  // namespace profile_test

#endif
