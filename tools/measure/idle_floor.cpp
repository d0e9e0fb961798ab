// The least a tray utility can cost under a given system: a hidden window and nothing else, or, with the
// words below, what the program is asked to do while it idles on a connected link, done in the plainest way.
//
//   idle_floor.exe [timer] [icon] [worker] [controls]
//
//   timer   a 1000 ms window timer whose message does nothing
//   icon    a notification-area icon, made once like the program's (a 32-bit section and a mask), changed
//           between two pictures on every timer message (needs timer)
//   worker  a second thread that wakes every 100 ms and goes back to sleep
//   controls the common controls library loaded and its classes registered, as a program with a tree, tabs
//           and lists must (not linked, so that the other words do not pay for it)
//
// scripts/measure-idle runs it beside the program (MEASURE_FLOOR) to tell what the system charges for these
// from what the program adds. It ends when its window is closed or after an hour.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr UINT kTimer = 1;
constexpr UINT kIconId = 1;
constexpr UINT kCallback = WM_APP + 1;

bool g_icon = false;
HICON g_pictures[2] = {};
unsigned g_ticks = 0;
volatile LONG g_stop = 0;

HICON MakeIcon(uint32_t colour) {
  const int size = GetSystemMetrics(SM_CXSMICON);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!colour_bitmap || !bits) return nullptr;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int i = 0; i < size * size; ++i) pixels[i] = 0xFF000000u | colour;
  const int stride = ((size + 15) / 16) * 2;
  BYTE mask[64 * 8] = {};
  HBITMAP mask_bitmap =
      stride * size <= static_cast<int>(sizeof(mask)) ? CreateBitmap(size, size, 1, 1, mask) : nullptr;
  ICONINFO icon_info{};
  icon_info.fIcon = TRUE;
  icon_info.hbmMask = mask_bitmap;
  icon_info.hbmColor = colour_bitmap;
  HICON icon = mask_bitmap ? CreateIconIndirect(&icon_info) : nullptr;
  DeleteObject(colour_bitmap);
  if (mask_bitmap) DeleteObject(mask_bitmap);
  return icon;
}

void NotifyIcon(HWND window, DWORD message) {
  NOTIFYICONDATAA record{};
  record.cbSize = NOTIFYICONDATAA_V2_SIZE;
  record.hWnd = window;
  record.uID = kIconId;
  record.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  record.uCallbackMessage = kCallback;
  record.hIcon = g_pictures[g_ticks % 2];
  std::strcpy(record.szTip, "idle floor");
  Shell_NotifyIconA(message, &record);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      ++g_ticks;
      if (g_icon) NotifyIcon(window, NIM_MODIFY);
      return 0;
    case WM_DESTROY:
      if (g_icon) NotifyIcon(window, NIM_DELETE);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

DWORD WINAPI Worker(void*) {
  while (!g_stop) Sleep(100);
  return 0;
}

bool LoadCommonControls() {
  HMODULE library = LoadLibraryA("comctl32.dll");
  if (!library) return false;
  using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  auto init = reinterpret_cast<InitFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
  return init && init(&classes);
}

bool HasWord(const char* line, const char* word) {
  const size_t length = std::strlen(word);
  for (const char* at = std::strstr(line, word); at; at = std::strstr(at + 1, word)) {
    const bool starts = at == line || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR line, int) {
  const bool timer = HasWord(line, "timer");
  g_icon = timer && HasWord(line, "icon");
  const bool worker = HasWord(line, "worker");
  if (HasWord(line, "controls") && !LoadCommonControls()) return 1;

  WNDCLASSA window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = "IdleFloor";
  if (!RegisterClassA(&window_class)) return 1;
  HWND window = CreateWindowExA(0, "IdleFloor", "Idle floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 200, 100, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (g_icon) {
    g_pictures[0] = MakeIcon(0x00FF00);
    g_pictures[1] = MakeIcon(0x0000FF);
    if (!g_pictures[0] || !g_pictures[1]) return 1;
    NotifyIcon(window, NIM_ADD);
  }
  if (timer) SetTimer(window, kTimer, 1000, nullptr);
  HANDLE thread = worker ? CreateThread(nullptr, 0, Worker, nullptr, 0, nullptr) : nullptr;
  SetTimer(window, kTimer + 1, 3600 * 1000, nullptr);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.wParam == kTimer + 1) DestroyWindow(window);
    DispatchMessageA(&message);
  }
  g_stop = 1;
  if (thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  return 0;
}
