#pragma once

// <windows.h> without the macros that rename this program's own functions (FindWindow,
// SendMessage, GetClassName, CreateWindow, ... name methods of the window-system
// contract). Code here calls the ANSI functions by their full names.
#include <windows.h>

#undef AppendMenu
#undef CreateWindow
#undef DefWindowProc
#undef FindWindow
#undef GetClassName
#undef GetMenuString
#undef GetNextWindow
#undef GetWindowText
#undef InsertMenu
#undef MessageBox
#undef PostMessage
#undef SendMessage
#undef Yield
