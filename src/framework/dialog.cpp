/*
 * Implements dialogs and dialog data exchange. A DataExchange pass moves values in one direction,
 * reading controls into members when saving and writing members into controls otherwise. The pass
 * stops after the first failure, which shows a prompt and focuses the offending control. CDialog
 * builds its window from a DialogTemplate, given directly or looked up by id through the Ui, and
 * keeps bindings as closures run in order by DoDataExchange. WM_INITDIALOG loads the data, OK
 * saves it, and DoModal disables the owner, runs the backend loop until EndDialog, then restores
 * the owner and destroys the window.
 */
#include "framework/dialog.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "framework/controls.h"
#include "framework/ui.h"

namespace wlan {
namespace {

// What the data exchange reads of an edit: its text as a 64-character buffer holds it.
constexpr size_t kNumberBuffer = 63;
// The data exchange compares at most this much of the old text before setting a new one.
constexpr size_t kCompareBuffer = 255;

// The output is cut at 127 characters. `b` is ignored by formats that take a single number.
std::string Format(const char* format, int a, int b = 0) {
  char text[128];
  std::snprintf(text, sizeof(text), format, a, b);
  return text;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The framework's reading of a number: blanks, then what strtol reads (saturating at 32 bits), then only
// blanks. A zero that does not start with '0' is a failure, so "-0", "+0" and "" fail.
std::optional<int64_t> ScanNumber(std::string_view text, bool is_unsigned) {
  // Leading space and tab set `first`. The sign scan then skips any isspace character, but only
  // blanks may trail. Examples: " 42 " gives 42, "12abc" fails, and "99999999999" saturates to
  // INT_MAX.
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  char first = i < text.size() ? text[i] : '\0';
  if (is_unsigned && first == '-') return std::nullopt;
  size_t j = i;
  while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
  bool negative = false;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
    negative = text[j] == '-';
    ++j;
  }
  size_t digits_start = j;
  int64_t value = 0;
  // The negative cap is one larger, so "-2147483648" reaches INT_MIN.
  const int64_t cap = is_unsigned ? int64_t{UINT_MAX} : int64_t{INT_MAX} + (negative ? 1 : 0);
  while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
    value = std::min<int64_t>(value * 10 + (text[j] - '0'), cap);
    ++j;
  }
  size_t end = j == digits_start ? i : j;  // no digits: nothing was read
  if (j == digits_start) value = 0;
  if (negative) value = is_unsigned ? static_cast<int64_t>(static_cast<uint32_t>(-value)) : -value;
  // "0" and " 007" pass because their first non-blank is '0'.
  if (value == 0 && first != '0') return std::nullopt;
  while (end < text.size() && IsBlank(text[end])) ++end;
  if (end != text.size()) return std::nullopt;
  return value;
}

}  // namespace

// ---- DataExchange

CWnd* DataExchange::Control(int id) {
  // Once a binding has failed, every later binding finds no control and does nothing.
  if (failed_) return nullptr;
  return dialog_.GetDlgItem(id);
}

// Only the first 255 characters of the old text are compared. A new text longer than 255
// characters can never equal that prefix, so it is always set.
void DataExchange::SetTextIfDifferent(CWnd& control, const std::string& text) {
  std::string old = control.GetWindowText();
  if (old.size() > kCompareBuffer) old.resize(kCompareBuffer);
  if (text.size() > kCompareBuffer + 1 || old != text) control.SetWindowText(text);
}

void DataExchange::Fail(CWnd* control, const std::string& prompt, uint32_t type) {
  // The prompt is shown without an owner window. Focus moves only if the control still exists.
  if (Ui* ui = dialog_.GetUi()) ui->MessageBox(nullptr, prompt, std::nullopt, type);
  if (control && control->IsWindow()) control->SetFocus();
  failed_ = true;
}

// When saving, text longer than max_chars fails and leaves value untouched. When loading, an edit
// control also gets its length limit. A negative max_chars means no limit.
void DataExchange::Text(int id, std::string& value, int max_chars) {
  CWnd* control = Control(id);
  if (!control) return;
  if (save_) {
    std::string text = control->GetWindowText();
    if (max_chars >= 0 && text.size() > static_cast<size_t>(max_chars)) {
      Fail(control, Format(kPromptStringSize, max_chars), kMbOk | kMbIconWarning);
      return;
    }
    value = std::move(text);
  } else {
    SetTextIfDifferent(*control, value);
    if (max_chars >= 0) {
      if (auto* edit = dynamic_cast<CEdit*>(control)) edit->LimitText(max_chars);
    }
  }
}

void DataExchange::Int(int id, int& value, std::optional<std::pair<int, int>> range) {
  CWnd* control = Control(id);
  if (!control) return;
  if (!save_) {
    SetTextIfDifferent(*control, std::to_string(value));
    return;
  }
  std::string text = control->GetWindowText();
  // Only the first 63 characters are scanned. ScanNumber's saturation keeps the result within int
  // range.
  if (text.size() > kNumberBuffer) text.resize(kNumberBuffer);
  std::optional<int64_t> number = ScanNumber(text, false);
  if (!number) {
    Fail(control, kPromptParseInt, kMbOk);
    return;
  }
  // The range is inclusive. For example, with range {1, 10}, "11" fails with the range prompt and
  // value keeps its old content.
  if (range && (*number < range->first || *number > range->second)) {
    Fail(control, Format(kPromptIntRange, range->first, range->second), kMbOk | kMbIconWarning);
    return;
  }
  value = static_cast<int>(*number);
}

void DataExchange::UInt(int id, unsigned& value) {
  CWnd* control = Control(id);
  if (!control) return;
  if (!save_) {
    SetTextIfDifferent(*control, std::to_string(value));
    return;
  }
  std::string text = control->GetWindowText();
  if (text.size() > kNumberBuffer) text.resize(kNumberBuffer);
  // There is no range check. Values saturate at UINT_MAX.
  std::optional<int64_t> number = ScanNumber(text, true);
  if (!number) {
    Fail(control, kPromptParseUInt, kMbOk);
    return;
  }
  value = static_cast<unsigned>(*number);
}

void DataExchange::Check(int id, int& value) {
  auto* button = dynamic_cast<CButton*>(Control(id));
  if (!button) return;
  if (save_) {
    value = button->GetCheck();
  } else {
    // A value outside 0..2 loads as 0.
    button->SetCheck(value >= 0 && value <= 2 ? value : 0);
  }
}

void DataExchange::Radio(int first_id, int& value) {
  auto* first = dynamic_cast<CButton*>(Control(first_id));
  if (!first) return;
  std::vector<CButton*> group = first->RadioGroup();
  if (save_) {
    // When saving, the result is the index of the last checked button in the group, or -1 if none
    // is checked. When loading, only the button at `value` is checked, so -1 clears them all.
    value = -1;
    for (size_t i = 0; i < group.size(); ++i) {
      if (group[i]->GetCheck() != 0) value = static_cast<int>(i);
    }
  } else {
    for (size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(static_cast<int>(i) == value ? 1 : 0);
  }
}

// Works on any CItemListControl, which is why ListIndex simply forwards here.
void DataExchange::ComboIndex(int id, int& value) {
  auto* list = dynamic_cast<CItemListControl*>(Control(id));
  if (!list) return;
  if (save_) {
    value = list->GetCurSel();
  } else {
    list->SetCurSel(value);
  }
}

void DataExchange::ListIndex(int id, int& value) {
  ComboIndex(id, value);
}

// ---- CDialog

CDialog::CDialog(int template_id, CWnd* parent) : template_id_requested_(template_id), parent_hint_(parent) {
  SetKind(WindowKind::kDialog);
  if (parent) ui_ = parent->GetUi();
}

CDialog::CDialog(Ui& ui, int template_id, CWnd* parent) : CDialog(template_id, parent) {
  ui_ = &ui;
}

CDialog::CDialog(const DialogTemplate& dialog_template, CWnd* parent) : CDialog(dialog_template.id, parent) {
  template_ = &dialog_template;
}

CDialog::CDialog(Ui& ui, const DialogTemplate& dialog_template, CWnd* parent)
    : CDialog(dialog_template, parent) {
  ui_ = &ui;
}

const DialogTemplate* CDialog::ResolveTemplate() const {
  // A template passed in directly takes precedence over lookup by id.
  if (template_) return template_;
  return ui_ ? ui_->FindDialog(template_id_requested_) : nullptr;
}

// Refuses to run if the window already exists. The Ui is taken from what is already set, then the
// parent, then the hint. Controls are built before the dialog window, and the visible style is
// stripped so showing waits until after WM_INITDIALOG.
bool CDialog::MakeWindow(WindowKind kind, CWnd* parent, const Rect* place) {
  if (IsWindow()) return false;
  if (parent && !ui_) ui_ = parent->GetUi();
  if (!ui_ && parent_hint_) ui_ = parent_hint_->GetUi();
  const DialogTemplate* dialog = ResolveTemplate();
  if (!ui_ || !dialog) return false;
  BuildControls(dialog->items);
  MarkTemplate(dialog->id);
  Rect rect = place ? *place : DialogUnitsToPixels(dialog->rect);
  if (!CreateWindowCore(kind, dialog->caption, dialog->style & ~kWsVisible, rect, parent, 0)) {
    // On failure the built children are detached and the owned controls released, so a later
    // attempt starts from an empty dialog.
    for (CWnd* child : children_) child->parent_ = nullptr;
    children_.clear();
    owned_.clear();
    return false;
  }
  return true;
}

bool CDialog::SendInitDialog() {
  return SendMessage(kWmInitDialog) != 0;
}

// Disables the owner only if it was enabled and is not the dialog itself. Restore therefore never
// enables an owner that was already disabled.
ModalOwner::ModalOwner(Ui& ui, CWnd* parent_hint, const CWnd& window) {
  CWnd* owner = ui.SafeOwner(parent_hint);
  if (!owner || owner == &window || !owner->IsWindowEnabled()) return;
  owner->EnableWindow(false);
  owner_ = owner;
}

void ModalOwner::Restore() {
  if (owner_ && owner_->IsWindow()) owner_->EnableWindow(true);
  owner_ = nullptr;
}

int RunModal(CWnd& wnd, ModalFrame& frame, bool show) {
  Ui& ui = *wnd.GetUi();
  // If EndDialog already ran during initialisation, the window is neither shown nor looped, and
  // the stored result is returned.
  if (!frame.ended && show && !wnd.HasVisibleStyle()) wnd.ShowWindow(kSwShowNormal);
  if (!frame.ended) ui.Backend().RunModalLoop(frame);
  return frame.result;
}

int CDialog::DoModal() {
  if (!ui_ && parent_hint_) ui_ = parent_hint_->GetUi();
  // Returns -1 without a Ui, when already a window, or when no template resolves.
  if (!ui_ || IsWindow() || !ResolveTemplate()) return -1;
  Ui& ui = *ui_;
  ModalOwner owner(ui, parent_hint_, *this);
  if (!MakeWindow(WindowKind::kDialog, nullptr)) return -1;
  ModalFrame frame;
  frame.window = this;
  // The frame is registered before WM_INITDIALOG so that EndDialog called from OnInitDialog ends
  // this modal run.
  modal_ = &frame;
  ui.PushModal(this);
  SendInitDialog();
  const DialogTemplate* dialog = ResolveTemplate();
  RunModal(*this, frame, dialog && !dialog->hidden);
  // The owner is re-enabled before this dialog is hidden and destroyed.
  owner.Restore();
  if (IsWindow()) ShowWindow(kSwHide);
  ui.PopModal(this);
  modal_ = nullptr;
  DestroyWindow();
  return frame.result;
}

bool CDialog::Create(CWnd* parent) {
  if (parent) parent_hint_ = parent;
  if (!MakeWindow(WindowKind::kDialog, nullptr)) return false;
  SendInitDialog();
  const DialogTemplate* dialog = ResolveTemplate();
  // Returns whether the window still exists, since initialisation handlers may have destroyed it.
  if (IsWindow() && dialog && !dialog->hidden && !HasVisibleStyle()) ShowWindow(kSwShowNormal);
  return IsWindow();
}

void CDialog::EndDialog(int result) {
  // Each call stores its result, so the last one wins, but the backend loop is ended only once. A
  // modeless dialog is only hidden.
  if (modal_) {
    modal_->result = result;
    if (!modal_->ended) {
      modal_->ended = true;
      if (ui_) ui_->Backend().EndModalLoop(*modal_);
    }
    return;
  }
  if (IsWindow()) ShowWindow(kSwHide);
}

// Returns false if there is no window or any binding failed.
bool CDialog::UpdateData(bool save) {
  if (!IsWindow()) return false;
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.Failed();
}

void CDialog::DoDataExchange(DataExchange& dx) {
  for (const auto& binding : bindings_) {
    if (dx.Failed()) break;
    binding(dx);
  }
}

// Members are captured by reference and must stay alive for as long as UpdateData can run.
void CDialog::BindText(int id, std::string& member, int max_chars) {
  bindings_.push_back([id, &member, max_chars](DataExchange& dx) { dx.Text(id, member, max_chars); });
}

void CDialog::BindInt(int id, int& member) {
  bindings_.push_back([id, &member](DataExchange& dx) { dx.Int(id, member); });
}

void CDialog::BindInt(int id, int& member, int min, int max) {
  bindings_.push_back([id, &member, min, max](DataExchange& dx) { dx.Int(id, member, std::pair{min, max}); });
}

void CDialog::BindUInt(int id, unsigned& member) {
  bindings_.push_back([id, &member](DataExchange& dx) { dx.UInt(id, member); });
}

void CDialog::BindCheck(int id, int& member) {
  bindings_.push_back([id, &member](DataExchange& dx) { dx.Check(id, member); });
}

void CDialog::BindRadio(int first_id, int& member) {
  bindings_.push_back([first_id, &member](DataExchange& dx) { dx.Radio(first_id, member); });
}

void CDialog::BindComboIndex(int id, int& member) {
  bindings_.push_back([id, &member](DataExchange& dx) { dx.ComboIndex(id, member); });
}

void CDialog::BindListIndex(int id, int& member) {
  bindings_.push_back([id, &member](DataExchange& dx) { dx.ListIndex(id, member); });
}

bool CDialog::OnInitDialog() {
  // If loading the controls fails, the dialog ends with result -1.
  if (!UpdateData(false)) {
    EndDialog(-1);
    return false;
  }
  return true;
}

void CDialog::OnOK() {
  // A failed save leaves the dialog open on the offending control.
  if (!UpdateData(true)) return;
  EndDialog(kIdOk);
}

void CDialog::OnCancel() {
  EndDialog(kIdCancel);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) control->SetFocus();
}

LResult CDialog::OnWndMsg(uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmInitDialog) return OnInitDialog() ? 1 : 0;
  return CWnd::OnWndMsg(message, wparam, lparam);
}

LResult CDialog::DefWindowProc(uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmClose) {
    // The dialog manager turns closing into Cancel, unless a Cancel button is there and disabled.
    CWnd* cancel = GetDlgItem(kIdCancel);
    if (!cancel || cancel->IsWindowEnabled()) {
      SendMessage(kWmCommand, MakeWParam(kIdCancel, kBnClicked), reinterpret_cast<LParam>(cancel));
    }
    // The close is consumed in every case, so a disabled Cancel button keeps the dialog open.
    return 0;
  }
  return CWnd::DefWindowProc(message, wparam, lparam);
}

bool CDialog::OnCommand(WParam wparam, LParam lparam) {
  // Base command handlers run first, so a handler mapped for kIdOk or kIdCancel replaces the
  // default. Only kBnClicked triggers the defaults.
  if (CWnd::OnCommand(wparam, lparam)) return true;
  if (HighWord(wparam) != kBnClicked) return false;
  switch (LowWord(wparam)) {
    case kIdOk:
      OnOK();
      return true;
    case kIdCancel:
      OnCancel();
      return true;
    default:
      return false;
  }
}

}  // namespace wlan
