// What the Win32 backend's parts share: the table of native windows and the state kept beside it.
#pragma once

#include "framework/win32/win32_api.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/controls.h"
#include "framework/ui.h"
#include "framework/win32/win32_backend.h"
#include "framework/win32/win32_pictures.h"

namespace wlan {

struct Win32Backend::Impl {
  // What was last put into a native list, so a change rewrites only what differs.
  struct TreeNode {
    int handle = 0;
    int parent = 0;
    std::string text;
    int image = -1;
    int selected_image = -1;
    bool operator==(const TreeNode&) const = default;
  };
  struct Native {
    CWnd* wnd = nullptr;
    WindowKind kind = WindowKind::kWindow;
    std::vector<std::string> items;  // combo box, list box, tab strip
    std::vector<CListCtrl::Column> columns;
    std::vector<std::vector<std::string>> cells;
    std::vector<int> row_images;
    std::vector<TreeNode> tree;
    std::map<int, HTREEITEM> tree_items;
    HWND buddy = nullptr;
    bool user_tracking = false;  // a hyperlink between button down and up
  };
  struct Posted {
    uint64_t serial = 0;
    CWnd* wnd = nullptr;
    uint32_t message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
  };
  // Native notifications while this is above 0 come from the backend's own changes and are dropped.
  class Quiet {
   public:
    explicit Quiet(Impl& impl) : impl_(impl) { ++impl_.quiet; }
    ~Quiet() { --impl_.quiet; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    Impl& impl_;
  };

  Impl();
  ~Impl();

  // Table.
  Native* Find(HWND hwnd);
  CWnd* FindWnd(HWND hwnd);
  // The framework window of hwnd or of its nearest ancestor that has one (inner windows of combo boxes, IP
  // address fields).
  CWnd* FindWithAncestors(HWND hwnd);
  void Attach(HWND hwnd, CWnd& wnd);
  void Forget(HWND hwnd);
  // The procedure a window had before the framework's was put in front of it; the system's default where
  // the window was never attached.
  static LRESULT CallOriginal(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // Puts the window's own procedure back (where nothing was put in front of the framework's since) and lets
  // the window's messages no longer reach this backend.
  void Unhook(HWND hwnd);

  // Creation (win32_backend.cpp).
  void Create(CWnd& wnd);
  void CreateDialogWindow(CWnd& wnd);
  void CreateSheetWindow(CWnd& wnd);
  void CreatePlainWindow(CWnd& wnd);
  void CreateControl(CWnd& wnd);
  HWND OwnerOf(CWnd& wnd);
  void Place(HWND hwnd, CWnd& wnd, bool center);
  void NoteClientRect(HWND hwnd, CWnd& wnd);
  void Prepare(HWND hwnd, CWnd& wnd);

  // Messages.
  bool Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  bool OnCommand(HWND control, WPARAM wparam);
  LRESULT OnNotify(CWnd& control, NMHDR& header);
  bool PreTranslate(MSG& msg);
  // Puts the native focus where the framework moved it (a failed data exchange, GotoDlgCtrl).
  void SyncFocus(Ui* ui);
  void SyncSystemMenu(HWND hwnd, CWnd& wnd);

  // Mirroring (win32_mirror.cpp).
  void Mirror(CWnd& wnd, Change what);
  void MirrorAll(CWnd& wnd);
  void MirrorText(HWND hwnd, Native& native);
  void MirrorVisible(HWND hwnd, Native& native);
  void AdoptNativeFocus(Ui* ui);
  void MirrorRect(HWND hwnd, Native& native);
  void MirrorStyle(HWND hwnd, Native& native);
  void MirrorState(HWND hwnd, Native& native);
  void MirrorContent(HWND hwnd, Native& native);
  void MirrorImages(HWND hwnd, Native& native);
  void MirrorIcon(HWND hwnd, Native& native);
  void Redraw(HWND hwnd, const CWnd& wnd);
  void MirrorListView(HWND hwnd, Native& native);
  void MirrorTree(HWND hwnd, Native& native);
  std::string IpText(HWND hwnd);

  // Drawn controls (win32_mirror.cpp).
  void Paint(HWND hwnd, Native& native);
  void PaintPopup(HWND hwnd, const DrawnPopup& drawing);
  void DrawFlatButton(const DRAWITEMSTRUCT& item, CWnd& wnd);

  HMENU BuildMenu(const CMenu& menu);

  // Pixels to the dialog units of the templates' font as the dialog manager measures it here, so that every
  // control is made at its final size (some, the IP address control among them, lay out their parts only
  // when made).
  RECT ToDialogUnits(const Rect& rect);
  SIZE dialog_base_units{};

  DWORD ui_thread = 0;
  HINSTANCE instance = nullptr;
  UINT posted_message = 0;
  UINT show_message = 0;
  UINT held_message = 0;
  HeldObjects Held() const;
  std::unordered_map<HWND, Native> natives;
  std::set<std::pair<HWND, UINT_PTR>> timers;
  std::deque<Posted> posted;
  uint64_t next_serial = 1;
  std::vector<std::pair<CWnd*, uint32_t>> tray;
  win32::PictureCache pictures;
  int quiet = 0;
  HWND menu_window = nullptr;
  HFONT link_font = nullptr;
  // One brush per control background colour, made on first use and kept for the backend's life.
  std::map<uint32_t, HBRUSH> background_brushes;
  HBRUSH BackgroundBrush(uint32_t rgb);
  // What a drawn picture or link fills its empty pixels with: the background its parent gives its controls,
  // else the dialog face.
  COLORREF BackgroundBehind(const CWnd& control);
  HBRUSH BackgroundBrushBehind(const CWnd& control);
};

namespace win32 {

inline HWND H(WindowId id) {
  return reinterpret_cast<HWND>(id);
}
inline WindowId Id(HWND hwnd) {
  return reinterpret_cast<WindowId>(hwnd);
}
inline HWND HwndOf(const CWnd& wnd) {
  return H(wnd.NativeId());
}
// The text of a native window in the program's code page.
std::string WindowText(HWND hwnd);
inline bool IsTopLevelKind(WindowKind kind) {
  return kind == WindowKind::kDialog || kind == WindowKind::kSheet;
}

// Windows that hold controls, as against the controls themselves.
inline bool IsWindowKind(WindowKind kind) {
  return kind == WindowKind::kWindow || kind == WindowKind::kDialog || kind == WindowKind::kPage ||
         kind == WindowKind::kSheet;
}

}  // namespace win32
}  // namespace wlan
