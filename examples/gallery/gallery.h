/* The control gallery's resource ids, shared by its resource script and its program. */
#ifndef GALLERY_H
#define GALLERY_H

/* WinCreateStdWindow gets this id for the frame's resources, so with FCF_MENU the menu must carry
   it too. */
#define IDR_GALLERY 1

#define IDM_DIALOGS 100
#define IDM_BUTTONS 101
#define IDM_LISTS 102
#define IDM_MLE 103
#define IDM_BOXES 110
/* The five box ids stay consecutive and in the order of kBoxes, which is indexed by cmd -
   IDM_BOX_INFO: 113 - 111 = 2 picks the error box. */
#define IDM_BOX_INFO 111
#define IDM_BOX_WARNING 112
#define IDM_BOX_ERROR 113
#define IDM_BOX_QUERY 114
#define IDM_BOX_PLAIN 115
#define IDM_EXIT 120

#define IDD_BUTTONS 200
#define IDD_LISTS 300
#define IDD_MLE 400

/* One dialog procedure initialises all three dialogs by control id, so ids must differ across
   dialogs, not just within one. */
#define IDC_TEXT_LEFT 201
#define IDC_TEXT_CENTRE 202
#define IDC_TEXT_DISABLED 203
#define IDC_GROUP 204
#define IDC_PUSH 205
#define IDC_PUSH_DISABLED 206
#define IDC_CHECK_ON 207
#define IDC_CHECK_OFF 208
#define IDC_CHECK_DISABLED 209
#define IDC_RADIO_ONE 210
#define IDC_RADIO_TWO 211
#define IDC_RADIO_THREE 212

#define IDC_ENTRY 301
#define IDC_ENTRY_READONLY 302
#define IDC_ENTRY_DISABLED 303
#define IDC_LIST 304
#define IDC_LIST_MULTI 305
#define IDC_COMBO_SIMPLE 306
#define IDC_COMBO_DROPDOWN 307
#define IDC_COMBO_LIST 308

#define IDC_MLE 401
#define IDC_MLE_READONLY 402
#define IDC_SCROLL_HORZ 403
#define IDC_SCROLL_VERT 404
#define IDC_SCROLL_DISABLED 405

#endif
