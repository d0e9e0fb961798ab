/*
 * Implements the UI backend on Win32. Framework windows get native counterparts (dialogs and
 * property pages from in-memory templates, sheets, plain windows, controls); Attach records each
 * HWND in the natives table and puts FrameworkProc in front of the window's procedure, which sends
 * messages to Impl::Handle first and passes the rest on. Native controls only report user actions;
 * the framework decides, and Mirror with Change::kState writes the outcome back into the control.
 * Posted messages, timers, tray icons, brushes and the menu window are tracked in Impl, so they
 * can be dropped with their window and counted by Held. RunModalLoop applies the framework's key
 * rules, then the dialog manager, then dispatch, and keeps the native focus in step with the
 * framework's.
 */
#include "framework/win32/win32_backend.h"

#include "framework/win32/win32_api.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "framework/dialog.h"
#include "framework/input.h"
#include "framework/menu.h"
#include "framework/ui.h"
#include "framework/win32/dialog_template.h"
#include "framework/win32/win32_impl.h"

namespace wlan {
namespace {

using win32::H;
using win32::HwndOf;
using win32::Id;

constexpr char kWindowClass[] = "WlanUtilityWindow";
constexpr char kDrawnClass[] = "WlanUtilityDrawn";
// Attach sets this property on top-level framework windows; ShowWindow looks for it on another
// process's window to tell that a framework instance owns it.
constexpr const char* kFrameworkProp = kFrameworkWindowProperty;
// Up-downs stay in the middle of this range: the native position never moves, only the arrows count.
constexpr int kSpinRange = 100;
// A combo box's native height includes its dropped list, so a 21-pixel combo is made 150 pixels
// high to leave room for list rows.
constexpr int kMinComboHeight = 150;

#ifndef _WIN64
// The notification record of the program's era, as the i686 program hands it over.
static_assert(NOTIFYICONDATAA_V2_SIZE == 488);
#endif

// Where a framework window's messages go: the backend that made it and the procedure the window had before.
// Kept per thread, since a window gets its messages on the thread that made it; an entry stays until the
// window is gone, for a window another procedure was put in front of may get messages after the framework
// let it go.
struct Hook {
  Win32Backend::Impl* impl = nullptr;  // none once that backend has gone
  WNDPROC original = nullptr;
};
// Looked up by HWND on every message a hooked window gets.
thread_local std::unordered_map<HWND, Hook> t_hooks;

// In front of every window the framework knows. The common controls' subclassing would serve too, but it
// looks the subclass up in a window property on every message, twice, and under Wine each look is a round
// trip to the server. Unicode, as that subclassing is, so every window sees its messages in one form.
LRESULT CALLBACK FrameworkProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto hook = t_hooks.find(hwnd);
  // A window that has no hook on this thread goes straight to the default procedure.
  if (hook == t_hooks.end()) return DefWindowProcW(hwnd, message, wparam, lparam);
  Win32Backend::Impl* impl = hook->second.impl;
  LRESULT result = 0;
  if (impl && impl->Handle(hwnd, message, wparam, lparam, result)) return result;
  // Every message except WM_NCDESTROY that Handle did not take goes on to the window's previous
  // procedure.
  if (message != WM_NCDESTROY) return Win32Backend::Impl::CallOriginal(hwnd, message, wparam, lparam);
  // On WM_NCDESTROY the table entry and its timers go before the previous procedure runs; the hook
  // is erased only after, because CallOriginal still needs it to find that procedure.
  if (impl) impl->Forget(hwnd);
  result = Win32Backend::Impl::CallOriginal(hwnd, message, wparam, lparam);
  t_hooks.erase(hwnd);  // the window is gone
  return result;
}

// Dialogs leave everything to the default procedure; the framework's procedure sees the messages first.
INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM) {
  // FALSE makes the dialog manager do its default handling for every message.
  return FALSE;
}

struct NativeControl {
  const wchar_t* class_name = L"STATIC";
  DWORD style = 0;
  DWORD ex_style = 0;
  // When false, the control is created with empty text.
  bool has_text = true;
};

// The native class and style of a framework control. Native controls never act on their own: check boxes
// and radios are not automatic, lists are not sorted, up-downs have no buddy text, so that every change
// goes through the framework.
NativeControl NativeControlOf(const CWnd& control) {
  uint32_t style = control.GetStyle();
  NativeControl shape;
  // Only these window bits are taken from the framework style; visibility and the disabled state
  // come from the object's current state.
  DWORD base = WS_CHILD | (style & (WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL));
  if (control.HasVisibleStyle()) base |= WS_VISIBLE;
  if (!control.IsWindowEnabled()) base |= WS_DISABLED;
  // The low word holds the control-specific style bits.
  DWORD low = style & 0xFFFF;
  switch (control.Kind()) {
    case WindowKind::kLabel:
      shape.style = low;
      break;
    case WindowKind::kPicture: {
      DWORD type = low & SS_TYPEMASK;
      // A picture is always an icon or a bitmap; any other static type becomes an icon.
      if (type != SS_ICON && type != SS_BITMAP) type = SS_ICON;
      shape.style = (low & ~SS_TYPEMASK) | type | SS_CENTERIMAGE;
      shape.has_text = false;
      break;
    }
    case WindowKind::kEdit:
      shape.class_name = L"EDIT";
      // A single-line edit gets ES_AUTOHSCROLL so text longer than the box can still be typed.
      shape.style = low | ((low & ES_MULTILINE) ? 0 : ES_AUTOHSCROLL);
      shape.ex_style = WS_EX_CLIENTEDGE;
      break;
    case WindowKind::kButton:
      shape.class_name = L"BUTTON";
      shape.style =
          (low & ~BS_TYPEMASK) | ((low & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      break;
    case WindowKind::kFlatButton:
      shape.class_name = L"BUTTON";
      // Flat buttons are owner-drawn, so Handle paints them through WM_DRAWITEM.
      shape.style = (low & ~(BS_TYPEMASK | BS_BITMAP | BS_ICON)) | BS_OWNERDRAW;
      break;
    case WindowKind::kCheckBox: {
      bool three = static_cast<const CButton&>(control).IsThreeState();
      shape.class_name = L"BUTTON";
      shape.style = (low & ~BS_TYPEMASK) | (three ? BS_3STATE : BS_CHECKBOX);
      break;
    }
    case WindowKind::kRadio:
      shape.class_name = L"BUTTON";
      shape.style = (low & ~BS_TYPEMASK) | BS_RADIOBUTTON;
      break;
    case WindowKind::kGroupBox:
      shape.class_name = L"BUTTON";
      shape.style = (low & ~BS_TYPEMASK) | BS_GROUPBOX;
      break;
    case WindowKind::kComboBox:
      shape.class_name = L"COMBOBOX";
      // The two low bits select the combo type, so CBS_DROPDOWN (2) or CBS_SIMPLE (1) becomes
      // CBS_DROPDOWNLIST (3); sorting is removed.
      shape.style = (low & ~(CBS_SORT | 0x3)) | CBS_DROPDOWNLIST | WS_VSCROLL;
      shape.has_text = false;
      break;
    case WindowKind::kListBox:
      shape.class_name = L"LISTBOX";
      shape.style = (low & ~LBS_SORT) | LBS_NOTIFY | WS_VSCROLL;
      shape.ex_style = WS_EX_CLIENTEDGE;
      shape.has_text = false;
      break;
    case WindowKind::kListView:
      shape.class_name = WC_LISTVIEWW;
      shape.style = low & ~(LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS);
      shape.ex_style = WS_EX_CLIENTEDGE;
      shape.has_text = false;
      break;
    case WindowKind::kProgress:
      shape.class_name = PROGRESS_CLASSW;
      shape.style = low;
      shape.has_text = false;
      break;
    case WindowKind::kSpin:
      shape.class_name = UPDOWN_CLASSW;
      shape.style = low & ~(UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_WRAP);
      shape.has_text = false;
      break;
    case WindowKind::kIpAddress:
      shape.class_name = WC_IPADDRESSW;
      shape.style = low;
      shape.has_text = false;
      break;
    case WindowKind::kTree:
      shape.class_name = WC_TREEVIEWW;
      // A tree given no style bits at all gets lines, root lines, buttons and an always-shown
      // selection.
      shape.style = low != 0 ? low : (TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS);
      shape.ex_style = WS_EX_CLIENTEDGE;
      shape.has_text = false;
      break;
    case WindowKind::kTab:
      shape.class_name = WC_TABCONTROLW;
      shape.style = low | WS_CLIPSIBLINGS;
      shape.has_text = false;
      break;
    case WindowKind::kMeter:
    case WindowKind::kHistoryGraph:
    case WindowKind::kHyperlink:
      // Drawn kinds use the class registered with no background, and Handle paints them on
      // WM_PAINT.
      shape.class_name = L"WlanUtilityDrawn";
      shape.style = 0;
      break;
    default:
      shape.style = low;
      break;
  }
  // The base bits are added last, so no case can drop WS_CHILD or the state bits.
  shape.style |= base;
  return shape;
}

int ComboHeight(WindowKind kind, int height) {
  return kind == WindowKind::kComboBox ? std::max(height, kMinComboHeight) : height;
}

}  // namespace

namespace win32 {

std::string WindowText(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowTextA(hwnd, text.data(), length + 1);
  // The length reported first can be larger than what is copied, so the string is cut to the count
  // actually returned, kept within 0 and that length.
  text.resize(static_cast<size_t>(std::clamp(got, 0, length)));
  return text;
}

}  // namespace win32

// ---- Impl: the table

Win32Backend::Impl::Impl() {
  // The thread that builds the backend is the UI thread that IsUiThread compares against.
  ui_thread = GetCurrentThreadId();
  instance = GetModuleHandleA(nullptr);
  INITCOMMONCONTROLSEX controls{
      sizeof(controls), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXA window{};
  window.cbSize = sizeof(window);
  // The class procedure is the default one; framework windows reach Handle only through the hook
  // Attach installs.
  window.lpfnWndProc = DefWindowProcA;
  window.hInstance = instance;
  window.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour index plus one is the standard way to name that colour's brush in a window
  // class.
  window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window.lpszClassName = kWindowClass;
  RegisterClassExA(&window);
  WNDCLASSEXA drawn = window;
  drawn.style = CS_HREDRAW | CS_VREDRAW;
  // No background brush: drawn windows paint all of themselves and answer WM_ERASEBKGND with TRUE.
  drawn.hbrBackground = nullptr;
  drawn.lpszClassName = kDrawnClass;
  RegisterClassExA(&drawn);
  // The posted message carries a serial into the posted list, the show message comes from another
  // instance, and the held message answers with one of the Held counts.
  posted_message = RegisterWindowMessageA("WlanUtility.Framework.Posted");
  show_message = RegisterWindowMessageA("WlanUtility.Framework.ShowWindow");
  held_message = RegisterWindowMessageA(kHeldMessage);
}

HeldObjects Win32Backend::Impl::Held() const {
  HeldObjects held;
  // The hidden menu owner window counts as one held window.
  held.windows = natives.size() + (menu_window ? 1 : 0);
  held.timers = timers.size();
  held.posted = posted.size();
  held.tray_icons = tray.size();
  held.pictures = pictures.Count();
  held.gdi_objects = background_brushes.size() + (link_font ? 1 : 0);
  return held;
}

Win32Backend::Impl::~Impl() {
  std::vector<HWND> left;
  // The keys are copied out first because the loop below erases from natives.
  for (auto& [hwnd, native] : natives) left.push_back(hwnd);
  for (HWND hwnd : left) {
    natives.erase(hwnd);
    Unhook(hwnd);
  }
  // What could not be unhooked only passes its messages on from now.
  for (auto& [hwnd, hook] : t_hooks) {
    if (hook.impl == this) hook.impl = nullptr;
  }
  if (menu_window) ::DestroyWindow(menu_window);
  if (link_font) DeleteObject(link_font);
  // Each cached brush is deleted once here; BackgroundBrush never deletes them.
  for (auto& [rgb, brush] : background_brushes) DeleteObject(brush);
}

HBRUSH Win32Backend::Impl::BackgroundBrush(uint32_t rgb) {
  // The map's operator[] makes a null entry on first use, so each colour's brush is created once;
  // 0x336699 gives RGB(0x33, 0x66, 0x99).
  HBRUSH& brush = background_brushes[rgb];
  if (!brush) brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  return brush;
}

Win32Backend::Impl::Native* Win32Backend::Impl::Find(HWND hwnd) {
  auto it = natives.find(hwnd);
  return it == natives.end() ? nullptr : &it->second;
}

CWnd* Win32Backend::Impl::FindWnd(HWND hwnd) {
  Native* native = Find(hwnd);
  return native ? native->wnd : nullptr;
}

CWnd* Win32Backend::Impl::FindWithAncestors(HWND hwnd) {
  for (HWND each = hwnd; each; each = GetParent(each)) {
    if (CWnd* wnd = FindWnd(each)) return wnd;
    // The walk stops at a window without WS_CHILD, since GetParent on a popup returns its owner
    // and would leave the window's own tree.
    if (!(GetWindowLongPtrA(each, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

void Win32Backend::Impl::Attach(HWND hwnd, CWnd& wnd) {
  Native native;
  native.wnd = &wnd;
  native.kind = wnd.Kind();
  // A new entry replaces any earlier one for the same HWND.
  natives[hwnd] = std::move(native);
  wnd.AttachNative(Id(hwnd));
  if (auto hook = t_hooks.find(hwnd); hook != t_hooks.end()) {
    // A window still hooked from before only gets its backend pointer back, so the framework's
    // procedure is never put in front of itself.
    hook->second.impl = this;
  } else if (auto before = reinterpret_cast<WNDPROC>(
                 SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkProc)))) {
    t_hooks[hwnd] = Hook{this, before};
  }
  // Only top-level windows get the marker property.
  if (!wnd.GetParent()) SetPropA(hwnd, kFrameworkProp, reinterpret_cast<HANDLE>(1));
}

LRESULT Win32Backend::Impl::CallOriginal(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto hook = t_hooks.find(hwnd);
  // Without a hook there is no saved procedure, so the default one answers.
  if (hook == t_hooks.end()) return DefWindowProcW(hwnd, message, wparam, lparam);
  return CallWindowProcW(hook->second.original, hwnd, message, wparam, lparam);
}

void Win32Backend::Impl::Unhook(HWND hwnd) {
  auto hook = t_hooks.find(hwnd);
  if (hook == t_hooks.end()) return;
  // Where another procedure was put in front of the framework's since, the framework's stays in the chain
  // and passes everything on until the window is gone.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != &FrameworkProc) {
    hook->second.impl = nullptr;
    return;
  }
  // The framework's procedure is still first, so the saved procedure goes back and the hook is
  // dropped.
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->second.original));
  t_hooks.erase(hook);
}

void Win32Backend::Impl::Forget(HWND hwnd) {
  natives.erase(hwnd);
  for (auto it = timers.begin(); it != timers.end();) {
    // Timers are keyed by window and id; all of this window's entries go, so a later WM_TIMER with
    // the same id is no longer sent to the framework.
    it = it->first == hwnd ? timers.erase(it) : std::next(it);
  }
}

// ---- Impl: creation

void Win32Backend::Impl::Create(CWnd& wnd) {
  // Only a window without a native window is created; one already made (such as a template
  // control) goes straight to its children.
  if (wnd.NativeId() == 0) {
    switch (wnd.Kind()) {
      case WindowKind::kDialog:
      case WindowKind::kPage:
        CreateDialogWindow(wnd);
        break;
      case WindowKind::kSheet:
        CreateSheetWindow(wnd);
        break;
      case WindowKind::kWindow:
        CreatePlainWindow(wnd);
        break;
      default:
        CreateControl(wnd);
        break;
    }
  }
  // When creation failed, the children are not tried.
  if (wnd.NativeId() == 0) return;
  // The loop runs over a copy, so changes to the child list during creation cannot invalidate it.
  for (CWnd* child : std::vector<CWnd*>(wnd.Children())) {
    if (child->NativeId() == 0) Create(*child);
  }
}

HWND Win32Backend::Impl::OwnerOf(CWnd& wnd) {
  Ui* ui = wnd.GetUi();
  if (!ui) return nullptr;
  CWnd* hint = nullptr;
  // Only dialogs carry a parent hint; for other windows SafeOwner picks the innermost modal window
  // or the main window.
  if (auto* dialog = dynamic_cast<CDialog*>(&wnd)) hint = dialog->ParentHint();
  CWnd* owner = ui->SafeOwner(hint);
  // A window never owns itself, and an owner that has no native window yet cannot be used.
  if (!owner || owner == &wnd || owner->NativeId() == 0) return nullptr;
  return HwndOf(*owner->GetTopLevelParent());
}

void Win32Backend::Impl::Place(HWND hwnd, CWnd& wnd, bool center) {
  Rect rect = wnd.GetWindowRect();
  if (wnd.GetParent()) {
    // Child windows take the framework rectangle as it is, in their parent's coordinates, with
    // combo boxes made tall enough for their list.
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.Width(), ComboHeight(wnd.Kind(), rect.Height()),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // A top-level window's rectangle is its client area on the screen. A new one is centred; later the
  // framework's position holds (a hint placed at the cursor), and the framework learns where it ended up.
  RECT frame{0, 0, std::max(rect.Width(), 0), std::max(rect.Height(), 0)};
  // The framework rectangle is the client area, so it is grown to the frame; if this yields {-3,
  // -26, 303, 203} for a 300 x 200 client, the window is 306 x 229 placed at left - 3, top - 26.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int x = rect.left + frame.left;
  int y = rect.top + frame.top;
  if (center) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Centred in the work area; a window bigger than the area is pinned to its left or top edge
    // instead of going negative.
    x = area.left + std::max(0, static_cast<int>(area.right - area.left - width) / 2);
    y = area.top + std::max(0, static_cast<int>(area.bottom - area.top - height) / 2);
  }
  SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The system may have changed the size, so the framework learns the client rectangle the window
  // really has.
  NoteClientRect(hwnd, wnd);
}

void Win32Backend::Impl::NoteClientRect(HWND hwnd, CWnd& wnd) {
  RECT client{};
  // Nothing is reported while the window is minimized or when the client rectangle cannot be read.
  if (::IsIconic(hwnd) || !GetClientRect(hwnd, &client)) return;
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  // Client corners are mapped to screen coordinates, the form the framework keeps for top-level
  // windows.
  MapWindowPoints(hwnd, nullptr, corners, 2);
  wnd.NoteNativeRect(Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
}

// What every native window gets once it is in the table: its place, its font, the state of the control.
void Win32Backend::Impl::Prepare(HWND hwnd, CWnd& wnd) {
  Quiet quiet(*this);
  if (wnd.Kind() == WindowKind::kSpin) {
    SendMessageA(hwnd, UDM_SETRANGE32, 0, kSpinRange);
    // The position starts at 50 of 0..100, so the arrows in both directions always give a delta.
    SendMessageA(hwnd, UDM_SETPOS32, 0, kSpinRange / 2);
  }
  if (wnd.Kind() == WindowKind::kPage)
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Only top-level windows are centred when they are first placed.
  Place(hwnd, wnd, !wnd.GetParent());
  MirrorAll(wnd);
}

void Win32Backend::Impl::CreateDialogWindow(CWnd& wnd) {
  bool page = wnd.Kind() == WindowKind::kPage;
  win32::TemplateDialog dialog;
  dialog.title = win32::Widen(wnd.GetWindowText());
  uint32_t style = wnd.GetStyle();
  if (page) {
    // A page is a child control-parent, keeping its own low-word styles without the modal frame or
    // centring.
    dialog.style = WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS | (style & 0xFFFF & ~(DS_MODALFRAME | DS_CENTER));
    dialog.ex_style = WS_EX_CONTROLPARENT;
  } else {
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (style & 0xFFFF & ~DS_CONTROL) |
                   (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    dialog.ex_style = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
  }
  // Only the size goes into the template; Place sets the position once the window exists.
  dialog.rect = ToDialogUnits(XYWH(0, 0, wnd.GetWindowRect().Width(), wnd.GetWindowRect().Height()));
  // The template's controls: every child the framework built from the template (runtime controls come
  // later, when the dialog exists).
  std::vector<CWnd*> controls;
  for (CWnd* child : wnd.Children()) {
    // Children that already have a native window, or are windows in their own right, are left out;
    // Create makes them afterwards.
    if (child->NativeId() != 0 || win32::IsWindowKind(child->Kind())) continue;
    NativeControl shape = NativeControlOf(*child);
    win32::TemplateItem item;
    item.class_name = shape.class_name;
    if (shape.has_text) item.text = win32::Widen(child->GetWindowText());
    item.style = shape.style;
    item.ex_style = shape.ex_style;
    item.rect = ToDialogUnits(child->GetWindowRect());
    // The template's id field is taken as 16 bits.
    item.id = static_cast<DWORD>(child->GetDlgCtrlID()) & 0xFFFF;
    dialog.items.push_back(std::move(item));
    controls.push_back(child);
  }
  std::vector<uint8_t> bytes = win32::BuildDialogTemplate(dialog);
  // A page sits inside its parent's window; a dialog gets the owner OwnerOf finds.
  HWND parent = page && wnd.GetParent() ? HwndOf(*wnd.GetParent()) : OwnerOf(wnd);
  HWND hwnd = CreateDialogIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), parent,
                                         DialogProc, 0);
  if (!hwnd) return;
  Attach(hwnd, wnd);
  // The dialog manager made the controls in template order, each after the one before.
  HWND child = GetWindow(hwnd, GW_CHILD);
  for (CWnd* control : controls) {
    DWORD id = static_cast<DWORD>(control->GetDlgCtrlID()) & 0xFFFF;
    // The next native sibling is taken when its id matches; GetDlgItem is the fallback when order
    // and ids differ.
    HWND native = (child && static_cast<DWORD>(GetDlgCtrlID(child)) == id) ? child : nullptr;
    if (!native) native = GetDlgItem(hwnd, static_cast<int>(id));
    // A native control already in the table is not attached a second time, as when two controls
    // share an id and both resolve to the first.
    if (native && !Find(native)) Attach(native, *control);
    if (child) child = GetWindow(child, GW_HWNDNEXT);
  }
  // The dialog is prepared before its controls.
  Prepare(hwnd, wnd);
  for (CWnd* control : controls) {
    if (control->NativeId() != 0) Prepare(HwndOf(*control), *control);
  }
}

void Win32Backend::Impl::CreateSheetWindow(CWnd& wnd) {
  win32::TemplateDialog dialog;
  dialog.title = win32::Widen(wnd.GetWindowText());
  // A sheet's template has no controls; its pages are created as its children afterwards.
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN |
                 (wnd.GetStyle() & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  dialog.ex_style = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
  dialog.rect = ToDialogUnits(XYWH(0, 0, wnd.GetWindowRect().Width(), wnd.GetWindowRect().Height()));
  std::vector<uint8_t> bytes = win32::BuildDialogTemplate(dialog);
  HWND hwnd = CreateDialogIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                         OwnerOf(wnd), DialogProc, 0);
  if (!hwnd) return;
  Attach(hwnd, wnd);
  Prepare(hwnd, wnd);
}

void Win32Backend::Impl::CreatePlainWindow(CWnd& wnd) {
  uint32_t style = wnd.GetStyle();
  HWND parent = nullptr;
  DWORD native_style = 0;
  if (wnd.GetParent()) {
    parent = HwndOf(*wnd.GetParent());
    // A child window keeps only the lower 24 style bits and loses any caption.
    native_style = WS_CHILD | WS_CLIPSIBLINGS | (style & 0x00FFFFFF & ~WS_CAPTION);
  } else {
    native_style = style & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD);
    // A top-level window without WS_POPUP gets the full overlapped frame.
    if (!(native_style & WS_POPUP)) native_style |= WS_OVERLAPPEDWINDOW;
    parent = OwnerOf(wnd);
  }
  if (wnd.HasVisibleStyle()) native_style |= WS_VISIBLE;
  if (!wnd.IsWindowEnabled()) native_style |= WS_DISABLED;
  Rect rect = wnd.GetWindowRect();
  HWND hwnd = CreateWindowExA(
      0, kWindowClass, wnd.GetWindowText().c_str(), native_style, rect.left, rect.top, rect.Width(),
      rect.Height(), parent,
      wnd.GetParent() ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(wnd.GetDlgCtrlID())) : nullptr, instance,
      nullptr);
  if (!hwnd) return;
  if (const DrawnPopup* drawing = wnd.Drawing()) {
    const Rect& s = drawing->shape;
    // The region excludes its right and bottom edges, so one pixel is added to cover the whole
    // shape.
    HRGN shape =
        CreateRoundRectRgn(s.left, s.top, s.right + 1, s.bottom + 1, drawing->corner, drawing->corner);
    // When the region fails the window is destroyed before it is attached, so the object keeps
    // NativeId 0.
    if (!shape || !SetWindowRgn(hwnd, shape, FALSE)) {
      if (shape) DeleteObject(shape);
      DestroyWindow(hwnd);
      return;
    }
  }
  Attach(hwnd, wnd);
  Prepare(hwnd, wnd);
}

void Win32Backend::Impl::CreateControl(CWnd& wnd) {
  // A control needs a parent that already has a native window.
  if (!wnd.GetParent() || wnd.GetParent()->NativeId() == 0) return;
  HWND parent = HwndOf(*wnd.GetParent());
  NativeControl shape = NativeControlOf(wnd);
  std::wstring text = shape.has_text ? win32::Widen(wnd.GetWindowText()) : std::wstring();
  Rect rect = wnd.GetWindowRect();
  HWND hwnd = CreateWindowExW(shape.ex_style, shape.class_name, text.c_str(), shape.style, rect.left,
                              rect.top, rect.Width(), ComboHeight(wnd.Kind(), rect.Height()), parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(wnd.GetDlgCtrlID() & 0xFFFF)),
                              instance, nullptr);
  if (!hwnd) return;
  // Controls made by code take the font of the dialog they are in.
  HWND top = GetAncestor(parent, GA_ROOT);
  if (auto font = reinterpret_cast<WPARAM>(reinterpret_cast<HFONT>(SendMessageA(top, WM_GETFONT, 0, 0))))
    SendMessageA(hwnd, WM_SETFONT, font, FALSE);
  Attach(hwnd, wnd);
  Prepare(hwnd, wnd);
}

RECT Win32Backend::Impl::ToDialogUnits(const Rect& rect) {
  if (dialog_base_units.cx <= 0 || dialog_base_units.cy <= 0) {
    // An empty hidden dialog in the templates' font; the fallback is the common 96-dpi measure.
    dialog_base_units = SIZE{6, 13};
    std::vector<uint8_t> bytes = win32::BuildDialogTemplate(win32::TemplateDialog{});
    if (HWND probe = CreateDialogIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                                nullptr, DialogProc, 0)) {
      // Mapping 4 x 8 dialog units gives the base units directly; {0, 0, 6, 13} means base units 6
      // and 13.
      RECT units{0, 0, 4, 8};
      if (MapDialogRect(probe, &units) && units.right > 0 && units.bottom > 0)
        dialog_base_units = SIZE{units.right, units.bottom};
      DestroyWindow(probe);
    }
  }
  const LONG bx = dialog_base_units.cx;
  const LONG by = dialog_base_units.cy;
  // Pixels to dialog units, rounded to nearest; with bx 6, 100 pixels give (400 + 3) / 6 = 67.
  auto x = [bx](int v) { return static_cast<LONG>((v * 4 + bx / 2) / bx); };
  auto y = [by](int v) { return static_cast<LONG>((v * 8 + by / 2) / by); };
  return RECT{x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
}

// ---- Impl: native messages

bool Win32Backend::Impl::Handle(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  Native* native = Find(hwnd);
  // Windows missing from the table are left to their previous procedure.
  if (!native) return false;
  CWnd* wnd = native->wnd;
  WindowKind kind = native->kind;
  if (message == posted_message && posted_message != 0) {
    auto it =
        std::find_if(posted.begin(), posted.end(), [wparam](const Posted& p) { return p.serial == wparam; });
    // A serial missing from the list (its window was destroyed) is swallowed.
    if (it == posted.end()) return true;
    Posted each = *it;
    // The entry is copied and erased before delivery, so the handler can post or destroy freely.
    posted.erase(it);
    if (each.wnd->IsWindow()) each.wnd->SendMessage(each.message, each.wparam, each.lparam);
    return true;
  }
  if (message == held_message && held_message != 0) {
    HeldObjects held = Held();
    const size_t counts[] = {held.windows,    held.timers,   held.posted,
                             held.tray_icons, held.pictures, held.gdi_objects};
    static_assert(std::size(counts) == static_cast<size_t>(HeldCount::kEnd));
    // wparam selects one count in HeldCount order; any other value answers -1.
    result = wparam < std::size(counts) ? static_cast<LRESULT>(counts[wparam]) : -1;
    return true;
  }
  if (message == show_message && show_message != 0) {
    // Another instance asked for this window to be shown.
    wnd->ShowWindow(static_cast<int>(wparam));
    return true;
  }
  switch (message) {
    case WM_COMMAND:
      // A nonzero lparam is the control that sent the command.
      if (lparam != 0) return OnCommand(reinterpret_cast<HWND>(lparam), wparam);
      // Menus and accelerators: no control behind them.
      if (quiet == 0) result = wnd->SendMessage(kWmCommand, wparam, 0);
      return true;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      CWnd* from = header ? FindWnd(header->hwndFrom) : nullptr;
      // Notifications from windows the framework does not know stay native.
      if (!from) return false;
      result = OnNotify(*from, *header);
      return true;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
      CWnd* from = item ? FindWnd(item->hwndItem) : nullptr;
      // Only flat buttons are owner-drawn by the framework; other owner-drawn items stay native.
      if (!from || from->Kind() != WindowKind::kFlatButton) return false;
      DrawFlatButton(*item, *from);
      result = TRUE;
      return true;
    }
    case WM_TIMER:
      // Native controls run timers of their own; only ours go to the framework.
      if (!timers.contains({hwnd, wparam})) return false;
      wnd->SendMessage(kWmTimer, wparam, 0);
      return true;
    case WM_SYSCOMMAND: {
      // System commands are only the framework's for top-level windows.
      if (wnd->GetParent()) return false;
      // The low four bits of a system command are used by the system and are masked off.
      uint32_t command = static_cast<uint32_t>(wparam & 0xFFF0);
      // Every command from 0xF000 up reaches the framework; lower ids, such as items added to the
      // system menu, stay native.
      if (command != SC_CLOSE && command != SC_MINIMIZE && command != SC_RESTORE && command < 0xF000) {
        return false;
      }
      wnd->SendMessage(kWmSysCommand, wparam, lparam);
      return true;
    }
    case WM_MOVE:
      // The user (or the system) moved a top-level window.
      if (!wnd->GetParent()) NoteClientRect(hwnd, *wnd);
      // Returning false lets the native procedure handle the move as well.
      return false;
    case WM_CLOSE:
      if (wnd->GetParent()) return false;
      // A close request is always taken here, so the native window is never closed by the default
      // procedure; the framework decides.
      if (quiet == 0) wnd->SendMessage(kWmClose, 0, 0);
      return true;
    case WM_SETFOCUS:
      if (quiet == 0 && !win32::IsWindowKind(kind)) {
        // The native procedure handles the focus change first, then the framework's focus follows
        // it.
        result = CallOriginal(hwnd, message, wparam, lparam);
        if (Ui* ui = wnd->GetUi()) {
          Ui::DispatchScope scope(*ui);
          ui->SetFocus(wnd);
        }
        return true;
      }
      return false;
    case WM_KILLFOCUS:
      if (quiet == 0 && !win32::IsWindowKind(kind)) {
        result = CallOriginal(hwnd, message, wparam, lparam);
        Ui* ui = wnd->GetUi();
        // wparam is the window that is gaining the focus, or null.
        HWND next = reinterpret_cast<HWND>(wparam);
        // The focus left for a window the framework does not know (another program, a message box).
        if (ui && ui->Focus() == wnd && !(next && FindWithAncestors(next)) && next != hwnd &&
            !IsChild(hwnd, next)) {
          Ui::DispatchScope scope(*ui);
          ui->SetFocus(nullptr);
        }
        return true;
      }
      return false;
    case WM_INITMENUPOPUP:
      // A nonzero high word of lparam means the system menu, which is rebuilt from the framework's
      // model just before it opens.
      if (HIWORD(lparam) && !wnd->GetParent()) SyncSystemMenu(hwnd, *wnd);
      return false;
    case WM_CONTEXTMENU:
      // List views keep their native context-menu handling.
      if (kind == WindowKind::kListView || quiet != 0) return false;
      wnd->SendMessage(kWmContextMenu, wparam, lparam);
      return true;
    case WM_HELP:
      // F1 reached the framework as a key already.
      result = TRUE;
      return true;
    case WM_PAINT:
      // Drawn popups paint their own shape.
      if (kind == WindowKind::kWindow && wnd->Drawing()) {
        PaintPopup(hwnd, *wnd->Drawing());
        return true;
      }
      if (kind != WindowKind::kMeter && kind != WindowKind::kHistoryGraph && kind != WindowKind::kHyperlink)
        return false;
      Paint(hwnd, *native);
      return true;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Typed-in edits keep the system's colours; labels, read-only boxes, buttons and the page take the
      // window's background with their text drawn transparently over it.
      std::optional<uint32_t> background = wnd->ControlBackground();
      if (!background) return false;
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      // Returning the brush paints the background; brushes are cached per colour, not created per
      // message.
      result = reinterpret_cast<LRESULT>(BackgroundBrush(*background));
      return true;
    }
    case WM_ERASEBKGND:
      if (kind == WindowKind::kWindow && wnd->Drawing()) {
        result = TRUE;
        return true;
      }
      if (kind != WindowKind::kMeter && kind != WindowKind::kHistoryGraph && kind != WindowKind::kHyperlink)
        return false;
      result = TRUE;
      return true;
    case WM_SETCURSOR:
      if (kind != WindowKind::kHyperlink) return false;
      // Hyperlinks show the hand cursor.
      SetCursor(LoadCursor(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (kind == WindowKind::kHyperlink) {
        if (message == WM_LBUTTONDOWN) {
          native->user_tracking = true;
          // Capture keeps the button-up coming to the link even when the mouse has left it.
          SetCapture(hwnd);
        } else if (message == WM_LBUTTONUP && native->user_tracking) {
          native->user_tracking = false;
          ReleaseCapture();
          RECT client;
          GetClientRect(hwnd, &client);
          // Coordinates are read as signed shorts, since under capture they can be negative.
          POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
          // A click counts only when the button comes up inside the link, and only while the link
          // can be reached.
          if (PtInRect(&client, at) && quiet == 0 && wnd->IsReachable() && wnd->GetUi()) {
            Ui::DispatchScope scope(*wnd->GetUi());
            static_cast<CHyperLink*>(wnd)->UserClick();
          }
        }
        // Every button message on a hyperlink is taken, so the native window never sees it.
        return true;
      }
      // A click on a window itself (not on a control) is the window's to know about.
      if (win32::IsWindowKind(kind) && quiet == 0) wnd->SendMessage(message, wparam, lparam);
      return false;
    default:
      break;
  }
  // Messages of the program's own (posted, registered, from another instance) on its windows. The dialog
  // manager's own (default button, reposition) stay native.
  if (message >= WM_USER && win32::IsWindowKind(kind) &&
      !(message == DM_GETDEFID || message == DM_SETDEFID || message == DM_REPOSITION)) {
    // The framework's result is returned as the native result.
    result = wnd->SendMessage(message, wparam, static_cast<LParam>(lparam));
    return true;
  }
  return false;
}

bool Win32Backend::Impl::OnCommand(HWND control, WPARAM wparam) {
  CWnd* wnd = FindWnd(control);
  // Commands from controls the framework does not know stay native.
  if (!wnd) return false;
  // While quiet is nonzero the command is swallowed and nothing goes to the framework.
  if (quiet != 0) return true;
  Ui* ui = wnd->GetUi();
  if (!ui) return true;
  Ui::DispatchScope scope(*ui);
  uint16_t code = HIWORD(wparam);
  switch (wnd->Kind()) {
    case WindowKind::kButton:
    case WindowKind::kCheckBox:
    case WindowKind::kRadio:
    case WindowKind::kFlatButton:
      // A click on a control the user cannot reach is ignored.
      if (code == BN_CLICKED && wnd->IsReachable()) static_cast<CButton*>(wnd)->UserClick();
      break;
    case WindowKind::kEdit:
      if (code == EN_CHANGE) {
        std::string text = win32::WindowText(control);
        // Only a real difference is reported, so text the framework itself just set does not come
        // back as a user change.
        if (text != wnd->GetWindowText()) static_cast<CEdit*>(wnd)->UserReplaceText(std::move(text), false);
      } else if (code == EN_MAXTEXT) {
        wnd->NotifyParent(kEnMaxText);
      }
      break;
    case WindowKind::kComboBox:
    case WindowKind::kListBox: {
      auto* list = static_cast<CItemListControl*>(wnd);
      bool combo = wnd->Kind() == WindowKind::kComboBox;
      if ((combo && code == CBN_SELCHANGE) || (!combo && code == LBN_SELCHANGE)) {
        // The native list's selection is read back; -1 means nothing is selected.
        auto selection = static_cast<int>(SendMessageA(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
        list->SetCurSel(selection);
        // The selection change may have destroyed the window, so the parent is only told while it
        // still exists.
        if (wnd->IsWindow()) list->NotifyParent(list->SelChangeCode());
      } else if (!combo && code == LBN_DBLCLK) {
        list->NotifyParent(kLbnDblClk);
      }
      break;
    }
    case WindowKind::kIpAddress:
      if (code == EN_CHANGE) {
        std::string text = IpText(control);
        if (text != wnd->GetWindowText()) static_cast<CIPAddressCtrl*>(wnd)->UserType(text);
      }
      break;
    default:
      break;
  }
  // What the framework made of it is what the control shows (a refused change goes back).
  if (wnd->IsWindow() && FindWnd(control) == wnd) Mirror(*wnd, Change::kState);
  return true;
}

LRESULT Win32Backend::Impl::OnNotify(CWnd& control, NMHDR& header) {
  HWND hwnd = header.hwndFrom;
  // While quiet is nonzero notifications are answered with 0 and not passed on.
  if (quiet != 0) return 0;
  Ui* ui = control.GetUi();
  if (!ui) return 0;
  Ui::DispatchScope scope(*ui);
  LRESULT result = 0;
  switch (control.Kind()) {
    case WindowKind::kListView: {
      auto& list = static_cast<CListCtrl&>(control);
      auto row_of = [&](int item) {
        // A row index of 0 or more is used as it is.
        if (item >= 0) return item;
        // A click beside the first column: ask where it was.
        LVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(hwnd, &hit.pt);
        // The subitem hit test finds the row under the cursor; iItem is -1 when there is none.
        SendMessageA(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        return hit.iItem;
      };
      switch (header.code) {
        case LVN_ITEMCHANGING:
          // The list's selection is the framework's: the native list only asks.
          return TRUE;
        case NM_CLICK:
          list.UserClick(row_of(reinterpret_cast<NMITEMACTIVATE&>(header).iItem));
          break;
        case NM_DBLCLK: {
          // The first click of the two has selected the row already.
          int row = row_of(reinterpret_cast<NMITEMACTIVATE&>(header).iItem);
          // The row is only clicked again when the first click did not leave it selected.
          if (row >= 0 && !list.GetItemState(row, kLvisSelected)) list.UserClick(row);
          if (!list.IsWindow()) break;
          NotifyInfo info;
          info.code = kNmDblClk;
          info.item = row;
          // A double click on a row reports subitem 0, one beside every row reports -1.
          info.sub_item = row >= 0 ? 0 : -1;
          list.NotifyParent(info);
          break;
        }
        case NM_RCLICK:
          list.UserRightClick(row_of(reinterpret_cast<NMITEMACTIVATE&>(header).iItem));
          break;
        case LVN_KEYDOWN:
          list.SendMessage(kWmKeyDown, reinterpret_cast<NMLVKEYDOWN&>(header).wVKey, 0);
          break;
        default:
          break;
      }
      break;
    }
    case WindowKind::kTree: {
      auto& tree = static_cast<CTreeCtrl&>(control);
      // Both forms are accepted; lParam and action sit at the same offsets in the A and W records,
      // so the A record serves for both.
      if (header.code == TVN_SELCHANGEDA || header.code == TVN_SELCHANGEDW) {
        auto& change = reinterpret_cast<NMTREEVIEWA&>(header);
        int item = static_cast<int>(change.itemNew.lParam);
        // The framework is only told when the selection differs from what it already holds.
        if (item != tree.GetSelectedItem()) tree.UserSelect(item);
      } else if (header.code == TVN_ITEMEXPANDEDA || header.code == TVN_ITEMEXPANDEDW) {
        auto& change = reinterpret_cast<NMTREEVIEWA&>(header);
        tree.Expand(static_cast<int>(change.itemNew.lParam),
                    change.action == TVE_EXPAND ? CTreeCtrl::kExpand : CTreeCtrl::kCollapse);
      }
      break;
    }
    case WindowKind::kTab:
      if (header.code == TCN_SELCHANGE) {
        auto index = static_cast<int>(SendMessageA(hwnd, TCM_GETCURSEL, 0, 0));
        static_cast<CTabCtrl&>(control).UserSelect(index);
      }
      break;
    case WindowKind::kSpin:
      if (header.code == UDN_DELTAPOS) {
        int delta = reinterpret_cast<NMUPDOWN&>(header).iDelta;
        if (delta != 0 && control.IsReachable())
          static_cast<CSpinButtonCtrl&>(control).UserSpin(delta > 0 ? 1 : -1);
        result = TRUE;  // the native position stays where it is
      }
      break;
    default:
      break;
  }
  // After the handler, the control shows the framework's state, unless the control is gone or its
  // handle now belongs to another object.
  if (control.IsWindow() && FindWnd(hwnd) == &control) Mirror(control, Change::kState);
  return result;
}

void Win32Backend::Impl::SyncSystemMenu(HWND hwnd, CWnd& wnd) {
  CMenu* model = wnd.GetSystemMenu();
  HMENU menu = ::GetSystemMenu(hwnd, FALSE);
  if (!model || !menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  for (const CMenu::Item& item : model->Items()) {
    if (item.flags & kMfSeparator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // Only the grayed, disabled and checked bits are taken from the model.
    UINT flags = MF_STRING | (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
    AppendMenuA(menu, flags, item.id, item.text.c_str());
  }
}

// Returning true means the message was handled and is not dispatched.
bool Win32Backend::Impl::PreTranslate(MSG& msg) {
  bool key = msg.message == WM_KEYDOWN;
  bool click =
      msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDOWN;
  if (msg.message == WM_MOUSEMOVE) {
    // The program's message filters follow the mouse (the hint windows).
    CWnd* over = FindWithAncestors(msg.hwnd);
    // Mouse moves go only to the message filters, never to the dialog key rules.
    return over && over->GetUi() && user_input::PreTranslate(*over, kWmMouseMove, msg.wParam, msg.lParam);
  }
  if (!key && !click) return false;
  CWnd* target = FindWithAncestors(msg.hwnd);
  if (!target || !target->GetUi()) return false;
  if (key) {
    auto vk = static_cast<uint32_t>(msg.wParam);
    // F1 always goes through the framework's dialog rules.
    bool dialog_key = vk == VK_F1;
    if (vk == VK_RETURN || vk == VK_ESCAPE) {
      CWnd* top = target->GetTopLevelParent();
      // Return and Escape are dialog keys only when the top-level window has a default button id.
      dialog_key = top->DialogDefaultId() != 0;
      // A multiline edit that wants Return keeps the key.
      if (target->Kind() == WindowKind::kEdit && vk == VK_RETURN &&
          (GetWindowLongPtrA(msg.hwnd, GWL_STYLE) & (ES_MULTILINE | ES_WANTRETURN)) ==
              (ES_MULTILINE | ES_WANTRETURN))
        dialog_key = false;
      // An open combo list keeps Return and Escape, so they close the list.
      if (target->Kind() == WindowKind::kComboBox && SendMessageA(HwndOf(*target), CB_GETDROPPEDSTATE, 0, 0))
        dialog_key = false;
    }
    if (dialog_key) {
      // The dialog rules of the framework, with the message filters before them.
      user_input::Key(*target, vk);
      return true;
    }
  }
  return user_input::PreTranslate(*target, msg.message, msg.wParam, msg.lParam);
}

void Win32Backend::Impl::SyncFocus(Ui* ui) {
  CWnd* focus = ui ? ui->Focus() : nullptr;
  // Nothing happens when there is no framework focus or its native window is gone.
  if (!focus || !focus->IsWindow()) return;
  HWND wanted = HwndOf(*focus);
  if (!Find(wanted)) return;
  HWND current = GetFocus();
  // A focus already on the wanted window or on one of its children is left alone.
  if (current == wanted || IsChild(wanted, current)) return;
  // Only inside the active window, and never into a window the user could not reach.
  if (GetActiveWindow() != GetAncestor(wanted, GA_ROOT) || !::IsWindowVisible(wanted) ||
      !::IsWindowEnabled(wanted))
    return;
  Quiet quiet(*this);
  ::SetFocus(wanted);
}

HMENU Win32Backend::Impl::BuildMenu(const CMenu& menu) {
  HMENU native = CreatePopupMenu();
  if (!native) return nullptr;
  int check_width = GetSystemMetrics(SM_CXMENUCHECK);
  int check_height = GetSystemMetrics(SM_CYMENUCHECK);
  COLORREF face = GetSysColor(COLOR_MENU);
  UINT position = 0;
  // position counts every item, separators included, so the bitmaps land on the item just
  // appended.
  for (const CMenu::Item& item : menu.Items()) {
    UINT state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (item.flags & kMfSeparator) {
      AppendMenuA(native, MF_SEPARATOR, 0, nullptr);
    } else if (item.popup) {
      // Submenus are built recursively; destroying the outer menu also destroys them.
      HMENU sub = BuildMenu(*item.popup);
      AppendMenuA(native, MF_POPUP | MF_STRING | state, reinterpret_cast<UINT_PTR>(sub), item.text.c_str());
    } else {
      AppendMenuA(native, MF_STRING | state, item.id, item.text.c_str());
    }
    if (item.bitmap_unchecked != 0 || item.bitmap_checked != 0) {
      // Bitmaps are made at the system's check-mark size on the menu's background colour.
      SetMenuItemBitmaps(native, position, MF_BYPOSITION,
                         pictures.Bitmap(item.bitmap_unchecked, face, check_width, check_height),
                         pictures.Bitmap(item.bitmap_checked, face, check_width, check_height));
    }
    ++position;
  }
  return native;
}

// ---- Win32Backend

Win32Backend::Win32Backend() : impl_(std::make_unique<Impl>()) {}

Win32Backend::~Win32Backend() = default;

CWnd* Win32Backend::FromNative(WindowId id) const {
  return impl_->FindWnd(H(id));
}

void Win32Backend::CreateNative(CWnd& wnd) {
  // Pictures are taken from the resources of the window's own interface.
  if (Ui* ui = wnd.GetUi()) impl_->pictures.Use(ui->Resources());
  impl_->Create(wnd);
}

void Win32Backend::DestroyNative(CWnd& wnd) {
  HWND hwnd = HwndOf(wnd);
  // Posted messages still waiting for this window are dropped; their serials later find no entry
  // and are swallowed.
  std::erase_if(impl_->posted, [&wnd](const Impl::Posted& p) { return p.wnd == &wnd; });
  for (auto& [owner, id] : impl_->tray) {
    (void)id;
    if (owner == &wnd) owner = nullptr;  // the icon stays until removed, with no window behind it
  }
  if (!hwnd || !impl_->Find(hwnd)) return;
  // The owner is read before the window is destroyed, while it is still there to ask.
  HWND owner = wnd.GetParent() ? nullptr : GetWindow(hwnd, GW_OWNER);
  bool was_active = GetActiveWindow() == hwnd;
  // The window leaves the table and the hook before it is destroyed, so its destruction messages
  // never reach the framework.
  impl_->Forget(hwnd);
  impl_->Unhook(hwnd);
  RemovePropA(hwnd, kFrameworkProp);
  {
    Impl::Quiet quiet(*impl_);
    ::DestroyWindow(hwnd);
  }
  // A dialog that goes away hands the activation back to the window that owned it.
  if (was_active && owner && ::IsWindowVisible(owner) && ::IsWindowEnabled(owner)) SetActiveWindow(owner);
}

void Win32Backend::Changed(CWnd& wnd, Change what) {
  impl_->Mirror(wnd, what);
}

bool Win32Backend::SetTimer(CWnd& wnd, uint32_t id, uint32_t elapse_ms) {
  HWND hwnd = HwndOf(wnd);
  // Timers are only set on windows in the table.
  if (!hwnd || !impl_->Find(hwnd)) return false;
  if (::SetTimer(hwnd, id, elapse_ms, nullptr) == 0) return false;
  // The pair is recorded so Handle can tell this timer from a native control's own.
  impl_->timers.insert({hwnd, id});
  return true;
}

bool Win32Backend::KillTimer(CWnd& wnd, uint32_t id) {
  HWND hwnd = HwndOf(wnd);
  // Only a timer this backend recorded is killed.
  if (!hwnd || impl_->timers.erase({hwnd, id}) == 0) return false;
  ::KillTimer(hwnd, id);
  return true;
}

bool Win32Backend::PostMessage(CWnd& wnd, uint32_t message, WParam wparam, LParam lparam) {
  HWND hwnd = HwndOf(wnd);
  if (!hwnd || !impl_->Find(hwnd)) return false;
  // The message itself stays here (its parameters may be the framework's pointers); the native queue
  // carries its number, so it keeps its place among native messages.
  uint64_t serial = impl_->next_serial++;
  impl_->posted.push_back({serial, &wnd, message, wparam, lparam});
  // When posting fails, the entry just added is removed again.
  if (!PostMessageA(hwnd, impl_->posted_message, static_cast<WPARAM>(serial), 0)) {
    impl_->posted.pop_back();
    return false;
  }
  return true;
}

uint32_t Win32Backend::RegisterWindowMessage(std::string_view name) {
  // An empty name gives 0, the same value a failed registration returns.
  if (name.empty()) return 0;
  return RegisterWindowMessageA(std::string(name).c_str());
}

void Win32Backend::RunModalLoop(ModalFrame& frame) {
  while (!frame.ended) {
    // The loop ends when the modal window has lost its native window.
    if (frame.window && !frame.window->IsWindow()) break;
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT.
    if (got == 0) {
      // The thread is asked to end: the outer loops see it as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // A negative result is an error, which ends the loop.
    if (got < 0) break;
    Ui* ui = frame.window ? frame.window->GetUi() : nullptr;
    if (impl_->PreTranslate(msg)) {
      impl_->SyncFocus(ui);
      continue;
    }
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    Impl::Native* top = root ? impl_->Find(root) : nullptr;
    // Only top-level framework windows go through the dialog manager, which handles Tab and arrow
    // navigation; everything else is translated and dispatched.
    if (!top || !win32::IsTopLevelKind(top->kind) || !IsDialogMessageA(root, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // After each dispatched message the native focus is brought back to the framework's focus.
    if (frame.window && frame.window->IsWindow()) impl_->SyncFocus(ui);
  }
}

void Win32Backend::EndModalLoop(ModalFrame& frame) {
  HWND hwnd = frame.window ? HwndOf(*frame.window) : nullptr;
  if (hwnd && impl_->Find(hwnd)) {
    // An empty message wakes the loop's GetMessage so it checks frame.ended again.
    PostMessageA(hwnd, WM_NULL, 0, 0);
  } else {
    // Without a native window the wake-up goes to the UI thread's queue.
    PostThreadMessageA(impl_->ui_thread, WM_NULL, 0, 0);
  }
}
HeldObjects Win32Backend::Held() const {
  return impl_->Held();
}

void Win32Backend::Beep() {
  ::MessageBeep(MB_OK);
}

Rect Win32Backend::ScreenRect() {
  return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int Win32Backend::MessageBox(const MessageBoxRequest& request) {
  // Message boxes shown from another thread have no owner.
  HWND owner = request.owner && IsUiThread() ? HwndOf(*request.owner) : nullptr;
  if (owner && !::IsWindow(owner)) owner = nullptr;
  return MessageBoxA(owner, request.text.c_str(), request.caption.c_str(), request.type);
}

uint32_t Win32Backend::TrackPopupMenu(const CMenu& menu, uint32_t flags, Point at, CWnd* owner) {
  HWND hwnd = owner ? HwndOf(*owner->GetTopLevelParent()) : nullptr;
  if (!hwnd || !impl_->Find(hwnd)) {
    // A hidden popup is made once to own menus of windows the framework does not know; Held counts
    // it.
    if (!impl_->menu_window)
      impl_->menu_window = CreateWindowExA(0, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                           impl_->instance, nullptr);
    hwnd = impl_->menu_window;
  }
  HMENU native = impl_->BuildMenu(menu);
  if (!native) return 0;
  // With TPM_RETURNCMD the chosen id is returned rather than sent as WM_COMMAND; 0 means the menu
  // was dismissed.
  UINT track = TPM_RETURNCMD | TPM_NONOTIFY | ((flags & kTpmRightButton) ? TPM_RIGHTBUTTON : 0);
  auto command = static_cast<uint32_t>(::TrackPopupMenu(native, track, at.x, at.y, 0, hwnd, nullptr));
  DestroyMenu(native);
  // The menu of a window in the background closes properly once its window had a message.
  PostMessageA(hwnd, WM_NULL, 0, 0);
  return command;
}

bool Win32Backend::NotifyIcon(NotifyIconOp op, const NotifyIconData& data) {
  auto& tray = impl_->tray;
  auto it = std::find(tray.begin(), tray.end(), std::make_pair(data.owner, data.id));
  bool present = data.owner && it != tray.end();
  // Adding needs an icon that is absent, and modifying or deleting needs one that is present; kAdd
  // for a known icon returns false.
  if ((op == NotifyIconOp::kAdd) == present) return false;
  if (!data.owner || data.owner->NativeId() == 0) return false;
  NOTIFYICONDATAA record{};
  // The record is given the V2 size rather than sizeof, so the fields past that size are not read.
  record.cbSize = NOTIFYICONDATAA_V2_SIZE;
  record.hWnd = HwndOf(*data.owner);
  record.uID = data.id;
  record.uFlags = data.flags & (NIF_MESSAGE | NIF_ICON | NIF_TIP);
  record.uCallbackMessage = data.callback_message;
  if (data.flags & NIF_ICON) record.hIcon = impl_->pictures.Icon(data.icon, GetSystemMetrics(SM_CXSMICON));
  // The tip is cut to the limit and to the buffer, leaving room for the terminating zero.
  std::string tip = data.tip.substr(0, std::min(NotifyIconData::kMaxTipLength, sizeof(record.szTip) - 1));
  std::memcpy(record.szTip, tip.c_str(), tip.size() + 1);
  DWORD message = op == NotifyIconOp::kAdd ? NIM_ADD : op == NotifyIconOp::kModify ? NIM_MODIFY : NIM_DELETE;
  if (!Shell_NotifyIconA(message, &record)) return false;
  if (op == NotifyIconOp::kAdd) tray.emplace_back(data.owner, data.id);
  // it is still valid here: nothing was added to the list since the search.
  if (op == NotifyIconOp::kDelete) tray.erase(it);
  return true;
}

Point Win32Backend::CursorPos() {
  POINT at{};
  GetCursorPos(&at);
  return {at.x, at.y};
}

void Win32Backend::DrawZoomFrame(const Rect& rect) {
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  constexpr int kEdge = 2;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The four edges are inverted, so drawing the same rectangle again restores the screen.
  PatBlt(screen, rect.left, rect.top, width, kEdge, DSTINVERT);
  PatBlt(screen, rect.left, rect.bottom - kEdge, width, kEdge, DSTINVERT);
  PatBlt(screen, rect.left, rect.top + kEdge, kEdge, height - 2 * kEdge, DSTINVERT);
  PatBlt(screen, rect.right - kEdge, rect.top + kEdge, kEdge, height - 2 * kEdge, DSTINVERT);
  ReleaseDC(nullptr, screen);
}

WindowId Win32Backend::FindWindow(std::string_view caption) {
  return Id(FindWindowA(nullptr, std::string(caption).c_str()));
}

bool Win32Backend::SetForegroundWindow(WindowId window) {
  // A zero id is refused without calling the system.
  return window != 0 && ::SetForegroundWindow(H(window));
}

bool Win32Backend::ShowWindow(WindowId window, int command) {
  HWND hwnd = H(window);
  // A window of this program is shown through its framework object.
  if (CWnd* wnd = impl_->FindWnd(hwnd)) return wnd->ShowWindow(command);
  if (!::IsWindow(hwnd)) return false;
  // A window of another instance: it shows itself, so that its framework knows.
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  // A window of another process that carries the framework property is asked to show itself; any
  // other window is shown directly.
  if (process != GetCurrentProcessId() && GetPropA(hwnd, kFrameworkProp)) {
    return PostMessageA(hwnd, impl_->show_message, static_cast<WPARAM>(command), 0) != 0;
  }
  return ::ShowWindow(hwnd, command) != 0;
}

bool Win32Backend::IsUiThread() const {
  return GetCurrentThreadId() == impl_->ui_thread;
}

}  // namespace wlan
