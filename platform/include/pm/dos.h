// The kernel interface (DOSCALLS): drives, threads, processes, files, beeps.
//
// Every call returns an APIRET: NO_ERROR or one of the codes of pm/doserr.h, as PM gives them.
// All of them may be called from any thread. Calls wait while another thread holds the
// process's critical section (DosEnterCritSec).
#ifndef PM_DOS_H
#define PM_DOS_H

#include "pm/doserr.h"
#include "pm/types.h"

// ---- Drives and file-system information -------------------------------------------------

constexpr ULONG FSIL_ALLOC = 1;
constexpr ULONG FSIL_VOLSER = 2;

// Allocation figures of a drive. Free of pointers, so it keeps PM's 20 bytes.
struct FSALLOCATE {
  ULONG idFileSystem;
  ULONG cSectorUnit;  // sectors per allocation unit
  ULONG cUnit;        // allocation units on the drive
  ULONG cUnitAvail;   // allocation units free for unprivileged use
  USHORT cbSector;    // bytes per sector
};
using PFSALLOCATE = FSALLOCATE*;
static_assert(sizeof(FSALLOCATE) == 20, "FSALLOCATE keeps PM's size");

// Packed file dates and times, as the file system keeps them: years since 1980, seconds in
// units of two.
struct FDATE {
  USHORT day : 5;
  USHORT month : 4;
  USHORT year : 7;
};
struct FTIME {
  USHORT twosecs : 5;
  USHORT minutes : 6;
  USHORT hours : 5;
};
static_assert(sizeof(FDATE) == 2 && sizeof(FTIME) == 2, "packed dates are 16-bit");

struct VOLUMELABEL {
  BYTE cch;             // label length, at most 11
  CHAR szVolLabel[12];  // the label and its terminator
};

struct FSINFO {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  VOLUMELABEL vol;
};
using PFSINFO = FSINFO*;
static_assert(offsetof(FSINFO, vol) == 4, "the label follows the 4-byte date part");

// Drive 0 is the current drive, 1 is A, 26 is Z.
APIRET DosQueryFSInfo(ULONG disknum, ULONG infolevel, PVOID pBuf, ULONG cbBuf);
// The current drive (1 = A) and the map of drives that exist (bit 0 = A).
APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical);

// ---- Threads -----------------------------------------------------------------------------

using PTID = TID*;
constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;

struct TIB2 {
  ULONG tib2_ultid;
  ULONG tib2_ulpri;
  ULONG tib2_version;
  USHORT tib2_usMCCount;
  USHORT tib2_fMCForceFlag;
};
using PTIB2 = TIB2*;

struct TIB {
  PVOID tib_pexchain;
  PVOID tib_pstack;       // lowest address of the thread's stack
  PVOID tib_pstacklimit;  // one past its highest address
  PTIB2 tib_ptib2;
  ULONG tib_version;
  ULONG tib_ordinal;
};
using PTIB = TIB*;

struct PIB {
  ULONG pib_ulpid;
  ULONG pib_ulppid;
  ULONG pib_hmte;
  PCHAR pib_pchcmd;  // program path, terminator, arguments, two terminators
  PCHAR pib_pchenv;  // VAR=value strings, each terminated, then one more terminator
  ULONG pib_flstatus;
  ULONG pib_ultype;
};
using PPIB = PIB*;

// DosCreateThread's thread function and flags.
using PFNTHREAD = void (*)(ULONG);
constexpr ULONG CREATE_READY = 0;
constexpr ULONG CREATE_SUSPENDED = 1;
constexpr ULONG STACK_SPARSE = 0;
constexpr ULONG STACK_COMMITTED = 2;

// Starts pfn(param) on a new thread with a stack of cbStack bytes (never less than the
// platform's minimum); CREATE_SUSPENDED starts it suspended, to run at DosResumeThread.
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack);
// Ends another thread of the process. It ends at its next call into the platform (where it
// holds none of the platform's locks); a thread that never calls the platform again runs on.
// The calling thread cannot kill itself this way (ERROR_INVALID_THREADID).
APIRET DosKillThread(TID tid);
// Waits for a thread to end (*ptid 0: any other thread; its id comes back in *ptid). A thread
// that has ended and whose id has not been given to a new thread yet counts as ended, so a
// wait that comes just too late still succeeds.
APIRET DosWaitThread(PTID ptid, ULONG option);
// Suspensions count: a thread suspended twice runs again after the second resume. A thread
// inside a platform call stops when it leaves its last platform lock; in its own code it stops
// where it is, as on PM, so a thread suspended while holding a lock of the program's keeps it.
APIRET DosSuspendThread(TID tid);
APIRET DosResumeThread(TID tid);
// While one thread holds the critical section (it nests), every other thread waits at its next
// platform call, until the holder leaves it or ends.
APIRET DosEnterCritSec();
APIRET DosExitCritSec();
APIRET DosSleep(ULONG msec);
// The calling thread's and the process's information blocks; they stay valid while the thread
// (for the TIB) or the process (for the PIB) lives.
APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);

namespace pm {

// The smallest stack a thread gets: the window system runs on the caller's stack.
constexpr ULONG kMinThreadStack = 256U * 1024U;

// The platform's thread start, as the C library's thread start is to a program: runs
// start(arg) on a new thread whose stack is the size asked for but never below
// kMinThreadStack. Returns the new thread's id, or -1 when no thread could be made.
LONG beginThread(void (*start)(void*), void* arg, ULONG stackSize);
// Ends the calling thread at once. A critical section the thread holds ends with it.
[[noreturn]] void endThread();
// The stack size that beginThread was asked for, for a running thread it started; 0 otherwise.
ULONG threadStackRequested(TID tid);

}  // namespace pm

// ---- Processes ---------------------------------------------------------------------------

constexpr ULONG EXEC_SYNC = 0;
constexpr ULONG EXEC_ASYNC = 1;
constexpr ULONG EXEC_ASYNCRESULT = 2;
constexpr ULONG EXEC_TRACE = 3;
constexpr ULONG EXEC_BACKGROUND = 4;

constexpr ULONG DCWA_PROCESS = 0;
constexpr ULONG DCWA_PROCESSTREE = 1;

// How a process ended (codeTerminate).
constexpr ULONG TC_EXIT = 0;
constexpr ULONG TC_HARDERROR = 1;
constexpr ULONG TC_TRAP = 2;
constexpr ULONG TC_KILLPROCESS = 3;
constexpr ULONG TC_EXCEPTION = 4;

struct RESULTCODES {
  ULONG codeTerminate;  // how it ended; for the asynchronous flags the child's process id
  ULONG codeResult;     // its exit code
};
using PRESULTCODES = RESULTCODES*;
using PPID = PID*;

// Runs a program, never through a shell. pArg is the program text, a terminator, the argument
// text, a terminator and one more terminator; the argument text is split into words at blanks
// and tabs, double quotes grouping. pEnv null inherits this process's environment. On failure
// the name of what could not be loaded goes into pObjname.
APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes,
                  PCSZ pName);
APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PPID ppid, PID pid);

// ---- Files -------------------------------------------------------------------------------

constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;

constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
constexpr ULONG OPEN_FLAGS_NOINHERIT = 0x0080;
constexpr ULONG OPEN_FLAGS_SEQUENTIAL = 0x0100;
constexpr ULONG OPEN_FLAGS_RANDOM = 0x0200;
constexpr ULONG OPEN_FLAGS_RANDOMSEQUENTIAL = 0x0300;
constexpr ULONG OPEN_FLAGS_NO_CACHE = 0x1000;
constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
constexpr ULONG OPEN_FLAGS_WRITE_THROUGH = 0x4000;
constexpr ULONG OPEN_FLAGS_DASD = 0x8000;

// What DosOpen did.
constexpr ULONG FILE_EXISTED = 1;
constexpr ULONG FILE_CREATED = 2;
constexpr ULONG FILE_TRUNCATED = 3;

constexpr ULONG FILE_NORMAL = 0x0000;
constexpr ULONG FILE_READONLY = 0x0001;
constexpr ULONG FILE_HIDDEN = 0x0002;
constexpr ULONG FILE_SYSTEM = 0x0004;
constexpr ULONG FILE_DIRECTORY = 0x0010;
constexpr ULONG FILE_ARCHIVED = 0x0020;

constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;

constexpr ULONG FIL_STANDARD = 1;

struct FILESTATUS3 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  ULONG attrFile;
};
using PFILESTATUS3 = FILESTATUS3*;
static_assert(sizeof(FILESTATUS3) == 24, "FILESTATUS3 keeps PM's size");

// Extended attributes are not kept; DosOpen takes the pointer for its signature only.
struct EAOP2;
using PEAOP2 = EAOP2*;

// Handles 0, 1 and 2 are the standard input, output and error.
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2);
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual);
APIRET DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf);
APIRET DosClose(HFILE hFile);

// ---- Beeps -------------------------------------------------------------------------------

// Plays a square wave of the frequency (37 to 32767 Hz) for the duration, or waits that long in
// silence when no audio device opens; either way the call lasts the duration.
APIRET DosBeep(ULONG frequency, ULONG duration);

#endif
