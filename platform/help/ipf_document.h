// Help libraries in the IPF tag language: the parsed form of a library and its parser.
//
// The help manager reads a subset of IPF: :userdoc. and :euserdoc. around the library, :title.,
// headings :h1. to :h6. (res=, name= or id=) that each begin a panel, :p., highlighting :hp1.
// to :hp9. with their ends, lists :ul., :ol. and :sl. with :li. and their ends, links
// :link reftype=hd res=NNNN. to :elink., symbols such as &colon. and &amp., and comment lines
// beginning with ".*". Anything else is an error with its line and reason, never a guess.
//
// HelpDocument is a plain value: whoever parsed it owns it; it is not changed after parsing, so
// any thread may read a shared one. Texts are bytes in code page 850 as the library holds them.
#ifndef PM_HELP_IPF_DOCUMENT_H
#define PM_HELP_IPF_DOCUMENT_H

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pm/types.h"

namespace pm::help {

// A run of text with one look: plain or highlighted, and part of a link or not. Words run on
// from one span into the next unless white space separates them.
struct Span {
  std::string text;
  bool highlight = false;
  USHORT link = 0;  // the res= of the panel a :link leads to, 0 outside links
};

// A paragraph, or an item of a list (level 1 for the outermost list).
struct Block {
  enum class Kind { Paragraph, ListItem };
  Kind kind = Kind::Paragraph;
  int level = 0;
  bool numbered = false;  // an item of an :ol.
  int number = 0;         // its number within its list
  bool bullet = true;     // false for an item of a simple list (:sl.)
  std::vector<Span> spans;
};

struct Panel {
  USHORT res = 0;    // 0 when the heading has no res=
  std::string name;  // name= or id=, empty when none
  std::string title;
  int level = 1;  // the heading's level
  int line = 0;   // the heading's line in the library
  std::vector<Block> blocks;
};

struct HelpDocument {
  std::string title;  // from :title., empty when none
  std::vector<Panel> panels;

  const Panel* findPanel(USHORT res) const;
  const Panel* findPanel(std::string_view name) const;
};

struct ParseError {
  int line = 0;
  std::string reason;
};

// Parses the text of a help library.
std::variant<HelpDocument, ParseError> parseHelpDocument(std::string_view text);

}  // namespace pm::help

#endif
