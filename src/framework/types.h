// Values shared by the framework, its backends and the pages. Numbers are those of Win32, so the Win32
// backend passes them through unchanged; names differ from the Win32 macros so that both can be in scope.
#pragma once

#include <cstdint>

namespace wlan {

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;
// A backend's name for a native window (an HWND on Win32); 0 is none.
using WindowId = uintptr_t;

// Both coordinates default to 0; equality compares x, then y.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // Width and Height are plain differences, so {7, 7, 157, 107} is 150 by 100 and an inverted
  // rectangle gives negative sizes.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// Templates and resource scripts give rectangles as origin and size.
constexpr Rect XYWH(int x, int y, int width, int height) {
  // Example: XYWH(7, 7, 150, 100) gives {7, 7, 157, 107}; the sizes are not checked for sign.
  return {x, y, x + width, y + height};
}

// Low word in bits 0-15, high word in bits 16-31: MakeWParam(1001, kEnChange) gives 0x030003E9.
constexpr WParam MakeWParam(uint16_t low, uint16_t high) {
  return static_cast<WParam>(low) | (static_cast<WParam>(high) << 16);
}
constexpr LParam MakeLParam(uint16_t low, uint16_t high) {
  // The words are joined as uint32_t first, so a high word of 0x8000 or more is not sign-extended
  // where intptr_t is 64 bits.
  return static_cast<LParam>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
constexpr uint16_t LowWord(uintptr_t value) {
  // Keeps bits 0-15 only: LowWord(0x030003E9) is 0x03E9, that is 1001.
  return static_cast<uint16_t>(value & 0xFFFF);
}
constexpr uint16_t HighWord(uintptr_t value) {
  // Keeps bits 16-31 only, dropping anything above: HighWord(0x030003E9) is 0x0300, the kEnChange
  // code.
  return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}

// Window messages.
inline constexpr uint32_t kWmNull = 0x0000;
inline constexpr uint32_t kWmDestroy = 0x0002;
inline constexpr uint32_t kWmSize = 0x0005;
inline constexpr uint32_t kWmSetFocus = 0x0007;
inline constexpr uint32_t kWmKillFocus = 0x0008;
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmShowWindow = 0x0018;
// Sender and code travel in the structure that lParam points to, unlike WM_COMMAND, which packs
// them into wParam.
inline constexpr uint32_t kWmNotify = 0x004E;
inline constexpr uint32_t kWmHelp = 0x0053;
inline constexpr uint32_t kWmContextMenu = 0x007B;
inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmKeyUp = 0x0101;
inline constexpr uint32_t kWmSysKeyDown = 0x0104;
inline constexpr uint32_t kWmNcLButtonDown = 0x00A1;

inline constexpr uint32_t kWmInitDialog = 0x0110;
// The low word of wParam is the control or command id and the high word the notification code.
inline constexpr uint32_t kWmCommand = 0x0111;
inline constexpr uint32_t kWmSysCommand = 0x0112;
inline constexpr uint32_t kWmTimer = 0x0113;
inline constexpr uint32_t kWmVScroll = 0x0115;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmLButtonUp = 0x0202;
inline constexpr uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint32_t kWmRButtonUp = 0x0205;
// Messages from kWmUser up to below kWmApp are for a window class's private use; kWmApp starts the
// application's own range.
inline constexpr uint32_t kWmUser = 0x0400;
inline constexpr uint32_t kWmApp = 0x8000;
// RegisterWindowMessage hands out numbers from this range.
inline constexpr uint32_t kFirstRegisteredMessage = 0xC000;
// Inclusive bounds: m is a registered message when kFirstRegisteredMessage <= m <=
// kLastRegisteredMessage.
inline constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

// WM_SIZE kinds and WM_SYSCOMMAND commands.
inline constexpr uint32_t kSizeRestored = 0;
inline constexpr uint32_t kSizeMinimized = 1;
// The low four bits of a WM_SYSCOMMAND wParam are reserved for the system, so a check masks with
// 0xFFF0 before comparing.
inline constexpr uint32_t kScMinimize = 0xF020;
inline constexpr uint32_t kScClose = 0xF060;
inline constexpr uint32_t kScRestore = 0xF120;

// ShowWindow commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMinimized = 2;
inline constexpr int kSwShowNoActivate = 4;
// Unlike kSwShow, kSwShowNormal also restores a minimized or maximized window.
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwShowMinNoActive = 7;
inline constexpr int kSwShowNa = 8;
inline constexpr int kSwRestore = 9;

// Dialog results and standard command ids.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kIdHelp = 9;

// Message box types.
inline constexpr uint32_t kMbOk = 0x00;
inline constexpr uint32_t kMbOkCancel = 0x01;
inline constexpr uint32_t kMbAbortRetryIgnore = 0x02;
inline constexpr uint32_t kMbYesNoCancel = 0x03;
inline constexpr uint32_t kMbYesNo = 0x04;
inline constexpr uint32_t kMbRetryCancel = 0x05;
// The button set is a number in the low four bits: for 0x34, (type & kMbTypeMask) is kMbYesNo.
inline constexpr uint32_t kMbTypeMask = 0x0F;
inline constexpr uint32_t kMbIconError = 0x10;
inline constexpr uint32_t kMbIconQuestion = 0x20;
inline constexpr uint32_t kMbIconWarning = 0x30;
inline constexpr uint32_t kMbIconInformation = 0x40;
// Icons are a number in bits 4-7: 0x34 & kMbIconMask is 0x30, kMbIconWarning.
inline constexpr uint32_t kMbIconMask = 0xF0;
// With neither flag, the first button is the default.
inline constexpr uint32_t kMbDefButton2 = 0x100;
inline constexpr uint32_t kMbDefButton3 = 0x200;

// Window styles common to all windows.
inline constexpr uint32_t kWsTabStop = 0x00010000;
// kWsGroup equals kWsMinimizeBox and kWsTabStop equals kWsMaximizeBox; the meaning depends on
// whether the style belongs to a control or to a top-level window.
inline constexpr uint32_t kWsGroup = 0x00020000;
inline constexpr uint32_t kWsMinimizeBox = 0x00020000;
inline constexpr uint32_t kWsMaximizeBox = 0x00010000;
inline constexpr uint32_t kWsSysMenu = 0x00080000;
inline constexpr uint32_t kWsBorder = 0x00800000;
inline constexpr uint32_t kWsDisabled = 0x08000000;
inline constexpr uint32_t kWsVisible = 0x10000000;
inline constexpr uint32_t kWsChild = 0x40000000;
// kWsChild and kWsPopup choose the window's kind; kWsVisible and kWsDisabled are state bits that
// combine with either.
inline constexpr uint32_t kWsPopup = 0x80000000;

// Edit styles.
inline constexpr uint32_t kEsMultiline = 0x0004;
inline constexpr uint32_t kEsUppercase = 0x0008;
inline constexpr uint32_t kEsPassword = 0x0020;
inline constexpr uint32_t kEsAutoHScroll = 0x0080;
inline constexpr uint32_t kEsReadOnly = 0x0800;
// The edit then accepts only digits.
inline constexpr uint32_t kEsNumber = 0x2000;

// Button styles (the low four bits are the button type).
inline constexpr uint32_t kBsPushButton = 0x0000;
inline constexpr uint32_t kBsDefPushButton = 0x0001;
inline constexpr uint32_t kBsCheckBox = 0x0002;
inline constexpr uint32_t kBsAutoCheckBox = 0x0003;
inline constexpr uint32_t kBsRadioButton = 0x0004;
inline constexpr uint32_t kBs3State = 0x0005;
inline constexpr uint32_t kBsAuto3State = 0x0006;
inline constexpr uint32_t kBsGroupBox = 0x0007;
inline constexpr uint32_t kBsAutoRadioButton = 0x0009;
// The low nibble is a type number, not flags: test with (style & kBsTypeMask) == kBsAutoCheckBox,
// because 3 shares bits with kBsDefPushButton and kBsCheckBox.
inline constexpr uint32_t kBsTypeMask = 0x000F;
// kBsBitmap and kBsNotify are flags above the type nibble and combine with any type.
inline constexpr uint32_t kBsBitmap = 0x0080;
inline constexpr uint32_t kBsNotify = 0x4000;

// Static styles that make a picture label.
inline constexpr uint32_t kSsIcon = 0x0003;
inline constexpr uint32_t kSsBitmap = 0x000E;
// The static type is a 5-bit number and kSsBitmap 0x0E shares bits with kSsIcon 0x03, so compare
// the masked value rather than testing a bit.
inline constexpr uint32_t kSsTypeMask = 0x001F;

// List view styles and states.
inline constexpr uint32_t kLvsReport = 0x0001;
inline constexpr uint32_t kLvsList = 0x0003;
// kLvsList equals the mask itself, so a bare bit test for it would also match kLvsReport; compare
// the masked value.
inline constexpr uint32_t kLvsTypeMask = 0x0003;
inline constexpr uint32_t kLvsSingleSel = 0x0004;
inline constexpr uint32_t kLvsShowSelAlways = 0x0008;
inline constexpr uint32_t kLvisFocused = 0x0001;
inline constexpr uint32_t kLvisSelected = 0x0002;
// Zero means no filter: the search visits items in any state.
inline constexpr uint32_t kLvniAll = 0x0000;
inline constexpr uint32_t kLvniFocused = 0x0001;
inline constexpr uint32_t kLvniSelected = 0x0002;
inline constexpr uint32_t kLvifText = 0x0001;
inline constexpr uint32_t kLvifImage = 0x0002;
inline constexpr uint32_t kLvifState = 0x0008;
// Extended styles are a separate value from the kLvs styles, so kLvsExGridLines and kLvsReport
// both being 1 do not clash.
inline constexpr uint32_t kLvsExFullRowSelect = 0x0020;
inline constexpr uint32_t kLvsExGridLines = 0x0001;
inline constexpr int kLvsilNormal = 0;
// Chooses which of the list view's image lists a call refers to.
inline constexpr int kLvsilSmall = 1;

// Combo box and list box styles.
inline constexpr uint32_t kCbsDropDownList = 0x0003;
// kCbsSort and kLbsSort have the same meaning in combo and list boxes but use different bits.
inline constexpr uint32_t kCbsSort = 0x0100;
inline constexpr uint32_t kLbsSort = 0x0002;

// Up-down styles.
inline constexpr uint32_t kUdsWrap = 0x0001;
// The up-down writes its position into its buddy window as text; kUdsNoThousands drops the
// digit-group separators from that text.
inline constexpr uint32_t kUdsSetBuddyInt = 0x0002;
inline constexpr uint32_t kUdsAutoBuddy = 0x0010;
inline constexpr uint32_t kUdsNoThousands = 0x0080;

// Tree view item states and selection causes.
inline constexpr uint32_t kTvcUnknown = 0;
// Selection causes reported in tree notifications; 0 is an unknown cause.
inline constexpr uint32_t kTvcByMouse = 1;

// Menu item flags.
inline constexpr uint32_t kMfString = 0x0000;
// The zero-valued flags name defaults: without kMfByPosition, items are found by command id, and
// without kMfGrayed or kMfChecked they are enabled and unchecked.
inline constexpr uint32_t kMfByCommand = 0x0000;
inline constexpr uint32_t kMfEnabled = 0x0000;
inline constexpr uint32_t kMfUnchecked = 0x0000;
inline constexpr uint32_t kMfGrayed = 0x0001;
inline constexpr uint32_t kMfDisabled = 0x0002;
inline constexpr uint32_t kMfBitmap = 0x0004;
inline constexpr uint32_t kMfChecked = 0x0008;
inline constexpr uint32_t kMfPopup = 0x0010;
inline constexpr uint32_t kMfSeparator = 0x0800;
inline constexpr uint32_t kMfByPosition = 0x0400;
inline constexpr uint32_t kTpmLeftAlign = 0x0000;
inline constexpr uint32_t kTpmRightButton = 0x0002;
inline constexpr uint32_t kTpmNoNotify = 0x0080;
// The chosen command is returned as the popup call's result instead of being sent as WM_COMMAND; 0
// means nothing was chosen.
inline constexpr uint32_t kTpmReturnCmd = 0x0100;

// Notification codes sent in WM_COMMAND (high word of wParam).
inline constexpr uint16_t kBnClicked = 0;
inline constexpr uint16_t kBnSetFocus = 6;
inline constexpr uint16_t kBnKillFocus = 7;
inline constexpr uint16_t kEnSetFocus = 0x0100;
inline constexpr uint16_t kEnKillFocus = 0x0200;
inline constexpr uint16_t kEnChange = 0x0300;
inline constexpr uint16_t kEnUpdate = 0x0400;
inline constexpr uint16_t kEnMaxText = 0x0501;
inline constexpr uint16_t kCbnSelChange = 1;
inline constexpr uint16_t kCbnSetFocus = 3;
inline constexpr uint16_t kCbnKillFocus = 4;
// Codes repeat across control kinds (kCbnSelChange and kLbnSelChange are both 1), so a handler
// must know the sender's kind before reading the code.
inline constexpr uint16_t kLbnSelChange = 1;
inline constexpr uint16_t kLbnDblClk = 2;
inline constexpr uint16_t kLbnSetFocus = 4;
inline constexpr uint16_t kLbnKillFocus = 5;

// Notification codes sent in WM_NOTIFY.
inline constexpr uint32_t kNmClick = static_cast<uint32_t>(-2);
// WM_NOTIFY codes are small negative numbers stored as their two's-complement value, so kNmClick
// is 0xFFFFFFFE.
inline constexpr uint32_t kNmDblClk = static_cast<uint32_t>(-3);
inline constexpr uint32_t kNmRClick = static_cast<uint32_t>(-5);
inline constexpr uint32_t kNmSetFocus = static_cast<uint32_t>(-7);
inline constexpr uint32_t kNmKillFocus = static_cast<uint32_t>(-8);
inline constexpr uint32_t kLvnItemChanging = static_cast<uint32_t>(-100);
inline constexpr uint32_t kLvnItemChanged = static_cast<uint32_t>(-101);
inline constexpr uint32_t kLvnInsertItem = static_cast<uint32_t>(-102);
inline constexpr uint32_t kLvnDeleteItem = static_cast<uint32_t>(-103);
inline constexpr uint32_t kLvnDeleteAllItems = static_cast<uint32_t>(-104);
inline constexpr uint32_t kLvnKeyDown = static_cast<uint32_t>(-155);
inline constexpr uint32_t kTvnSelChanging = static_cast<uint32_t>(-401);
// CTreePropSheet answers kTvnSelChanging with a nonzero result to keep the old selection, and acts
// on kTvnSelChanged.
inline constexpr uint32_t kTvnSelChanged = static_cast<uint32_t>(-402);
inline constexpr uint32_t kTcnSelChange = static_cast<uint32_t>(-551);
inline constexpr uint32_t kTcnSelChanging = static_cast<uint32_t>(-552);
inline constexpr uint32_t kUdnDeltaPos = static_cast<uint32_t>(-722);
inline constexpr uint32_t kIpnFieldChanged = static_cast<uint32_t>(-860);

// Scroll codes in WM_VSCROLL from an up-down control.
inline constexpr uint16_t kSbThumbPosition = 4;
// kSbEndScroll ends a drag or a run of key repeats; kSbThumbPosition carries the final position.
inline constexpr uint16_t kSbEndScroll = 8;

// Virtual keys.
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkDown = 0x28;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVkF1 = 0x70;

// Results of the list, combo and list-box operations.
inline constexpr int kErr = -1;

// Notification-area icon messages and flags.
inline constexpr uint32_t kNifMessage = 0x01;
inline constexpr uint32_t kNifIcon = 0x02;
// Flags naming which notification-area icon fields a call sets; they combine with |.
inline constexpr uint32_t kNifTip = 0x04;

// Property sheet and page flags, sheet buttons and ids of the sheet's own controls.
inline constexpr uint32_t kPshNoApplyNow = 0x00000080;
// kPsh flags apply to the whole sheet and kPsp flags to a single page.
inline constexpr uint32_t kPshHasHelp = 0x00000200;
inline constexpr uint32_t kPshModeless = 0x00000400;
inline constexpr uint32_t kPshNoContextHelp = 0x02000000;
inline constexpr uint32_t kPspUseTitle = 0x00000008;
inline constexpr uint32_t kPspHasHelp = 0x00000020;
inline constexpr int kPsbtnOk = 1;
inline constexpr int kPsbtnCancel = 2;
inline constexpr int kPsbtnApplyNow = 3;
// Sheet button indices, not control ids; kIdApplyNow and kIdTabControl are the control ids of the
// Apply button and the tab strip.
inline constexpr int kPsbtnHelp = 8;
inline constexpr int kIdApplyNow = 0x3021;
inline constexpr int kIdTabControl = 0x3020;
// Ours: the tree kit's controls.
inline constexpr int kIdPageTree = 0x7EF0;
// With kIdPageTree, these are the ids CTreePropSheet gives its tree, caption label and empty-page
// label, so controls on pages should not reuse them.
inline constexpr int kIdPageCaption = 0x7EF1;
inline constexpr int kIdEmptyPageText = 0x7EF2;

}  // namespace wlan
