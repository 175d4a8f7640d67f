// What a resource script says, as the parser reads it and the writer emits it: the resources
// of one module, each with the place in the script that defined it.
#ifndef RC_SCRIPT_H
#define RC_SCRIPT_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// A place in a script (or a file it includes): the file as the preprocessor names it and a
// line counted from 1.
struct Location {
  std::string file;
  int line = 0;
};

// Every error of the compiler: where it is and what is wrong. what() gives "file:line: reason".
class CompileError : public std::runtime_error {
 public:
  CompileError(const Location& where, const std::string& reason);
  const Location& where() const { return m_where; }
  const std::string& reason() const { return m_reason; }

 private:
  Location m_where;
  std::string m_reason;
};

// One window of a dialog template: the DIALOG, FRAME or WINDOW at the root, or a control.
struct DialogItem {
  Location where;
  std::string className;  // "#1" to "#10", or a class name
  std::string text;       // bytes as the script gives them; "#id" for a numeric text
  std::uint32_t style = 0;
  std::uint32_t frameFlags = 0;  // FCF_ flags of a DIALOG, FRAME or WINDOW
  std::uint16_t id = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  bool hasCtlData = false;
  std::vector<std::uint8_t> ctlData;
  // The PARAM entries of the PRESPARAMS record (id, cb, value each), without its leading cb.
  std::vector<std::uint8_t> presParams;
  std::vector<DialogItem> children;
};

struct MenuItem {
  std::string text;
  std::uint16_t id = 0;
  std::uint16_t style = 0;
  std::uint16_t attribute = 0;
  bool hasSubmenu = false;
  std::vector<MenuItem> submenu;
};

struct Accel {
  std::uint16_t fs = 0;
  std::uint16_t key = 0;
  std::uint16_t cmd = 0;
};

struct HelpItem {
  std::uint16_t window = 0;
  std::uint16_t subTable = 0;
  std::uint16_t extPanel = 0;
};

struct HelpSubItem {
  std::uint16_t window = 0;
  std::uint16_t panel = 0;
};

enum class ResourceKind { Pointer, Bitmap, Menu, Dialog, String, AccelTable, HelpTable, HelpSubTable };

// One resource; the fields its kind uses are filled, the others stay empty.
struct Resource {
  ResourceKind kind = ResourceKind::String;
  std::uint16_t id = 0;
  std::uint16_t codepage = 850;
  Location where;
  DialogItem dialog;                  // Dialog
  std::vector<MenuItem> menu;         // Menu
  std::string text;                   // String
  std::vector<Accel> accels;          // AccelTable
  std::vector<HelpItem> help;         // HelpTable
  std::vector<HelpSubItem> subItems;  // HelpSubTable
  std::vector<std::uint8_t> image;    // Pointer, Bitmap: the file, unchanged
  std::string imagePath;              // Pointer, Bitmap: the file as found
};

struct Module {
  std::vector<Resource> resources;
  // Files read besides the preprocessor's: images and RCINCLUDE scripts.
  std::vector<std::string> dependencies;
};

// The statement word of a kind ("DLGTEMPLATE", "ICON"...), for messages.
const char* kindName(ResourceKind kind);

}  // namespace rc

#endif
