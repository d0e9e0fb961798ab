// window-probe: looks at the running program's windows from outside, for the GUI smoke tests.
//   window-probe main                        prints "hidden|shown|iconic TITLE"; fails unless FindWindow
//                                            finds the window by that title
//   window-probe wait shown|hidden|gone SEC  waits until the main window has been in that state for half a
//                                            second (start-up shows and hides it)
//   window-probe post MESSAGE WPARAM LPARAM  posts the registered message MESSAGE to the main window
//   window-probe focus                       prints the active and the focused window of the main window's
//                                            thread
//   window-probe keys VK...                  posts key presses (virtual-key codes) to the main window's
//   thread window-probe menu                        prints "open" while a popup menu of the program is open
//   window-probe tree                        prints "first" when the selected item of the main window's tree
//                                            is its first item, else "other"
//   window-probe select-item N               selects item N of the main window's tree, counted depth first
//                                            from 0, as the user picks a page
//   window-probe tray-icons [SECONDS]        prints how many icons Wine's own notification area shows; with
//                                            SECONDS it waits that long for one to appear
//   window-probe state CAPTION               prints "hidden|shown|iconic|gone" for the top-level window
//                                            CAPTION
//   window-probe window CAPTION SECONDS      waits for a shown window of that caption
//   window-probe wait-window CAPTION shown|gone SECONDS
//                                            waits until that window is in that state
//   window-probe client-rect CAPTION         prints the client area of that window on the screen as
//                                            "LEFT TOP RIGHT BOTTOM"
//   window-probe window-rect CAPTION         the same for the whole window, its frame included
//   window-probe symbol-font                 prints the face the system gives for the symbol font frame
//                                            buttons are drawn with; fails unless it is Marlett with the
//                                            glyphs of minimize, maximize and close ("0", "1", "r")
//   window-probe held                        prints what the program holds, as NAME COUNT pairs on one line:
//                                            its backend's own counts (windows, timers, posted, tray,
//                                            pictures, gdi), then the system's (gdi-system and user-system
//                                            from GetGuiResources, handles from GetProcessHandleCount; -1
//                                            where the system reports nothing)
// Commands on a control look at the main window's controls, or with "-in CAPTION" first at those of the
// window of that caption (window-probe -in "WPA Setting" click 2); a shown control comes before a hidden one
// of the same id (a page's own hidden Cancel button shares its id with the sheet's):
//   window-probe text ID                     prints the text of control ID
//   window-probe rows ID                     prints each row of the list view ID: its image index, then each
//                                            column's text, separated by "|"
//   window-probe click-row ID ROW            clicks row ROW of the list view ID (rclick-row: right button)
//   window-probe select ID INDEX             chooses item INDEX of the combo box ID, as the user does
//   window-probe set-text ID TEXT            replaces the text of the edit ID, as typing does
//   window-probe click ID                    clicks the button ID (posted: a dialog it opens does not block)
//   window-probe command ID                  posts the click's notification to that button's parent
//   window-probe style ID                    prints "password" for a password-style edit, else "plain"
//   window-probe hover ID                    moves the cursor over control ID and posts the mouse move
// Exit status 0 when it did what was asked, 1 otherwise, 2 for a usage error.
#include <windows.h>
// These need windows.h first.
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "framework/win32/win32_backend.h"

namespace {

BOOL CALLBACK TakeMainWindow(HWND hwnd, LPARAM data) {
  if (!GetPropA(hwnd, wlan::kFrameworkWindowProperty) || GetWindow(hwnd, GW_OWNER)) return TRUE;
  *reinterpret_cast<HWND*>(data) = hwnd;
  return FALSE;
}

// The program's main window: its framework window that no other window owns.
HWND MainWindow() {
  HWND found = nullptr;
  EnumWindows(TakeMainWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

const char* StateOf(HWND hwnd) {
  if (!hwnd) return "gone";
  if (!IsWindowVisible(hwnd)) return "hidden";
  return IsIconic(hwnd) ? "iconic" : "shown";
}

std::string TextOf(HWND hwnd) {
  char text[512] = {};
  GetWindowTextA(hwnd, text, sizeof(text));
  return text;
}

struct Search {
  int id;
  const char* class_name;
  bool visible_only;
  HWND found;
};

BOOL CALLBACK TakeChild(HWND child, LPARAM data) {
  auto* each = reinterpret_cast<Search*>(data);
  char name[64] = {};
  GetClassNameA(child, name, sizeof(name));
  if (each->id != 0 && GetDlgCtrlID(child) != each->id) return TRUE;
  if (each->class_name && lstrcmpiA(name, each->class_name) != 0) return TRUE;
  if (each->visible_only && !IsWindowVisible(child)) return TRUE;
  each->found = child;
  return FALSE;
}

// The first descendant of hwnd with that id (0: any) and class (nullptr: any); visible_only passes over
// hidden ones (a page's own hidden Cancel button shares its id with the sheet's).
HWND FindChild(HWND hwnd, int id, const char* class_name, bool visible_only = false) {
  Search search{id, class_name, visible_only, nullptr};
  EnumChildWindows(hwnd, TakeChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The rows of a list view of another process: the item structures and texts travel through memory taken in
// that process, as the list view reads and writes them where it runs.
bool PrintRows(HWND list) {
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  constexpr int kTextChars = 256;
  void* remote = VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kTextChars, MEM_COMMIT, PAGE_READWRITE);
  if (!remote) {
    CloseHandle(process);
    return false;
  }
  char* remote_text = static_cast<char*>(remote) + sizeof(LVITEMA);
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  if (columns < 1) columns = 1;
  int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  bool ok = true;
  for (int row = 0; row < rows && ok; ++row) {
    std::string line;
    for (int column = 0; column < columns && ok; ++column) {
      LVITEMA item{};
      item.mask = LVIF_TEXT | (column == 0 ? LVIF_IMAGE : 0);
      item.iItem = row;
      item.iSubItem = column;
      item.pszText = remote_text;
      item.cchTextMax = kTextChars;
      char text[kTextChars] = {};
      ok = WriteProcessMemory(process, remote, &item, sizeof(item), nullptr) &&
           SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote)) &&
           ReadProcessMemory(process, remote, &item, sizeof(item), nullptr) &&
           ReadProcessMemory(process, remote_text, text, sizeof(text) - 1, nullptr);
      if (column == 0) line += std::to_string(item.iImage);
      // A list with one column (no header) shows its text after the image.
      if (column > 0 || columns == 1) line += std::string("|") + text;
    }
    std::printf("%s\n", line.c_str());
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return ok;
}

// Clicks row `row` of a list view of another process with the left or the right button, as the mouse does:
// the row's rectangle comes through memory taken in that process.
bool ClickRow(HWND list, int row, bool right) {
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  RECT rect{LVIR_LABEL, 0, 0, 0};
  bool ok = remote && WriteProcessMemory(process, remote, &rect, sizeof(rect), nullptr) &&
            SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote)) &&
            ReadProcessMemory(process, remote, &rect, sizeof(rect), nullptr);
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  if (!ok) return false;
  LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  POINT screen{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &screen);
  SetCursorPos(screen.x, screen.y);
  UINT down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  UINT up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
  return PostMessageA(list, down, right ? MK_RBUTTON : MK_LBUTTON, at) && PostMessageA(list, up, 0, at);
}

// Depth first: an item, its children, then its next sibling.
HTREEITEM NthItem(HWND tree, HTREEITEM item, int& n) {
  for (; item; item = reinterpret_cast<HTREEITEM>(
                   SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
    if (n-- == 0) return item;
    auto child = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (HTREEITEM found = NthItem(tree, child, n)) return found;
  }
  return nullptr;
}

bool WaitForState(const char* caption, const std::string& wanted, int seconds) {
  for (int i = 0; i <= seconds * 10; ++i) {
    if (wanted == StateOf(FindWindowA(nullptr, caption))) return true;
    Sleep(100);
  }
  return false;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: window-probe main | focus | keys VK... | menu | wait shown|hidden|gone SECONDS | post "
      "MESSAGE WPARAM "
      "LPARAM | tree | "
      "select-item N | tray-icons [SECONDS] | state CAPTION | window CAPTION SECONDS | "
      "wait-window CAPTION STATE SECONDS | client-rect|window-rect CAPTION | symbol-font | [-in CAPTION] "
      "text|rows|click|command|style|hover ID | "
      "[-in CAPTION] select ID INDEX | [-in CAPTION] click-row|rclick-row ID ROW | [-in CAPTION] "
      "set-text ID TEXT\n");
  return 2;
}

// Frame buttons are letters of the Marlett font; without the font the system substitutes another face and
// the caption shows "0 1 r".
int SymbolFont() {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
  HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, sizeof(face), face);
  WORD glyphs[3] = {};
  const bool drawn = GetGlyphIndicesA(dc, "01r", 3, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 3 &&
                     glyphs[0] != 0xFFFF && glyphs[1] != 0xFFFF && glyphs[2] != 0xFFFF;
  const bool symbols = GetTextCharset(dc) == SYMBOL_CHARSET;
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  std::printf("%s%s\n", face, drawn && symbols ? "" : " (no frame button glyphs)");
  return std::strcmp(face, "Marlett") == 0 && drawn && symbols ? 0 : 1;
}

// The backend's counts through its registered message, then the system's for the window's process.
bool PrintHeld(HWND main) {
  if (!main) return false;
  UINT held = RegisterWindowMessageA(wlan::kHeldMessage);
  const char* names[] = {"windows", "timers", "posted", "tray", "pictures", "gdi"};
  static_assert(std::size(names) == static_cast<size_t>(wlan::HeldCount::kEnd));
  std::string line;
  for (size_t i = 0; i < std::size(names); ++i) {
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutA(main, held, i, 0, SMTO_ABORTIFHUNG, 5000, &count)) return false;
    line += std::string(names[i]) + " " + std::to_string(static_cast<long>(count)) + " ";
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (!process) return false;
  // Zero from GetGuiResources is "nothing reported" where the system keeps no such count (Wine).
  DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  DWORD handles = 0;
  // A running process holds some handles: zero is Wine 8 answering for a process other than its caller.
  bool have_handles = GetProcessHandleCount(process, &handles) != 0 && handles > 0;
  CloseHandle(process);
  line += "gdi-system " + (gdi ? std::to_string(gdi) : std::string("-1"));
  line += " user-system " + (user ? std::to_string(user) : std::string("-1"));
  line += " handles " + (have_handles ? std::to_string(handles) : std::string("-1"));
  std::printf("%s\n", line.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The window whose controls the commands on a control look at.
  HWND owner = nullptr;
  if (argc >= 3 && std::strcmp(argv[1], "-in") == 0) {
    owner = FindWindowA(nullptr, argv[2]);
    if (!owner) return 1;
    argc -= 2;
    argv += 2;
  }
  if (argc < 2) return Usage();
  std::string command = argv[1];
  auto control = [&](const char* id) -> HWND {
    HWND top = owner ? owner : MainWindow();
    if (!top) return nullptr;
    HWND shown = FindChild(top, std::atoi(id), nullptr, true);
    return shown ? shown : FindChild(top, std::atoi(id), nullptr);
  };
  if (command == "main" && argc == 2) {
    HWND hwnd = MainWindow();
    if (!hwnd) {
      std::printf("gone\n");
      return 1;
    }
    std::string title = TextOf(hwnd);
    std::printf("%s %s\n", StateOf(hwnd), title.c_str());
    return FindWindowA(nullptr, title.c_str()) == hwnd ? 0 : 1;
  }
  if (command == "held" && argc == 2) return PrintHeld(MainWindow()) ? 0 : 1;
  if (command == "focus" && argc == 2) {
    HWND hwnd = MainWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!hwnd || !GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return 1;
    auto name = [](HWND window) {
      if (!window) return std::string("none");
      char class_name[64] = {};
      GetClassNameA(window, class_name, sizeof(class_name));
      return std::string(class_name) + ":" + std::to_string(GetDlgCtrlID(window)) + " \"" + TextOf(window) +
             "\"";
    };
    std::printf("active %s, focus %s\n", name(info.hwndActive).c_str(), name(info.hwndFocus).c_str());
    return 0;
  }
  if (command == "wait" && argc == 4) {
    constexpr int kSteady = 5;  // polls, 100 ms apart
    std::string wanted = argv[2];
    int tenths = std::atoi(argv[3]) * 10;
    int steady = 0;
    for (int i = 0; i <= tenths; ++i) {
      steady = wanted == StateOf(MainWindow()) ? steady + 1 : 0;
      if (steady >= kSteady) return 0;
      Sleep(100);
    }
    std::printf("%s\n", StateOf(MainWindow()));
    return 1;
  }
  if (command == "post" && argc == 5) {
    HWND hwnd = MainWindow();
    UINT message = RegisterWindowMessageA(argv[2]);
    if (!hwnd || message == 0) return 1;
    return PostMessageA(hwnd, message, std::strtoul(argv[3], nullptr, 0), std::strtol(argv[4], nullptr, 0))
               ? 0
               : 1;
  }
  if (command == "keys" && argc >= 3) {
    // Key presses for whatever the main window's thread is in (an open menu reads them from its queue).
    HWND hwnd = MainWindow();
    if (!hwnd) return 1;
    for (int i = 2; i < argc; ++i) {
      WPARAM vk = std::strtoul(argv[i], nullptr, 0);
      if (!PostMessageA(hwnd, WM_KEYDOWN, vk, 1) || !PostMessageA(hwnd, WM_KEYUP, vk, 0xC0000001)) return 1;
      Sleep(300);
    }
    return 0;
  }
  if (command == "menu" && argc == 2) {
    // Whether a popup menu of the program is open: a shown menu window of its process.
    HWND hwnd = MainWindow();
    DWORD process = 0;
    if (!hwnd || !GetWindowThreadProcessId(hwnd, &process)) return 1;
    bool open = false;
    for (HWND menu = FindWindowExA(nullptr, nullptr, "#32768", nullptr); menu && !open;
         menu = FindWindowExA(nullptr, menu, "#32768", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(menu, &owner);
      open = owner == process && IsWindowVisible(menu);
    }
    std::printf("%s\n", open ? "open" : "closed");
    return 0;
  }
  if (command == "tree" && argc == 2) {
    HWND hwnd = MainWindow();
    HWND tree = hwnd ? FindChild(hwnd, 0, WC_TREEVIEWA) : nullptr;
    if (!tree) return 1;
    auto selected = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    auto first = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (!selected) return 1;
    std::printf("%s\n", selected == first ? "first" : "other");
    return 0;
  }
  if (command == "tray-icons" && (argc == 2 || argc == 3)) {
    auto count = [] {
      HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
      int icons = 0;
      for (HWND child = tray ? GetWindow(tray, GW_CHILD) : nullptr; child;
           child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) ++icons;
      }
      return icons;
    };
    int tenths = argc == 3 ? std::atoi(argv[2]) * 10 : 0;
    int icons = count();
    for (int i = 0; i < tenths && icons == 0; ++i) {
      Sleep(100);
      icons = count();
    }
    std::printf("%d\n", icons);
    return 0;
  }
  if (command == "select-item" && argc == 3) {
    HWND hwnd = MainWindow();
    HWND tree = hwnd ? FindChild(hwnd, 0, WC_TREEVIEWA) : nullptr;
    if (!tree) return 1;
    int n = std::atoi(argv[2]);
    auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    HTREEITEM item = NthItem(tree, root, n);
    return item && SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) ? 0 : 1;
  }
  if (command == "state" && argc == 3) {
    std::printf("%s\n", StateOf(FindWindowA(nullptr, argv[2])));
    return 0;
  }
  if (command == "client-rect" && argc == 3) {
    HWND window = FindWindowA(nullptr, argv[2]);
    RECT client{};
    if (!window || !GetClientRect(window, &client)) return 1;
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    MapWindowPoints(window, nullptr, corners, 2);
    std::printf("%ld %ld %ld %ld\n", static_cast<long>(corners[0].x), static_cast<long>(corners[0].y),
                static_cast<long>(corners[1].x), static_cast<long>(corners[1].y));
    return 0;
  }
  if (command == "window-rect" && argc == 3) {
    HWND window = FindWindowA(nullptr, argv[2]);
    RECT frame{};
    if (!window || !GetWindowRect(window, &frame)) return 1;
    std::printf("%ld %ld %ld %ld\n", static_cast<long>(frame.left), static_cast<long>(frame.top),
                static_cast<long>(frame.right), static_cast<long>(frame.bottom));
    return 0;
  }
  if (command == "window" && argc == 4) return WaitForState(argv[2], "shown", std::atoi(argv[3])) ? 0 : 1;
  if (command == "wait-window" && argc == 5)
    return WaitForState(argv[2], argv[3], std::atoi(argv[4])) ? 0 : 1;
  if (command == "text" && argc == 3) {
    HWND found = control(argv[2]);
    if (!found) return 1;
    // Another process's edit answers only WM_GETTEXT; a program that does not answer within 5 s fails.
    char text[512] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(found, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 5000, &length))
      return 1;
    std::printf("%s\n", text);
    return 0;
  }
  if (command == "rows" && argc == 3) {
    HWND list = control(argv[2]);
    return list && PrintRows(list) ? 0 : 1;
  }
  if ((command == "click-row" || command == "rclick-row") && argc == 4) {
    HWND found = control(argv[2]);
    return found && ClickRow(found, std::atoi(argv[3]), command == "rclick-row") ? 0 : 1;
  }
  if (command == "select" && argc == 4) {
    HWND combo = control(argv[2]);
    if (!combo) return 1;
    SendMessageA(combo, CB_SETCURSEL, std::atoi(argv[3]), 0);
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    return 0;
  }
  if (command == "set-text" && argc == 4) {
    HWND edit = control(argv[2]);
    return edit && SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3])) ? 0 : 1;
  }
  if ((command == "click" || command == "command") && argc == 3) {
    HWND button = control(argv[2]);
    if (!button) return 1;
    if (command == "click") return PostMessageA(button, BM_CLICK, 0, 0) ? 0 : 1;
    return PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                        reinterpret_cast<LPARAM>(button))
               ? 0
               : 1;
  }
  if (command == "symbol-font" && argc == 2) return SymbolFont();
  if (command == "style" && argc == 3) {
    HWND edit = control(argv[2]);
    if (!edit) return 1;
    std::printf("%s\n", (GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD) ? "password" : "plain");
    return 0;
  }
  if (command == "hover" && argc == 3) {
    HWND found = control(argv[2]);
    if (!found) return 1;
    RECT rect;
    GetWindowRect(found, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    POINT inside{(rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2};
    return PostMessageA(found, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y)) ? 0 : 1;
  }
  return Usage();
}
