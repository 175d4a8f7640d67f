// The hand-written dialog templates the frame tests load, registered as the tests' module.
//
// Template 100, "Ask": a dialog frame (title bar, system menu) placed on the screen, holding a
// label with a mnemonic, an entry field, a group of three radio buttons, the default OK button
// and Cancel, each group starting with WS_GROUP:
//   ~Name (static, group)   entry (tab stop)   ~Red ~Green ~Blue (radio, group, Red a tab stop)
//   OK (default, group, tab stop)   ~Cancel (tab stop)
// Template 101: the same dialog, visible and placed from its owner. Template 102: a frame
// whose second child has a class nobody registered. Template 103: a frame with a client,
// menu and icon flags, the main window's shape, and menu 103 for it. Template 104: two static
// texts in a dialog that does not clip them (below).
#ifndef TESTS_PLATFORM_FRAME_DIALOG_TEMPLATES_H
#define TESTS_PLATFORM_FRAME_DIALOG_TEMPLATES_H

#include "frame_fixture.h"

namespace pm::testing {

inline constexpr ULONG kAskId = 100;
inline constexpr ULONG kVisibleAskId = 101;
inline constexpr ULONG kBrokenId = 102;
inline constexpr ULONG kMainId = 103;
inline constexpr ULONG kTextsId = 104;
inline constexpr USHORT kNarrowId = 401;
inline constexpr USHORT kWideId = 402;
inline constexpr USHORT kNameId = 201;
inline constexpr USHORT kEntryId = 202;
inline constexpr USHORT kRedId = 203;
inline constexpr USHORT kGreenId = 204;
inline constexpr USHORT kBlueId = 205;

inline constexpr ULONG kDialogStyle = FS_DLGBORDER | FS_NOBYTEALIGN | WS_CLIPSIBLINGS | WS_SAVEBITS;
inline constexpr ULONG kDialogFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_NOBYTEALIGN;

// The label's control data and presentation parameters (a red foreground), passed on as given.
inline constexpr BYTE kNameCtlData[] = {4, 0, 'a', 'b'};
inline constexpr BYTE kNamePresParams[] = {
    16, 0, 0,    0,  // cb of the PARAM entries that follow
    1,  0, 0,    0,  // PP_FOREGROUNDCOLOR
    4,  0, 0,    0,  // cb
    0,  0, 0xFF, 0,  // RGB 0xFF0000
};

inline constexpr res::DialogItem kAskItems[] = {
    res::DialogItem{kCtlClass, "~Name", kStatic | WS_GROUP | WS_VISIBLE, 0, kNameId, 8, 60, 40, 12,
                    kNameCtlData, sizeof kNameCtlData, kNamePresParams, sizeof kNamePresParams, nullptr, 0},
    standIn("", kEntry | WS_TABSTOP, kEntryId, 50, 60),
    standIn("~Red", kRadio | WS_GROUP | WS_TABSTOP, kRedId, 8, 44),
    standIn("~Green", kRadio, kGreenId, 8, 32),
    standIn("~Blue", kRadio, kBlueId, 8, 20),
    standIn("OK", kDefault | WS_GROUP | WS_TABSTOP, DID_OK, 8, 4),
    standIn("~Cancel", kPush | WS_TABSTOP, DID_CANCEL, 60, 4),
};
inline constexpr res::DialogItem kAskRoot{WC_FRAME,
                                          "Ask",
                                          kDialogStyle | FS_SCREENALIGN,
                                          kDialogFlags,
                                          kAskId,
                                          10,
                                          10,
                                          120,
                                          90,
                                          nullptr,
                                          0,
                                          nullptr,
                                          0,
                                          kAskItems,
                                          7};
inline constexpr res::DialogItem kVisibleAskRoot{WC_FRAME,
                                                 "Ask",
                                                 kDialogStyle | WS_VISIBLE,
                                                 kDialogFlags,
                                                 kVisibleAskId,
                                                 4,
                                                 6,
                                                 120,
                                                 90,
                                                 nullptr,
                                                 0,
                                                 nullptr,
                                                 0,
                                                 kAskItems,
                                                 7};

inline constexpr res::DialogItem kBrokenItems[] = {
    standIn("first", kPush | WS_TABSTOP, 301, 4, 4),
    standIn("second", kPush | WS_TABSTOP, 302, 4, 20, 40, 12, "NoSuchClassAnywhere"),
};
inline constexpr res::DialogItem kBrokenRoot{WC_FRAME,
                                             "Broken",
                                             kDialogStyle | FS_SCREENALIGN,
                                             kDialogFlags,
                                             kBrokenId,
                                             0,
                                             0,
                                             80,
                                             60,
                                             nullptr,
                                             0,
                                             nullptr,
                                             0,
                                             kBrokenItems,
                                             2};

inline constexpr res::DialogItem kMainItems[] = {
    res::DialogItem{kClientClass, "", WS_VISIBLE, 0, FID_CLIENT, 0, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr,
                    0},
};
inline constexpr res::DialogItem kMainRoot{
    WC_FRAME,
    "Main",
    FS_ICON | FS_NOBYTEALIGN | FS_DLGBORDER | FS_SCREENALIGN | WS_CLIPSIBLINGS,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_NOBYTEALIGN | FCF_ICON,
    kMainId,
    20,
    20,
    100,
    80,
    nullptr,
    0,
    nullptr,
    0,
    kMainItems,
    1};

// Template 104, "Texts": a dialog frame that does not clip its children, holding two real
// static texts of eight narrow and eight wide letters, with no font or colour of their own.
inline constexpr res::DialogItem kTextsItems[] = {
    res::DialogItem{WC_STATIC, "iiiiiiii", WS_VISIBLE | SS_TEXT | DT_LEFT, 0, kNarrowId, 8, 30, 100, 10,
                    nullptr, 0, nullptr, 0, nullptr, 0},
    res::DialogItem{WC_STATIC, "WWWWWWWW", WS_VISIBLE | SS_TEXT | DT_LEFT, 0, kWideId, 8, 14, 100, 10,
                    nullptr, 0, nullptr, 0, nullptr, 0},
};
inline constexpr res::DialogItem kTextsRoot{WC_FRAME,
                                            "Texts",
                                            kDialogStyle | FS_SCREENALIGN,
                                            kDialogFlags,
                                            kTextsId,
                                            10,
                                            10,
                                            120,
                                            60,
                                            nullptr,
                                            0,
                                            nullptr,
                                            0,
                                            kTextsItems,
                                            2};

// Menu 103, the main window's menu bar: "Options" with "Settings" in its pull-down.
inline constexpr res::MenuItemTemplate kOptionsItems[] = {{"Settings", 2001, MIS_TEXT, 0, nullptr}};
inline constexpr res::MenuTemplate kOptionsMenu{kOptionsItems, 1, 850};
inline constexpr res::MenuItemTemplate kMainMenuItems[] = {
    {"Options", 2000, MIS_TEXT | MIS_SUBMENU, 0, &kOptionsMenu}};
inline constexpr res::MenuTemplate kMainMenu{kMainMenuItems, 1, 850};

// Accelerator table 103: Ctrl+S gives WM_COMMAND 2005, and F4 alone WM_COMMAND 2006 (Alt+F4
// stays the system's).
inline constexpr res::AccelEntry kMainAccels[] = {{AF_CHAR | AF_CONTROL, 's', 2005},
                                                  {AF_VIRTUALKEY, VK_F4, 2006}};
inline constexpr res::AccelTableTemplate kMainAccelTable{kMainAccels, 2, 850};

inline constexpr DLGTEMPLATE kAskTemplate{&kAskRoot, 850};
inline constexpr DLGTEMPLATE kVisibleAskTemplate{&kVisibleAskRoot, 850};
inline constexpr DLGTEMPLATE kBrokenTemplate{&kBrokenRoot, 850};
inline constexpr DLGTEMPLATE kMainTemplate{&kMainRoot, 850};
inline constexpr DLGTEMPLATE kTextsTemplate{&kTextsRoot, 850};

inline constexpr res::ResourceEntry kTestResources[] = {
    {res::kTypeDialog, kAskId, &kAskTemplate, sizeof(DLGTEMPLATE)},
    {res::kTypeDialog, kVisibleAskId, &kVisibleAskTemplate, sizeof(DLGTEMPLATE)},
    {res::kTypeDialog, kBrokenId, &kBrokenTemplate, sizeof(DLGTEMPLATE)},
    {res::kTypeDialog, kMainId, &kMainTemplate, sizeof(DLGTEMPLATE)},
    {res::kTypeDialog, kTextsId, &kTextsTemplate, sizeof(DLGTEMPLATE)},
    {res::kTypeMenu, kMainId, &kMainMenu, sizeof(res::MenuTemplate)},
    {res::kTypeAccelTable, kMainId, &kMainAccelTable, sizeof(res::AccelTableTemplate)},
};

// Registered once for the test binary (every test file includes this header; the registration
// lives in dialog_templates.cpp).
extern const res::ModuleRegistration kTestModuleRegistration;

}  // namespace pm::testing

#endif
