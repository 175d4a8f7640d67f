// Telling the user, once, that a setting of theirs was not taken.
//
// A wrong value in the environment (PM_SCREEN=abc) must not be dropped without a word, nor
// repeated on every call that reads it. Thread-safe.
#ifndef PM_CORE_SETTING_NOTE_H
#define PM_CORE_SETTING_NOTE_H

#include <string_view>

namespace pm::core {

// Writes "NAME=VALUE: WHY" on standard error the first time this value of the setting is
// refused in the process; later calls with the same name and value write nothing.
void tellRefusedSetting(std::string_view name, std::string_view value, std::string_view why);

}  // namespace pm::core

#endif
