// The text form of a profile file: parsing it into ProfileData and writing ProfileData out.
//
// The form, one item a line (LF or CR LF):
//   ; a comment                 (also blank lines)
//   [APP]                       an application; the keys below belong to it
//   KEY=#1e000000               a binary value: '#' and hexadecimal digit pairs ('#' alone: empty)
//   KEY="text\n"                a string value, stored with its terminating NUL
// A UTF-8 byte-order mark at the start is skipped. Names are bare (trimmed of blanks and tabs)
// or quoted like strings. Quoted text takes the escapes \\ \" \n \r \t and \xHH; raw control
// characters other than the tab are refused. A key given twice keeps its last value and a
// section given twice adds to the first. A file larger than kMaxProfileFileSize, a value or a
// name longer than kMaxValueSize, an entry before the first section, an empty name or a name
// holding a NUL make the text not parse. The writer quotes every name that needs it and escapes
// every byte outside printable ASCII, so what it writes parses back to the same content. Pure
// functions; any thread.
#ifndef PM_SHELL_PROFILE_TEXT_H
#define PM_SHELL_PROFILE_TEXT_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "pm/shell.h"
#include "shell/profile_data.h"

namespace pm::shell {

constexpr std::size_t kMaxProfileFileSize = PRF_MAXFILESIZE;

struct ProfileParseError {
  std::size_t line = 0;  // 1-based line of the fault
  std::string what;
};

// The content of a profile text, or the first fault in it.
std::optional<ProfileData> parseProfileText(std::string_view text, ProfileParseError* error = nullptr);

std::string formatProfileText(const ProfileData& data);

// What formatProfileText writes, measured in parts, so that a change's effect on the size of
// the file can be told before it is made: the line of one entry, and the header line of one
// application with the blank line that parts it from the one before. The text of data is the
// sum of its applications' and entries' parts, less one when it holds anything.
std::size_t formattedEntrySize(const std::string& key, const ProfileValue& value);
std::size_t formattedAppSize(const std::string& app);
std::size_t formattedSize(const ProfileData& data);

}  // namespace pm::shell

#endif
