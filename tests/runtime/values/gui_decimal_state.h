// Test helpers for GuiDecimal: its text, its fields, its invariants, and the error boxes that
// its operations show.
#ifndef TESTS_GUI_DECIMAL_STATE_H
#define TESTS_GUI_DECIMAL_STATE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/msgbox_record.h"
#include "pm/win.h"
#include "values/gui_decimal.h"

namespace guidectest {

inline GuiDecimal dec(const char* text) {
  return GuiDecFromText(text);
}

// The formatted text, or "<null>" when formatting gave none.
inline std::string text(const GuiDecimal& d) {
  char* t = GuiDecToText(d);
  if (t == nullptr) {
    return "<null>";
  }
  std::string s(t);
  std::free(t);
  return s;
}

// lTotal, lDec and lSign, the fields whose values the rules fix.
struct Shape {
  LONG total;
  LONG dec;
  LONG sign;
  bool operator==(const Shape&) const = default;
};

inline Shape shape(const GuiDecimal& d) {
  return {d.lTotal, d.lDec, d.lSign};
}

inline std::ostream& operator<<(std::ostream& out, const Shape& s) {
  return out << "{lTotal " << s.total << ", lDec " << s.dec << ", lSign " << s.sign << "}";
}

// Empty when the invariants hold, else what is broken.
inline std::string broken(const GuiDecimal& d) {
  if (d.lSign != 1 && d.lSign != -1) return "lSign is not +1 or -1";
  if (d.lDec < 0 || d.lDec > d.lTotal || d.lTotal > d.lAlloc) return "counts out of order";
  if ((d.lAlloc == 0) != (d.pDigits == nullptr)) return "buffer and lAlloc disagree";
  for (LONG i = 0; i < d.lAlloc; ++i) {
    if (d.pDigits[i] < '0' || d.pDigits[i] > '9') return "a buffer byte is no digit";
  }
  return {};
}

// Empty when d is valid and in normal form, else what is wrong.
inline std::string notNormal(const GuiDecimal& d) {
  std::string b = broken(d);
  if (!b.empty()) return b;
  if (d.lDec > 0 && d.pDigits[0] == '0') return "fraction ends in 0";
  if (d.lTotal > d.lDec && d.pDigits[d.lTotal - 1] == '0') return "integer starts with 0";
  if (d.lTotal == 0 && d.lSign != 1) return "zero with sign -1";
  return {};
}

// Answers every box with OK and keeps the causes of the runtime-error boxes shown.
class DecimalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::frame::clearRecordedMessageBoxes();
    pm::frame::setMessageBoxAnswerer([](const pm::frame::MessageBoxRecord&) { return ULONG{MBID_OK}; });
  }
  void TearDown() override {
    pm::frame::setMessageBoxAnswerer({});
    pm::frame::clearRecordedMessageBoxes();
  }

  // The cause of each box since the last call ("Out of memory", "Divide by zero", ...).
  static std::vector<std::string> causes() {
    std::vector<std::string> list;
    for (const auto& box : pm::frame::recordedMessageBoxes()) {
      const auto at = box.text.find("Cause: ");
      list.push_back(at == std::string::npos ? box.text : box.text.substr(at + 7, box.text.size() - at - 8));
    }
    pm::frame::clearRecordedMessageBoxes();
    return list;
  }
};

}  // namespace guidectest

#endif
