// The Win32 headers for the backend's files. The headers turn many API names into macros (SendMessage ->
// SendMessageA) that would rename the framework's own members of the same names; those macros go, and the
// backend calls the A functions by their full names.
#pragma once

#include <windows.h>
// These need windows.h first.
#include <commctrl.h>
#include <shellapi.h>

#undef AppendMenu
#undef CreateDialog
#undef CreateWindow
#undef DefWindowProc
#undef DrawText
#undef FindWindow
#undef GetDlgItemText
#undef GetMenuString
#undef GetMessage
#undef GetWindowText
#undef InsertMenu
#undef IsDialogMessage
#undef LoadMenu
#undef LoadString
#undef MessageBox
#undef ModifyMenu
#undef PostMessage
#undef RegisterWindowMessage
#undef SendMessage
#undef SetDlgItemText
#undef SetWindowText
