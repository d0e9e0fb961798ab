// window-probe: looks at the running program's main window from outside, for the GUI smoke test.
//   window-probe main                        prints "hidden|shown|iconic TITLE"; fails unless FindWindow
//   finds
//                                            the window by that title
//   window-probe wait shown|hidden|gone SEC  waits until the main window has been in that state for half a
//                                            second (start-up shows and hides it)
//   window-probe post MESSAGE WPARAM LPARAM  posts the registered message MESSAGE to the main window
//   window-probe text ID                     prints the text of the main window's control ID
//   window-probe tree                        prints "first" when the selected item of the main window's tree
//                                            is its first item, else "other"
//   window-probe tray-icons [SECONDS]        prints how many icons Wine's own notification area shows; with
//                                            SECONDS it waits that long for one to appear
//   window-probe tree-select N               selects the Nth top item of the main window's page tree
//   window-probe rows ID                     prints each row of the main window's list view ID: its image
//                                            index, then each column's text, separated by "|"
//   window-probe click ID                    posts a button click to the main window's control ID
//   window-probe command ID                  posts the click's notification to that button's parent
//   window-probe window TITLE                prints "hidden|shown|gone" for the top-level window TITLE
//   window-probe wait-window TITLE shown|gone SEC  waits until that window is in that state
//   window-probe text-in TITLE ID            prints the text of control ID of the window TITLE
//   window-probe click-in TITLE ID           posts a button click to control ID of the window TITLE
//                                            (text-in and click-in look at visible controls only)
// Exit status 0 when it did what was asked, 1 otherwise, 2 for a usage error.
#include <windows.h>
// These need windows.h first.
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/framework/win32/win32_backend.h"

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
      if (column > 0) line += std::string("|") + text;
    }
    std::printf("%s\n", line.c_str());
  }
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return ok;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: window-probe main | wait shown|hidden|gone SECONDS | post MESSAGE WPARAM LPARAM | text ID | "
      "tree | tray-icons | tree-select N | rows ID | click ID | window TITLE | wait-window TITLE STATE SEC | "
      "text-in TITLE ID | click-in TITLE ID\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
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
  if (command == "text" && argc == 3) {
    HWND hwnd = MainWindow();
    HWND control = hwnd ? FindChild(hwnd, std::atoi(argv[2]), nullptr) : nullptr;
    if (!control) return 1;
    std::printf("%s\n", TextOf(control).c_str());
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
  if (command == "tree-select" && argc == 3) {
    HWND hwnd = MainWindow();
    HWND tree = hwnd ? FindChild(hwnd, 0, WC_TREEVIEWA) : nullptr;
    auto item =
        tree ? reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)) : nullptr;
    for (int n = std::atoi(argv[2]); item && n > 0; --n)
      item = reinterpret_cast<HTREEITEM>(
          SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    if (!item) return 1;
    return SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) ? 0 : 1;
  }
  if (command == "rows" && argc == 3) {
    HWND hwnd = MainWindow();
    HWND list = hwnd ? FindChild(hwnd, std::atoi(argv[2]), WC_LISTVIEWA) : nullptr;
    return list && PrintRows(list) ? 0 : 1;
  }
  if ((command == "click" || command == "command") && argc == 3) {
    HWND hwnd = MainWindow();
    int id = std::atoi(argv[2]);
    HWND button = hwnd ? FindChild(hwnd, id, nullptr) : nullptr;
    if (!button) return 1;
    if (command == "click") return PostMessageA(button, BM_CLICK, 0, 0) ? 0 : 1;
    return PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button))
               ? 0
               : 1;
  }
  if (command == "window" && argc == 3) {
    std::printf("%s\n", StateOf(FindWindowA(nullptr, argv[2])));
    return 0;
  }
  if (command == "wait-window" && argc == 5) {
    std::string wanted = argv[3];
    int tenths = std::atoi(argv[4]) * 10;
    for (int i = 0; i <= tenths; ++i) {
      if (wanted == StateOf(FindWindowA(nullptr, argv[2]))) return 0;
      Sleep(100);
    }
    return 1;
  }
  if ((command == "text-in" || command == "click-in") && argc == 4) {
    HWND window = FindWindowA(nullptr, argv[2]);
    HWND control = window ? FindChild(window, std::atoi(argv[3]), nullptr, true) : nullptr;
    if (!control) return 1;
    if (command == "click-in") return PostMessageA(control, BM_CLICK, 0, 0) ? 0 : 1;
    // Asked of the control itself: GetWindowText does not ask a control of another process.
    char text[512] = {};
    SendMessageA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", text);
    return 0;
  }
  return Usage();
}
