// Message files in text form: parsing them, filling in insertion strings, and finding the file
// that DosGetMessage reads.
//
// MessageCatalog is a plain value, owned by whoever made it; the functions keep no state and
// may be called from any thread.
#ifndef PM_DOS_MESSAGE_FILE_H
#define PM_DOS_MESSAGE_FILE_H

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "pm/types.h"

namespace pm::dos {

// A file larger than this is not taken for a message file.
constexpr std::size_t kMaxMessageFileSize = std::size_t{4} << 20U;

struct Message {
  std::string id;    // component and number, "PLN0042"
  char type = 'I';   // the type letter: E, W, I, H, P...
  std::string text;  // from after "T: " up to the next message, line ends included

  // The text as DosGetMessage returns it: errors and warnings start with their id.
  std::string returned() const;
};

class MessageCatalog {
 public:
  // The first message of that number in the file.
  const Message* find(ULONG number) const;
  std::size_t size() const { return m_messages.size(); }
  const std::map<ULONG, Message>& messages() const { return m_messages; }

  void add(ULONG number, Message message) { m_messages.emplace(number, std::move(message)); }

 private:
  std::map<ULONG, Message> m_messages;
};

// The messages of a file's text; nothing when the text is not a message file (it is too large
// or holds NUL bytes). A text without message lines is an empty catalog.
std::optional<MessageCatalog> parseMessageFile(std::string_view text);

// The text with %1 to %count replaced by table[0] to table[count - 1]; a %n beyond count, and
// every other '%', stays as it is. The caller checks count and the strings.
std::string insertStrings(std::string_view text, const PCSZ* table, ULONG count);

// The file DosGetMessage reads for a name: the name itself, then the name in each folder of
// DPATH, then beside the executable. A name with a '/' is used only as given. Empty when no
// regular file of that name is found.
std::string findMessageFile(const std::string& name);

}  // namespace pm::dos

#endif
