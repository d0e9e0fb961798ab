// How long a tray program takes to start, seen from outside as a user sees it: from the process being started
// to its top-level window existing (shown or not) and to one more icon in the notification area.
//
//   start-timer.exe CAPTION END COMMAND-LINE
//
// Starts COMMAND-LINE, waits for a top-level window captioned CAPTION and for the icon, prints
// "window MS tray MS" (-1 for what did not come within a minute), then ends the program: END "close" closes
// the window, any other END is a command line that asks the program to end (e.g. "WlanUtility.exe -exit"). It
// waits for the program's process to end and its icon to go, so the next start begins from the same state.
// Exit status 0 when both came and the program ended.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kLimitMs = 60000;
constexpr DWORD kPollMs = 5;

// Icons of Wine's own notification area (the one it shows where the desktop has none), as window-probe counts
// them.
int TrayIcons() {
  HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
  int icons = 0;
  for (HWND child = tray ? GetWindow(tray, GW_CHILD) : nullptr; child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) ++icons;
  }
  return icons;
}

double MsSince(const LARGE_INTEGER& start, const LARGE_INTEGER& frequency) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

bool Run(const char* command, PROCESS_INFORMATION* process) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  std::string line = command;  // CreateProcessA may write to its command line
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        process) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: start-timer CAPTION close|END-COMMAND COMMAND-LINE\n");
    return 2;
  }
  const char* caption = argv[1];
  const int icons_before = TrayIcons();
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  PROCESS_INFORMATION program{};
  QueryPerformanceCounter(&start);
  if (!Run(argv[3], &program)) {
    std::fprintf(stderr, "start-timer: could not start %s\n", argv[3]);
    return 1;
  }
  double window_ms = -1, tray_ms = -1;
  HWND window = nullptr;
  while ((window_ms < 0 || tray_ms < 0) && MsSince(start, frequency) < kLimitMs) {
    if (window_ms < 0 && (window = FindWindowA(nullptr, caption)) != nullptr)
      window_ms = MsSince(start, frequency);
    if (tray_ms < 0 && TrayIcons() > icons_before) tray_ms = MsSince(start, frequency);
    if (WaitForSingleObject(program.hProcess, kPollMs) == WAIT_OBJECT_0) break;
  }
  std::printf("window %.1f tray %.1f\n", window_ms, tray_ms);
  std::fflush(stdout);

  if (std::strcmp(argv[2], "close") == 0) {
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
  } else {
    PROCESS_INFORMATION ender{};
    if (Run(argv[2], &ender)) {
      WaitForSingleObject(ender.hProcess, kLimitMs);
      CloseHandle(ender.hThread);
      CloseHandle(ender.hProcess);
    }
  }
  bool ended = WaitForSingleObject(program.hProcess, kLimitMs) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(program.hProcess, 1);
  CloseHandle(program.hThread);
  CloseHandle(program.hProcess);
  // The notification area drops the icon of a window that is gone on its own time.
  for (DWORD waited = 0; TrayIcons() > icons_before && waited < kLimitMs; waited += 50) Sleep(50);
  return ended && window_ms >= 0 && tray_ms >= 0 ? 0 : 1;
}
