// A private temporary folder for a test: made fresh with mode 0700, removed with everything in
// it when the test is done.
#ifndef PM_TESTING_TEMP_FOLDER_H
#define PM_TESTING_TEMP_FOLDER_H

#include <string>

namespace pm::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  // The path of a name inside the folder.
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace pm::testing

#endif
