// WinAlarm: the system's warning, note and error tones, played through the kernel's speaker.
#include "core/thread_state.h"
#include "pm/dos.h"
#include "pm/pmerr.h"
#include "pm/win.h"
#include "pm/winpos.h"

namespace {

struct AlarmValues {
  LONG frequency;
  LONG duration;
};

// The system values that hold each style's tone, so that WinSetSysValue retunes them.
constexpr AlarmValues kAlarmValues[WA_CWINALARMS] = {
    {SV_WARNINGFREQ, SV_WARNINGDURATION},
    {SV_NOTEFREQ, SV_NOTEDURATION},
    {SV_ERRORFREQ, SV_ERRORDURATION},
};

}  // namespace

BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (rgfType >= WA_CWINALARMS) {
    pm::core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  // With alarms switched off the call succeeds in silence, as the user asked for quiet.
  if (WinQuerySysValue(HWND_DESKTOP, SV_ALARM) == 0) {
    return TRUE;
  }
  const AlarmValues& values = kAlarmValues[rgfType];
  const LONG frequency = WinQuerySysValue(HWND_DESKTOP, values.frequency);
  const LONG duration = WinQuerySysValue(HWND_DESKTOP, values.duration);
  if (frequency <= 0 || duration <= 0) {
    return TRUE;
  }
  // A frequency outside the speaker's range is a setting the user made; the alarm still counts
  // as given, since nothing could be played for it.
  DosBeep(static_cast<ULONG>(frequency), static_cast<ULONG>(duration));
  return TRUE;
}
