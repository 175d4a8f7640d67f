// The names a resource script may use without defining them: the constants of the platform
// headers (WS_VISIBLE, FCF_TITLEBAR, PP_FONTNAMESIZE, WC_LISTBOX...), read at build time from
// the headers themselves.
#ifndef RC_SYMBOLS_H
#define RC_SYMBOLS_H

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>

namespace rc {

// A constant: a number, or a text (the class names "#1" to "#10").
struct Symbol {
  std::string_view name;
  std::int64_t value = 0;
  const char* text = nullptr;

  template <std::integral T>
  static constexpr Symbol named(std::string_view name, T v) {
    return Symbol{name, static_cast<std::int64_t>(v), nullptr};
  }
  static constexpr Symbol named(std::string_view name, const char* t) { return Symbol{name, 0, t}; }
};

// Every header constant, in header order (generated).
std::span<const Symbol> headerSymbols();
// The constant of that name, or null.
const Symbol* findSymbol(std::string_view name);

}  // namespace rc

#endif
