// The public control classes as a subclassing runtime sees them: WinQueryClassInfo gives each
// its own procedure, a public class style and its window-data size, and a private class made
// from that information (class style without CS_PUBLIC, 16 bytes more of window data) makes
// windows that behave as the base class's and keep the extra words to themselves.
#include "control_fixture.h"

namespace pm::testing {
namespace {

using ClassInfoTest = ControlTest;

struct Base {
  PCSZ cls;
  PCSZ sub;
  ULONG style;
};
constexpr Base kBases[] = {
    {WC_STATIC, "SubStatic", SS_TEXT},
    {WC_BUTTON, "SubButton", BS_AUTOCHECKBOX},
    {WC_ENTRYFIELD, "SubEntry", ES_MARGIN},
    {WC_LISTBOX, "SubList", LS_MULTIPLESEL},
};

PFNWP g_bases[4] = {};

template <int N>
MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return g_bases[N](hwnd, msg, mp1, mp2);
}
constexpr PFNWP kSubProcs[] = {passOn<0>, passOn<1>, passOn<2>, passOn<3>};

TEST_F(ClassInfoTest, EachControlClassCanBeSubclassedFromItsInfo) {
  for (int i = 0; i < 4; ++i) {
    const Base& b = kBases[i];
    CLASSINFO info{};
    ASSERT_TRUE(WinQueryClassInfo(session.hab(), b.cls, &info)) << b.cls;
    EXPECT_NE(info.pfnWindowProc, WinDefWindowProc) << b.cls << " has a procedure of its own";
    EXPECT_NE(info.flClassStyle & CS_PUBLIC, 0U) << b.cls;
    EXPECT_GE(info.cbWindowData, 2 * sizeof(void*)) << b.cls << ": QWL_USER and the control's state";
    g_bases[i] = info.pfnWindowProc;
    ASSERT_TRUE(WinRegisterClass(session.hab(), b.sub, kSubProcs[i], info.flClassStyle & ~CS_PUBLIC,
                                 info.cbWindowData + 16));
    const HWND hwnd = make(b.sub, "x", b.style, 10, 10, 80, 40, static_cast<USHORT>(i + 1));
    ASSERT_NE(hwnd, 0U) << b.sub;
    char name[16] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    EXPECT_STREQ(name, b.sub);
    // The runtime's words behind the base class's are the runtime's alone.
    for (ULONG word = 0; word < 16; word += 4) {
      EXPECT_TRUE(WinSetWindowULong(hwnd, static_cast<LONG>(info.cbWindowData + word), 0xA5A5A5A5U));
    }
    EXPECT_EQ(WinQueryWindowULong(hwnd, static_cast<LONG>(info.cbWindowData + 12)), 0xA5A5A5A5U);
    EXPECT_TRUE(session.waitIdle());
    WinDestroyWindow(hwnd);
  }
  // The subclassed controls still work as their base class does.
  const HWND box = make("SubButton", "Save", BS_AUTOCHECKBOX, 10, 10, 80, 16, 6);
  WinSendMsg(box, BM_CLICK, MPVOID, MPVOID);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, MPVOID, MPVOID)), 1);
  const HWND lb = make("SubList", "", LS_MULTIPLESEL, 10, 30, 80, 40, 7);
  WinSendMsg(lb, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("C"));
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(lb, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 1);
}

}  // namespace
}  // namespace pm::testing
