# Writes the table of the names a resource script may use from the platform headers: every
# constant that platform/include/pm/*.h declares at file level with `constexpr` (numbers, and
# the class names of the public window classes). The compiler works out the values from the
# headers themselves, so the table can never disagree with them.
#
# cmake -DINCLUDE_DIR=<platform/include> -DOUTPUT=<file> -P symbols.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB headers ${INCLUDE_DIR}/pm/*.h)
list(SORT headers)
set(integral_types APIRET BOOL BYTE CHAR UCHAR SHORT USHORT LONG ULONG ERRORID LHANDLE HWND HMODULE HACCEL
    HBITMAP HPOINTER HDC HPS HRGN HINI HMQ HAB HSWITCH COLOR)
set(text_types PCSZ)
set(includes "")
set(entries "")
foreach(header ${headers})
  get_filename_component(name ${header} NAME)
  string(APPEND includes "#include \"pm/${name}\"\n")
  file(STRINGS ${header} lines REGEX "^(inline )?constexpr [A-Za-z_0-9]+ [A-Z][A-Z0-9_]* =")
  foreach(line ${lines})
    string(REGEX REPLACE "^(inline )?constexpr ([A-Za-z_0-9]+) ([A-Z][A-Z0-9_]*) =.*" "\\2;\\3" parts "${line}")
    list(GET parts 0 type)
    list(GET parts 1 symbol)
    if(type IN_LIST integral_types OR type IN_LIST text_types)
      string(APPEND entries "      Symbol::named(\"${symbol}\", ${symbol}),\n")
    endif()
  endforeach()
endforeach()
set(content "// Generated from the platform headers by tools/rc/symbols.cmake; do not edit.
${includes}#include \"symbols.h\"

namespace rc {

std::span<const Symbol> headerSymbols() {
  static const Symbol table[] = {
${entries}  };
  return table;
}

}  // namespace rc
")
# Rewritten only when it changes, so that an unrelated header edit does not rebuild the tool.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
