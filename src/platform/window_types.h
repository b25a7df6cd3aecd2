#pragma once

#include <cstdint>

namespace zorv {

// A window handle of the 16-bit platform; 0 names no window.
using Hwnd = std::uint16_t;
// A menu handle; 0 names no menu.
using Hmenu = std::uint16_t;
// A message number.
using Msg = std::uint16_t;
// Message parameters. lParam carries text buffers as addresses, as on the platform.
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
// A process of the desktop; 0 names none.
using ProcessId = std::uint32_t;

constexpr Hwnd kNoWindow = 0;
constexpr Hmenu kNoMenu = 0;
constexpr ProcessId kNoProcess = 0;

// Window messages (16-bit platform numbers).
constexpr Msg kWmCreate = 0x0001;           // WM_CREATE
constexpr Msg kWmDestroy = 0x0002;          // WM_DESTROY
constexpr Msg kWmSetFocus = 0x0007;         // WM_SETFOCUS
constexpr Msg kWmSetText = 0x000C;          // WM_SETTEXT: lParam = NUL-terminated text
constexpr Msg kWmGetText = 0x000D;          // WM_GETTEXT: wParam = buffer size, lParam = buffer
constexpr Msg kWmGetTextLength = 0x000E;    // WM_GETTEXTLENGTH
constexpr Msg kWmClose = 0x0010;            // WM_CLOSE
constexpr Msg kWmNcLButtonDown = 0x00A1;    // WM_NCLBUTTONDOWN
constexpr Msg kWmCommand = 0x0111;          // WM_COMMAND: wParam = menu item id
constexpr Msg kWmLButtonDown = 0x0201;      // WM_LBUTTONDOWN
constexpr Msg kWmLButtonUp = 0x0202;        // WM_LBUTTONUP

// Button messages.
constexpr Msg kBmGetCheck = 0x0400;         // BM_GETCHECK
constexpr Msg kBmSetCheck = 0x0401;         // BM_SETCHECK: wParam 0 clears, non-zero sets

// List box messages.
constexpr Msg kLbAddString = 0x0401;        // LB_ADDSTRING: lParam = text
constexpr Msg kLbInsertString = 0x0402;     // LB_INSERTSTRING: wParam = index, lParam = text
constexpr Msg kLbDeleteString = 0x0403;     // LB_DELETESTRING: wParam = index
constexpr Msg kLbResetContent = 0x0405;     // LB_RESETCONTENT
constexpr Msg kLbSetCurSel = 0x0407;        // LB_SETCURSEL: wParam = index
constexpr Msg kLbGetCurSel = 0x0409;        // LB_GETCURSEL
constexpr Msg kLbGetText = 0x040A;          // LB_GETTEXT: wParam = index, lParam = buffer
constexpr Msg kLbGetTextLen = 0x040B;       // LB_GETTEXTLEN: wParam = index
constexpr Msg kLbGetCount = 0x040C;         // LB_GETCOUNT

constexpr LResult kLbErr = -1;              // LB_ERR

// GetWindow relations.
constexpr unsigned kGwHwndFirst = 0;        // GW_HWNDFIRST
constexpr unsigned kGwHwndLast = 1;         // GW_HWNDLAST
constexpr unsigned kGwHwndNext = 2;         // GW_HWNDNEXT
constexpr unsigned kGwHwndPrev = 3;         // GW_HWNDPREV
constexpr unsigned kGwChild = 5;            // GW_CHILD

// ShowWindow commands.
constexpr int kSwHide = 0;                  // SW_HIDE
constexpr int kSwShowNormal = 1;            // SW_SHOWNORMAL
constexpr int kSwShowMinimized = 2;         // SW_SHOWMINIMIZED
constexpr int kSwShowMaximized = 3;         // SW_SHOWMAXIMIZED
constexpr int kSwShow = 5;                  // SW_SHOW
constexpr int kSwMinimize = 6;              // SW_MINIMIZE
constexpr int kSwRestore = 9;               // SW_RESTORE

// SetWindowPos.
constexpr int kHwndTopmost = -1;            // HWND_TOPMOST as the insert-after value
constexpr unsigned kSwpNoSize = 0x0001;
constexpr unsigned kSwpNoMove = 0x0002;
constexpr unsigned kSwpNoActivate = 0x0010;
constexpr unsigned kSwpShowWindow = 0x0040;

// Menu flags.
constexpr unsigned kMfByCommand = 0x0000;   // MF_BYCOMMAND
constexpr unsigned kMfString = 0x0000;      // MF_STRING
constexpr unsigned kMfGrayed = 0x0001;      // MF_GRAYED
constexpr unsigned kMfChecked = 0x0008;     // MF_CHECKED
constexpr unsigned kMfPopup = 0x0010;       // MF_POPUP: the id is a pop-up menu handle
constexpr unsigned kMfByPosition = 0x0400;  // MF_BYPOSITION
constexpr unsigned kMfSeparator = 0x0800;   // MF_SEPARATOR

// GetMenuItemID of a pop-up entry or a bad position.
constexpr unsigned kNoMenuItemId = 0xFFFF;

}  // namespace zorv
