// Message files: DosGetMessage and DosInsertMessage.
//
// A message file is text. A line that starts with a three-letter component, a four-digit number,
// a type letter and a colon ("PLN0042E: text") begins a message; the message runs on, line ends
// included, until the next such line or the end of the file. Lines before the first message are
// a header and ignored. Messages of type E (error) and W (warning) are returned with their id
// and a blank in front ("PLN0042: text"), the others as they stand. In the text, %1 to %9 are
// replaced by the insertion strings; a %n without a string stays as it is.
//
// DosGetMessage looks for the file by the name given (a name with a '/' is used only as given),
// then in each folder of DPATH (separated by ';' or ':'), then beside the executable. It returns
// the number of bytes placed in pBuf through pcbMsg; it adds a terminator only when there is
// room after the text. When the file or the number is missing, pBuf receives an explanatory
// SYS text and the call returns its error. Both calls may be made from any thread.
#ifndef PM_DOSMSG_H
#define PM_DOSMSG_H

#include "pm/doserr.h"
#include "pm/types.h"

// Return codes of the message calls. A null buffer, length pointer or insertion string gives
// ERROR_INVALID_PARAMETER (87) of pm/doserr.h.
constexpr APIRET ERROR_MR_MSG_TOO_LONG = 316;     // the text was cut to the buffer
constexpr APIRET ERROR_MR_MID_NOT_FOUND = 317;    // no message of that number in the file
constexpr APIRET ERROR_MR_UN_ACC_MSGF = 318;      // the file is missing or cannot be read
constexpr APIRET ERROR_MR_INV_MSGF_FORMAT = 319;  // the file is not a message file
constexpr APIRET ERROR_MR_INV_IVCOUNT = 320;      // more than 9 insertion strings
constexpr APIRET ERROR_MR_UN_PERFORM = 321;

// The most insertion strings a message takes (%1 to %9).
constexpr ULONG MAX_INSERTION_STRINGS = 9;

APIRET DosGetMessage(const PCSZ* pTable, ULONG cTable, PCHAR pBuf, ULONG cbBuf, ULONG msgnumber, PCSZ pszFile,
                     PULONG pcbMsg);

// Replaces %1 to %9 in the cbMsg bytes at pszMsg by the insertion strings, as DosGetMessage does.
APIRET DosInsertMessage(const PCSZ* pTable, ULONG cTable, PCSZ pszMsg, ULONG cbMsg, PCHAR pBuf, ULONG cbBuf,
                        PULONG pcbMsg);

#endif
