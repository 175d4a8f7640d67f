// Window classes: the public classes the system registers, WinRegisterClass, WinQueryClassInfo
// and WinQueryClassName.
#include <cstring>
#include <deque>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/class_registry.h"
#include "win/window.h"

namespace pm::win {
namespace {

// The public classes, as WinQueryClassInfo reports them. Every one reserves a pointer-sized
// QWL_USER word at 0; the controls keep a pointer to their own state in the next word
// (kControlStateOffset), and the frame's data holds the frame words (QWS_FLAGS to QWL_PSTATBLK).
// The frame and control modules put their procedures here as they come.
struct PublicClass {
  PCSZ name;
  ULONG style;
  ULONG cbWindowData;
  PFNWP proc;
};

constexpr ULONG kControlStyle = CS_PUBLIC | CS_PARENTCLIP | CS_SIZEREDRAW | CS_SYNCPAINT;
constexpr ULONG kControlData = kControlStateOffset + sizeof(void*);

const PublicClass kPublicClasses[] = {
    {WC_FRAME, CS_PUBLIC | CS_FRAME | CS_HITTEST | CS_CLIPSIBLINGS | CS_SAVEBITS, kFrameWindowData,
     WinDefWindowProc},
    {WC_COMBOBOX, kControlStyle, kControlData, WinDefWindowProc},
    {WC_BUTTON, kControlStyle, kControlData, WinDefWindowProc},
    {WC_MENU, CS_PUBLIC | CS_PARENTCLIP | CS_SYNCPAINT | CS_SAVEBITS, kControlData, WinDefWindowProc},
    {WC_STATIC, kControlStyle, kControlData, WinDefWindowProc},
    {WC_ENTRYFIELD, kControlStyle, kControlData, WinDefWindowProc},
    {WC_LISTBOX, kControlStyle, kControlData, WinDefWindowProc},
    {WC_SCROLLBAR, kControlStyle, kControlData, WinDefWindowProc},
    {WC_TITLEBAR, kControlStyle, kControlData, WinDefWindowProc},
    {WC_MLE, kControlStyle, kControlData, WinDefWindowProc},
};

// Guarded by the window-manager lock. Records are never freed, so windows may point at them.
struct Registry {
  std::deque<WindowClass> classes;

  Registry() {
    for (const PublicClass& pc : kPublicClasses) {
      classes.push_back(WindowClass{pc.name, pc.style, pc.proc, pc.cbWindowData, true});
    }
  }
};

Registry& registry() {
  static auto* instance = new Registry;
  return *instance;
}

}  // namespace

bool setPublicClassProcedure(PCSZ name, PFNWP proc, ULONG cbWindowData) {
  core::WmLock lock;
  auto* c = const_cast<WindowClass*>(findClass(name));
  if (!c || !c->isPublic || !proc) {
    return false;
  }
  c->proc = proc;
  if (cbWindowData > c->cbWindowData) {
    c->cbWindowData = cbWindowData;
  }
  return true;
}

const WindowClass* findClass(PCSZ name) {
  if (!name) {
    return nullptr;
  }
  for (const WindowClass& c : registry().classes) {
    if (c.name == name) {
      return &c;
    }
  }
  return nullptr;
}

}  // namespace pm::win

using namespace pm;

BOOL WinRegisterClass(HAB /*hab*/, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  if (!pszClassName || *pszClassName == '\0' || std::strlen(pszClassName) > 255) {
    core::setError(PMERR_INVALID_STRING_PARM);
    return FALSE;
  }
  if (!pfnWndProc || cbWindowData > 0xFFFF) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  core::WmLock lock;
  auto* existing = const_cast<win::WindowClass*>(win::findClass(pszClassName));
  if (existing && existing->isPublic) {
    core::setError(PMERR_INVALID_PARAMETERS);  // the system's classes cannot be replaced
    return FALSE;
  }
  if (existing) {
    existing->style = flStyle;
    existing->proc = pfnWndProc;
    existing->cbWindowData = cbWindowData;
    return TRUE;
  }
  win::registry().classes.push_back(win::WindowClass{pszClassName, flStyle, pfnWndProc, cbWindowData, false});
  return TRUE;
}

BOOL WinQueryClassInfo(HAB /*hab*/, PCSZ pszClassName, PCLASSINFO pClassInfo) {
  if (!pClassInfo) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  core::WmLock lock;
  const win::WindowClass* c = win::findClass(pszClassName);
  if (!c) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  *pClassInfo = CLASSINFO{c->style, c->proc, c->cbWindowData};
  return TRUE;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch) {
  std::string name;
  {
    core::WmLock lock;
    const win::Window* w = win::findWindowOrFail(hwnd);
    if (!w) {
      return 0;
    }
    // The desktop and object windows belong to no registered class; their name is empty.
    if (w->windowClass) {
      name = w->windowClass->name;
    }
  }
  if (!pch || cchMax <= 0) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(cchMax - 1));
  std::memcpy(pch, name.data(), n);
  pch[n] = '\0';
  return static_cast<LONG>(n);
}
