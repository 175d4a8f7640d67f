// The parser of resource scripts: preprocessed text in, the module's resources out.
//
// The grammar is the system resource compiler's: DLGTEMPLATE with DIALOG, FRAME, WINDOW,
// CONTROL and the control shorthands, PRESPARAMS and CTLDATA; MENU with SUBMENU and MENUITEM;
// POINTER, ICON and BITMAP from files; STRINGTABLE; ACCELTABLE; HELPTABLE and HELPSUBTABLE;
// CODEPAGE. (RCINCLUDE lines are made #include lines before the preprocessor runs.) Numbers may be written
// with the header constants and + - * / & | ~ and parentheses; styles combine with | and NOT. Load and memory
// options are accepted and have no meaning here. The first error ends the parse with a CompileError.
#ifndef RC_PARSER_H
#define RC_PARSER_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script.h"

namespace rc {

struct ParseHooks {
  // Reads a file the script names (an image) as the statement at `where` gives it; sets
  // `found` to the path it was read from. Nullopt when there is no such file.
  std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name, const Location& where,
                                                         std::string& found)>
      readFile;
};

Module parseScript(std::string_view text, const std::string& file, const ParseHooks& hooks);

// Checks image data with the platform's image parser: nullopt when it holds what the statement
// needs (an icon or pointer for POINTER and ICON, a bitmap for BITMAP), else the reason.
std::optional<std::string> checkImage(const std::vector<std::uint8_t>& data, ResourceKind kind);

}  // namespace rc

#endif
