// Fuzzes the two texts the drive map reads: PM_DRIVES and the kernel's mount table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/drive_map.h"
#include "dos/mount_table.h"

namespace {

// A mount table that is the fuzzer's input.
class InputMounts final : public pm::dos::MountSource {
 public:
  explicit InputMounts(std::string text) : m_text(std::move(text)) {}
  std::string read() override { return m_text; }
  bool changed() override { return false; }

 private:
  std::string m_text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto fixed = pm::dos::DriveMap::fromText(text);
  for (int i = 0; i < pm::dos::kDriveCount; ++i) {
    (void)fixed->drive(i);
  }
  (void)pm::dos::parseMountInfo(text);
  auto followed = pm::dos::DriveMap::fromMountTable(std::make_unique<InputMounts>(text),
                                                    [](const pm::dos::MountEntry&) { return true; });
  (void)followed->letterMask();
  (void)followed->paths();
  return 0;
}
