// Base types of the platform interface: fixed-width integers, handles, points and rectangles,
// and the MPARAM/MRESULT packing helpers.
//
// Widths are PM's (LONG and ULONG 32 bits, SHORT 16, BOOL a 32-bit 1 or 0). Handles are 32-bit
// values looked up in the platform's handle tables, never pointers, so a stale handle fails
// cleanly. MPARAM and MRESULT are pointer-sized because messages carry pointers.
#ifndef PM_TYPES_H
#define PM_TYPES_H

#include <cstddef>
#include <cstdint>

using CHAR = char;
using UCHAR = unsigned char;
using BYTE = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;
using BOOL32 = BOOL;
using FIXED = std::int32_t;
using APIRET = ULONG;
using ERRORID = ULONG;
using COLOR = LONG;
using PID = ULONG;
using TID = ULONG;
using SEL = USHORT;

using PCHAR = CHAR*;
using PSZ = char*;
using PCSZ = const char*;
using PBYTE = BYTE*;
using PUCHAR = UCHAR*;
using PSHORT = SHORT*;
using PUSHORT = USHORT*;
using PLONG = LONG*;
using PULONG = ULONG*;
using PBOOL = BOOL*;
using PVOID = void*;
using PPVOID = void**;

// Calling conventions of the OS/2 interfaces: this platform has only the one its compiler uses,
// so programs written for the system's conventions compile as they stand.
#ifndef EXPENTRY
#define EXPENTRY
#endif
#ifndef APIENTRY
#define APIENTRY
#endif

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
#ifndef NULLHANDLE
#define NULLHANDLE 0U
#endif

// Handles: 32-bit table indices. Zero is never a valid handle.
using LHANDLE = ULONG;
using HWND = LHANDLE;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HPS = LHANDLE;
using HDC = LHANDLE;
using HRGN = LHANDLE;
using HBITMAP = LHANDLE;
using HPOINTER = LHANDLE;
using HMODULE = LHANDLE;
using HACCEL = LHANDLE;
using HSWITCH = LHANDLE;
using HINI = LHANDLE;
using HFILE = LHANDLE;
using HLIB = LHANDLE;
using HATOMTBL = LHANDLE;
using HENUM = LHANDLE;
using HPROGRAM = LHANDLE;
using PHWND = HWND*;
using PHFILE = HFILE*;
using PHMODULE = HMODULE*;

constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;
constexpr HWND HWND_THREADCAPTURE = 5;
constexpr HINI HINI_PROFILE = 0;
constexpr HINI HINI_USERPROFILE = 0xFFFFFFFFU;
constexpr HINI HINI_SYSTEMPROFILE = 0xFFFFFFFEU;

// Message parameters and results carry pointers, so they are pointer-sized.
using MPARAM = void*;
using MRESULT = void*;
using PMPARAM = MPARAM*;
using PMRESULT = MRESULT*;

struct POINTL {
  LONG x;
  LONG y;
};
using PPOINTL = POINTL*;

struct POINTS {
  SHORT x;
  SHORT y;
};

// A rectangle includes its lower-left corner and excludes its upper-right one.
struct RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
};
using PRECTL = RECTL*;

struct SIZEL {
  LONG cx;
  LONG cy;
};
using PSIZEL = SIZEL*;

struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
};
using PQMSG = QMSG*;

using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

// Packing helpers. A 32-bit quantity travels in the low 32 bits of the pointer-sized value;
// the two 16-bit halves are its low and high words, as on PM.
namespace pm::detail {
inline std::uintptr_t bits(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}
inline void* fromBits(std::uintptr_t v) {
  return reinterpret_cast<void*>(v);
}
inline void* fromLong(std::uint32_t v) {
  return fromBits(static_cast<std::uintptr_t>(v));
}
inline void* from2Short(std::uint16_t lo, std::uint16_t hi) {
  return fromLong(static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16U));
}
inline std::uint32_t low32(const void* p) {
  return static_cast<std::uint32_t>(bits(p) & 0xFFFFFFFFU);
}
}  // namespace pm::detail

#define MPVOID (static_cast<MPARAM>(nullptr))
#define MPFROMP(p) (static_cast<MPARAM>(const_cast<void*>(static_cast<const void*>(p))))
#define MPFROMHWND(h) (::pm::detail::fromLong(static_cast<std::uint32_t>(h)))
#define MPFROMCHAR(c) (::pm::detail::fromLong(static_cast<std::uint8_t>(c)))
#define MPFROMSHORT(s) (::pm::detail::fromLong(static_cast<std::uint16_t>(s)))
#define MPFROM2SHORT(lo, hi) \
  (::pm::detail::from2Short(static_cast<std::uint16_t>(lo), static_cast<std::uint16_t>(hi)))
#define MPFROMSH2CH(s, c1, c2)       \
  (::pm::detail::from2Short(         \
      static_cast<std::uint16_t>(s), \
      static_cast<std::uint16_t>(static_cast<std::uint8_t>(c1) | (static_cast<std::uint8_t>(c2) << 8U))))
#define MPFROMLONG(l) (::pm::detail::fromLong(static_cast<std::uint32_t>(l)))

#define PVOIDFROMMP(mp) (static_cast<void*>(mp))
#define HWNDFROMMP(mp) (static_cast<HWND>(::pm::detail::low32(mp)))
#define CHAR1FROMMP(mp) (static_cast<UCHAR>(::pm::detail::low32(mp) & 0xFFU))
#define CHAR2FROMMP(mp) (static_cast<UCHAR>((::pm::detail::low32(mp) >> 8U) & 0xFFU))
#define CHAR3FROMMP(mp) (static_cast<UCHAR>((::pm::detail::low32(mp) >> 16U) & 0xFFU))
#define CHAR4FROMMP(mp) (static_cast<UCHAR>((::pm::detail::low32(mp) >> 24U) & 0xFFU))
#define SHORT1FROMMP(mp) (static_cast<USHORT>(::pm::detail::low32(mp) & 0xFFFFU))
#define SHORT2FROMMP(mp) (static_cast<USHORT>(::pm::detail::low32(mp) >> 16U))
#define LONGFROMMP(mp) (static_cast<ULONG>(::pm::detail::low32(mp)))

#define MRFROMP(p) (static_cast<MRESULT>(const_cast<void*>(static_cast<const void*>(p))))
#define MRFROMSHORT(s) (::pm::detail::fromLong(static_cast<std::uint16_t>(s)))
#define MRFROM2SHORT(lo, hi) \
  (::pm::detail::from2Short(static_cast<std::uint16_t>(lo), static_cast<std::uint16_t>(hi)))
#define MRFROMLONG(l) (::pm::detail::fromLong(static_cast<std::uint32_t>(l)))
#define PVOIDFROMMR(mr) (static_cast<void*>(mr))
#define SHORT1FROMMR(mr) (static_cast<USHORT>(::pm::detail::low32(mr) & 0xFFFFU))
#define SHORT2FROMMR(mr) (static_cast<USHORT>(::pm::detail::low32(mr) >> 16U))
#define LONGFROMMR(mr) (static_cast<ULONG>(::pm::detail::low32(mr)))

#define MAKEULONG(l, h) \
  (static_cast<ULONG>(static_cast<USHORT>(l)) | (static_cast<ULONG>(static_cast<USHORT>(h)) << 16U))
#define MAKELONG(l, h) (static_cast<LONG>(MAKEULONG(l, h)))
#define MAKEUSHORT(l, h) (static_cast<USHORT>(static_cast<UCHAR>(l) | (static_cast<UCHAR>(h) << 8U)))
#define LOUCHAR(w) (static_cast<UCHAR>((w)&0xFFU))
#define HIUCHAR(w) (static_cast<UCHAR>(((w) >> 8U) & 0xFFU))
#define LOUSHORT(l) (static_cast<USHORT>(static_cast<ULONG>(l) & 0xFFFFU))
#define HIUSHORT(l) (static_cast<USHORT>(static_cast<ULONG>(l) >> 16U))

// Error ids as WinGetLastError reports them: severity in the high word, the PM error number in
// the low word.
#define MAKEERRORID(sev, error) (static_cast<ERRORID>(((sev) << 16U) | (error)))
#define ERRORIDERROR(errid) (LOUSHORT(errid))
#define ERRORIDSEV(errid) (HIUSHORT(errid))
constexpr ULONG SEVERITY_NOERROR = 0x0000;
constexpr ULONG SEVERITY_WARNING = 0x0004;
constexpr ULONG SEVERITY_ERROR = 0x0008;
constexpr ULONG SEVERITY_SEVERE = 0x000C;
constexpr ULONG SEVERITY_UNRECOVERABLE = 0x0010;

#endif
