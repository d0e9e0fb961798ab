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
//   window-probe select N                    selects the Nth item of the main window's tree (every item,
//                                            depth first, from 0), as the user picks a page
//   window-probe hover ID                    moves the cursor over the main window's control ID
//   window-probe tray-icons [SECONDS]        prints how many icons Wine's own notification area shows; with
//                                            SECONDS it waits that long for one to appear
// Exit status 0 when it did what was asked, 1 otherwise, 2 for a usage error.
#include <windows.h>
// These need windows.h first.
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
  HWND found;
};

BOOL CALLBACK TakeChild(HWND child, LPARAM data) {
  auto* each = reinterpret_cast<Search*>(data);
  char name[64] = {};
  GetClassNameA(child, name, sizeof(name));
  if (each->id != 0 && GetDlgCtrlID(child) != each->id) return TRUE;
  if (each->class_name && lstrcmpiA(name, each->class_name) != 0) return TRUE;
  each->found = child;
  return FALSE;
}

// The first descendant of hwnd with that id (0: any) and class (nullptr: any).
HWND FindChild(HWND hwnd, int id, const char* class_name) {
  Search search{id, class_name, nullptr};
  EnumChildWindows(hwnd, TakeChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: window-probe main | wait shown|hidden|gone SECONDS | post MESSAGE WPARAM LPARAM | text ID | "
      "tree | tray-icons\n");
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
  if (command == "select" && argc == 3) {
    // The Nth item of the tree, counting every item depth first, as the user picks it.
    HWND hwnd = MainWindow();
    HWND tree = hwnd ? FindChild(hwnd, 0, WC_TREEVIEWA) : nullptr;
    if (!tree) return 1;
    int wanted = std::atoi(argv[2]);
    auto next = [tree](HTREEITEM item, UINT how) {
      return reinterpret_cast<HTREEITEM>(
          SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
    };
    std::vector<HTREEITEM> items;
    std::vector<HTREEITEM> pending = {next(nullptr, TVGN_ROOT)};
    while (!pending.empty()) {
      HTREEITEM item = pending.back();
      pending.pop_back();
      if (!item) continue;
      items.push_back(item);
      pending.push_back(next(item, TVGN_NEXT));
      pending.push_back(next(item, TVGN_CHILD));
    }
    if (wanted < 0 || wanted >= static_cast<int>(items.size())) return 1;
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(items[static_cast<size_t>(wanted)]));
    return 0;
  }
  if (command == "hover" && argc == 3) {
    // The cursor to the middle of the main window's control ID, and the mouse move it makes there.
    HWND hwnd = MainWindow();
    HWND control = hwnd ? FindChild(hwnd, std::atoi(argv[2]), nullptr) : nullptr;
    if (!control) return 1;
    RECT rect;
    GetWindowRect(control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    POINT inside{(rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2};
    return PostMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y)) ? 0 : 1;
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
  return Usage();
}
