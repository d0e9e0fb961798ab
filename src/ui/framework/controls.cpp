#include "ui/framework/controls.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "ui/framework/ui.h"
#include "ui/framework/window_dump.h"

namespace wlan {
namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Case-insensitive order of sorted lists.
bool LessNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char ca = Lower(a[i]);
    char cb = Lower(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  return a.size() < b.size();
}

std::string Number(int value) {
  return std::to_string(value);
}

std::string WithThousands(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

ImageListRef RefOf(const CImageList* list) {
  if (!list || !list->IsCreated()) return {};
  return {list->BitmapId(), list->GetImageCount(), list->ImageWidth(), list->ImageHeight(), list->Pictures()};
}

}  // namespace

// ---- CImageList

bool CImageList::Create(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return false;
  created_ = true;
  cx_ = cx;
  cy_ = cy;
  bitmap_id_ = 0;
  pictures_.clear();
  return true;
}

bool CImageList::CreateStrip(int bitmap_id, int cx, int strip_width, uint32_t) {
  if (cx <= 0 || strip_width < 0) return false;
  created_ = true;
  cx_ = cx;
  cy_ = cx;
  bitmap_id_ = bitmap_id;
  pictures_.assign(static_cast<size_t>(strip_width / cx), bitmap_id);
  return true;
}

int CImageList::Add(int picture_id) {
  if (!created_) return -1;
  pictures_.push_back(picture_id);
  return GetImageCount() - 1;
}

void CImageList::DeleteImageList() {
  created_ = false;
  pictures_.clear();
  bitmap_id_ = 0;
}

// ---- CStatic

bool CStatic::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  uint32_t type = style & kSsTypeMask;
  WindowKind kind = (type == kSsIcon || type == kSsBitmap) ? WindowKind::kPicture : WindowKind::kLabel;
  return CreateWindowCore(kind, text, style, rect, parent, id);
}

void CStatic::SetIcon(int icon) {
  picture_ = icon;
  Changed(Change::kImages);
}

void CStatic::DescribeState(std::string& line) const {
  if (Kind() == WindowKind::kPicture) line += " picture=" + Number(picture_);
}

// ---- CEdit

bool CEdit::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kEdit, "", style, rect, parent, id);
}

void CEdit::LimitText(int max_chars) {
  limit_ = max_chars <= 0 ? 0x7FFFFFFE : max_chars;
  Changed(Change::kState);
}

void CEdit::SetReadOnly(bool read_only) {
  if (read_only) {
    ModifyStyle(0, kEsReadOnly);
  } else {
    ModifyStyle(kEsReadOnly, 0);
  }
}

std::string CEdit::FilterTyped(std::string_view text, bool* truncated) const {
  std::string out;
  for (char c : text) {
    if (IsNumber() && !(c >= '0' && c <= '9')) continue;
    if (style_ & kEsUppercase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += c;
  }
  bool cut = out.size() > static_cast<size_t>(limit_);
  if (cut) out.resize(static_cast<size_t>(limit_));
  if (truncated) *truncated = cut;
  return out;
}

void CEdit::ApplyText(std::string text) {
  if (style_ & kEsUppercase) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (text != text_) {
    text_ = std::move(text);
    Changed(Change::kText);
  }
  // Single-line edits report the program's changes as well, the same text again too; multi-line ones do not.
  if (!(style_ & kEsMultiline)) SendChange();
}

void CEdit::UserReplaceText(std::string text, bool truncated) {
  text_ = std::move(text);
  Changed(Change::kText);
  SendChange();
  if (truncated) NotifyParent(kEnMaxText);
}

void CEdit::SendChange() {
  if (!IsWindow()) return;
  NotifyParent(kEnUpdate);
  NotifyParent(kEnChange);
}

void CEdit::OnFocusChange(bool gained) {
  NotifyParent(gained ? kEnSetFocus : kEnKillFocus);
}

std::string CEdit::ShownText() const {
  return IsPassword() ? std::string(text_.size(), '*') : text_;
}

void CEdit::DescribeState(std::string& line) const {
  if (limit_ != kDefaultLimit) line += " limit=" + Number(limit_);
  if (IsReadOnly()) line += " readonly";
  if (IsNumber()) line += " number";
  if (IsPassword()) line += " password";
}

// ---- CButton

bool CButton::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  SetTypeFromStyle(style);
  return CreateWindowCore(Kind(), text, style, rect, parent, id);
}

void CButton::SetTypeFromStyle(uint32_t style) {
  automatic_ = true;
  three_state_ = false;
  switch (style & kBsTypeMask) {
    case kBsCheckBox:
      SetKind(WindowKind::kCheckBox);
      automatic_ = false;
      break;
    case kBsAutoCheckBox:
      SetKind(WindowKind::kCheckBox);
      break;
    case kBs3State:
      SetKind(WindowKind::kCheckBox);
      automatic_ = false;
      three_state_ = true;
      break;
    case kBsAuto3State:
      SetKind(WindowKind::kCheckBox);
      three_state_ = true;
      break;
    case kBsRadioButton:
      SetKind(WindowKind::kRadio);
      automatic_ = false;
      break;
    case kBsAutoRadioButton:
      SetKind(WindowKind::kRadio);
      break;
    case kBsGroupBox:
      SetKind(WindowKind::kGroupBox);
      break;
    default:
      if (Kind() != WindowKind::kFlatButton) SetKind(WindowKind::kButton);
      break;
  }
}

void CButton::InitFromItem(const DialogItem& item) {
  uint32_t type = item.style & kBsTypeMask;
  automatic_ = true;
  three_state_ = false;
  if (item.kind == WindowKind::kCheckBox) {
    automatic_ = !(type == kBsCheckBox || type == kBs3State);
    three_state_ = type == kBs3State || type == kBsAuto3State;
  } else if (item.kind == WindowKind::kRadio) {
    automatic_ = type != kBsRadioButton;
  }
}

void CButton::SetCheck(int check) {
  int max = 0;
  if (Kind() == WindowKind::kCheckBox) max = three_state_ ? 2 : 1;
  if (Kind() == WindowKind::kRadio) max = 1;
  if (check < 0 || check > max) check = max;
  if (check == check_) return;
  check_ = check;
  Changed(Change::kState);
}

void CButton::SetBitmap(int bitmap) {
  picture_ = bitmap;
  Changed(Change::kImages);
}

std::vector<CButton*> CButton::RadioGroup() {
  std::vector<CButton*> group;
  CWnd* parent = GetParent();
  if (!parent) return group;
  const std::vector<CWnd*>& siblings = parent->Children();
  auto self = std::find(siblings.begin(), siblings.end(), this);
  if (self == siblings.end()) return group;
  auto start = self;
  while (start != siblings.begin() && !((*start)->GetStyle() & kWsGroup)) --start;
  for (auto it = start; it != siblings.end(); ++it) {
    if (it != start && ((*it)->GetStyle() & kWsGroup)) break;
    if ((*it)->Kind() == WindowKind::kRadio) group.push_back(static_cast<CButton*>(*it));
  }
  return group;
}

void CButton::UserClick() {
  if (automatic_ && Kind() == WindowKind::kCheckBox) {
    SetCheck(three_state_ ? (check_ + 1) % 3 : (check_ == 0 ? 1 : 0));
  } else if (automatic_ && Kind() == WindowKind::kRadio) {
    for (CButton* other : RadioGroup()) {
      if (other != this && other->automatic_) other->SetCheck(0);
    }
    SetCheck(1);
  }
  NotifyParent(kBnClicked);
}

void CButton::OnFocusChange(bool gained) {
  if (style_ & kBsNotify) NotifyParent(gained ? kBnSetFocus : kBnKillFocus);
}

void CButton::DescribeState(std::string& line) const {
  if (Kind() == WindowKind::kCheckBox || Kind() == WindowKind::kRadio) line += " checked=" + Number(check_);
  if (picture_ != 0) line += " picture=" + Number(picture_);
  if (IsDefault()) line += " default";
}

// ---- CItemListControl

int CItemListControl::SetCurSel(int index) {
  int wanted = (index >= 0 && index < GetCount()) ? index : -1;
  if (wanted != selection_) {
    selection_ = wanted;
    Changed(Change::kState);
  }
  return wanted < 0 ? kErr : wanted;
}

bool CItemListControl::IsSorted() const {
  return (style_ & (Kind() == WindowKind::kComboBox ? kCbsSort : kLbsSort)) != 0;
}

int CItemListControl::AddString(std::string_view text) {
  int index = GetCount();
  if (IsSorted()) {
    index = 0;
    while (index < GetCount() && !LessNoCase(text, items_[static_cast<size_t>(index)].text)) ++index;
  }
  return InsertString(index, text);
}

int CItemListControl::InsertString(int index, std::string_view text) {
  if (index == -1) index = GetCount();
  if (index < 0 || index > GetCount()) return kErr;
  items_.insert(items_.begin() + index, Item{std::string(text), 0});
  if (selection_ >= index) ++selection_;
  Changed(Change::kContent);
  return index;
}

int CItemListControl::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return kErr;
  items_.erase(items_.begin() + index);
  if (selection_ == index) {
    selection_ = -1;
  } else if (selection_ > index) {
    --selection_;
  }
  Changed(Change::kContent);
  return GetCount();
}

void CItemListControl::ResetContent() {
  items_.clear();
  selection_ = -1;
  Changed(Change::kContent);
}

std::string CItemListControl::GetItemText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return items_[static_cast<size_t>(index)].text;
}

int CItemListControl::GetItemTextLen(int index) const {
  if (index < 0 || index >= GetCount()) return kErr;
  return static_cast<int>(items_[static_cast<size_t>(index)].text.size());
}

int CItemListControl::Find(int start, std::string_view text, bool exact) const {
  int count = GetCount();
  if (count == 0) return kErr;
  int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    int i = (first + n) % count;
    const std::string& item = items_[static_cast<size_t>(i)].text;
    if (exact ? EqualNoCase(item, text) : StartsWithNoCase(item, text)) return i;
  }
  return kErr;
}

int CItemListControl::FindString(int start, std::string_view prefix) const {
  return Find(start, prefix, false);
}

int CItemListControl::FindStringExact(int start, std::string_view text) const {
  return Find(start, text, true);
}

int CItemListControl::SelectString(int start, std::string_view prefix) {
  int index = FindString(start, prefix);
  if (index != kErr) SetCurSel(index);
  return index;
}

int CItemListControl::SetItemData(int index, uintptr_t data) {
  if (index < 0 || index >= GetCount()) return kErr;
  items_[static_cast<size_t>(index)].data = data;
  return 0;
}

uintptr_t CItemListControl::GetItemData(int index) const {
  if (index < 0 || index >= GetCount()) return static_cast<uintptr_t>(kErr);
  return items_[static_cast<size_t>(index)].data;
}

bool CItemListControl::DefaultKey(uint32_t vk) {
  if (vk != kVkUp && vk != kVkDown) return false;
  int next = selection_ < 0 ? 0 : selection_ + (vk == kVkDown ? 1 : -1);
  if (next < 0 || next >= GetCount() || next == selection_) return true;
  SetCurSel(next);
  NotifyParent(SelChangeCode());
  return true;
}

void CItemListControl::DescribeState(std::string& line) const {
  line += " count=" + Number(GetCount()) + " selection=" + Number(selection_);
}

void CItemListControl::DescribeContent(std::vector<std::string>& lines) const {
  for (int i = 0; i < GetCount(); ++i) {
    lines.push_back("item " + Number(i) + ' ' + Quoted(items_[static_cast<size_t>(i)].text));
  }
}

bool CComboBox::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kComboBox, "", style, rect, parent, id);
}

void CComboBox::OnFocusChange(bool gained) {
  NotifyParent(gained ? kCbnSetFocus : kCbnKillFocus);
}

bool CListBox::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kListBox, "", style, rect, parent, id);
}

void CListBox::OnFocusChange(bool gained) {
  NotifyParent(gained ? kLbnSetFocus : kLbnKillFocus);
}

// ---- CListCtrl

bool CListCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kListView, "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, std::string_view heading, int format, int width) {
  if (column < 0) return kErr;
  column = std::min(column, GetColumnCount());
  columns_.insert(columns_.begin() + column, Column{std::string(heading), format, width < 0 ? 0 : width});
  Changed(Change::kContent);
  return column;
}

bool CListCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return false;
  columns_.erase(columns_.begin() + column);
  Changed(Change::kContent);
  return true;
}

bool CListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return false;
  columns_[static_cast<size_t>(column)].width = width;
  Changed(Change::kContent);
  return true;
}

int CListCtrl::GetColumnWidth(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return columns_[static_cast<size_t>(column)].width;
}

int CListCtrl::InsertItem(int row, std::string_view text, int image) {
  if (row < 0) return kErr;
  row = std::min(row, GetItemCount());
  Row item;
  item.cells.emplace_back(text);
  item.image = image;
  rows_.insert(rows_.begin() + row, std::move(item));
  if (selection_mark_ >= row) ++selection_mark_;
  Changed(Change::kContent);
  NotifyInfo info;
  info.code = kLvnInsertItem;
  info.item = row;
  NotifyParent(info);
  return row;
}

bool CListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  NotifyInfo info;
  info.code = kLvnDeleteItem;
  info.item = row;
  info.param = static_cast<LParam>(rows_[static_cast<size_t>(row)].data);
  NotifyParent(info);
  if (row >= GetItemCount()) return false;  // the handler removed it already
  rows_.erase(rows_.begin() + row);
  if (selection_mark_ == row) {
    selection_mark_ = -1;
  } else if (selection_mark_ > row) {
    --selection_mark_;
  }
  Changed(Change::kContent);
  return true;
}

bool CListCtrl::DeleteAllItems() {
  NotifyInfo info;
  info.code = kLvnDeleteAllItems;
  if (NotifyParent(info) == 0) {
    for (int row = 0; row < GetItemCount(); ++row) {
      NotifyInfo each;
      each.code = kLvnDeleteItem;
      each.item = row;
      each.param = static_cast<LParam>(rows_[static_cast<size_t>(row)].data);
      NotifyParent(each);
    }
  }
  rows_.clear();
  selection_mark_ = -1;
  Changed(Change::kContent);
  return true;
}

bool CListCtrl::SetItemText(int row, int column, std::string_view text) {
  if (row < 0 || row >= GetItemCount() || column < 0) return false;
  if (column > 0 && column >= GetColumnCount()) return false;
  Row& item = rows_[static_cast<size_t>(row)];
  if (item.cells.size() <= static_cast<size_t>(column)) item.cells.resize(static_cast<size_t>(column) + 1);
  if (item.cells[static_cast<size_t>(column)] == text) return true;
  if (column == 0) {
    NotifyInfo changing;
    changing.code = kLvnItemChanging;
    changing.item = row;
    changing.changed = kLvifText;
    changing.new_state = changing.old_state = item.state;
    if (NotifyParent(changing) != 0) return false;
    if (row >= GetItemCount()) return false;
  }
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = std::string(text);
  Changed(Change::kContent);
  if (column == 0) {
    NotifyInfo info;
    info.code = kLvnItemChanged;
    info.item = row;
    info.changed = kLvifText;
    info.new_state = info.old_state = rows_[static_cast<size_t>(row)].state;
    NotifyParent(info);
  }
  return true;
}

std::string CListCtrl::GetItemText(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0) return {};
  const Row& item = rows_[static_cast<size_t>(row)];
  if (static_cast<size_t>(column) >= item.cells.size()) return {};
  return item.cells[static_cast<size_t>(column)];
}

bool CListCtrl::SetItemImage(int row, int image) {
  if (row < 0 || row >= GetItemCount()) return false;
  if (rows_[static_cast<size_t>(row)].image == image) return true;
  NotifyInfo changing;
  changing.code = kLvnItemChanging;
  changing.item = row;
  changing.changed = kLvifImage;
  changing.new_state = changing.old_state = rows_[static_cast<size_t>(row)].state;
  if (NotifyParent(changing) != 0 || row >= GetItemCount()) return false;
  rows_[static_cast<size_t>(row)].image = image;
  Changed(Change::kContent);
  NotifyInfo info = changing;
  info.code = kLvnItemChanged;
  NotifyParent(info);
  return true;
}

int CListCtrl::GetItemImage(int row) const {
  if (row < 0 || row >= GetItemCount()) return -1;
  return rows_[static_cast<size_t>(row)].image;
}

bool CListCtrl::SetItemData(int row, uintptr_t data) {
  if (row < 0 || row >= GetItemCount()) return false;
  rows_[static_cast<size_t>(row)].data = data;
  return true;
}

uintptr_t CListCtrl::GetItemData(int row) const {
  if (row < 0 || row >= GetItemCount()) return 0;
  return rows_[static_cast<size_t>(row)].data;
}

bool CListCtrl::ChangeState(int row, uint32_t state, uint32_t mask) {
  if (row < 0 || row >= GetItemCount()) return false;
  mask &= kLvisSelected | kLvisFocused;
  uint32_t old_state = rows_[static_cast<size_t>(row)].state;
  uint32_t new_state = (old_state & ~mask) | (state & mask);
  if (new_state == old_state) return true;
  // One focused row; one selected row in a single-selection list. The others give theirs up first.
  uint32_t gained = new_state & ~old_state;
  for (int other = 0; other < GetItemCount(); ++other) {
    if (other == row) continue;
    uint32_t drop = 0;
    if ((gained & kLvisFocused) && (rows_[static_cast<size_t>(other)].state & kLvisFocused))
      drop |= kLvisFocused;
    if ((gained & kLvisSelected) && IsSingleSelection() &&
        (rows_[static_cast<size_t>(other)].state & kLvisSelected)) {
      drop |= kLvisSelected;
    }
    if (drop) ChangeState(other, 0, drop);
  }
  if (row >= GetItemCount()) return false;
  old_state = rows_[static_cast<size_t>(row)].state;
  new_state = (old_state & ~mask) | (state & mask);
  if (new_state == old_state) return true;
  NotifyInfo info;
  info.code = kLvnItemChanging;
  info.item = row;
  info.old_state = old_state;
  info.new_state = new_state;
  info.changed = kLvifState;
  info.param = static_cast<LParam>(rows_[static_cast<size_t>(row)].data);
  if (NotifyParent(info) != 0 || row >= GetItemCount()) return false;
  rows_[static_cast<size_t>(row)].state = new_state;
  Changed(Change::kState);
  info.code = kLvnItemChanged;
  NotifyParent(info);
  return true;
}

bool CListCtrl::SetItemState(int row, uint32_t state, uint32_t mask) {
  if (row == -1) {
    bool ok = true;
    for (int each = 0; each < GetItemCount(); ++each) ok = ChangeState(each, state, mask) && ok;
    return ok;
  }
  return ChangeState(row, state, mask);
}

uint32_t CListCtrl::GetItemState(int row, uint32_t mask) const {
  if (row < 0 || row >= GetItemCount()) return 0;
  return rows_[static_cast<size_t>(row)].state & mask;
}

int CListCtrl::GetNextItem(int start, uint32_t flags) const {
  for (int row = std::max(start + 1, 0); row < GetItemCount(); ++row) {
    uint32_t state = rows_[static_cast<size_t>(row)].state;
    if ((flags & kLvniSelected) && !(state & kLvisSelected)) continue;
    if ((flags & kLvniFocused) && !(state & kLvisFocused)) continue;
    return row;
  }
  return -1;
}

int CListCtrl::GetSelectedCount() const {
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return (r.state & kLvisSelected) != 0; }));
}

int CListCtrl::SetSelectionMark(int row) {
  int old = selection_mark_;
  selection_mark_ = row;
  return old;
}

bool CListCtrl::EnsureVisible(int row, bool) {
  return row >= 0 && row < GetItemCount();
}

uint32_t CListCtrl::SetExtendedStyle(uint32_t style) {
  uint32_t old = extended_style_;
  extended_style_ = style;
  Changed(Change::kStyle);
  return old;
}

void CListCtrl::SetImageList(const CImageList* list, int which) {
  (which == kLvsilNormal ? normal_images_ : small_images_) = RefOf(list);
  Changed(Change::kImages);
}

ImageListRef CListCtrl::GetImageList(int which) const {
  return which == kLvsilNormal ? normal_images_ : small_images_;
}

void CListCtrl::SelectOnly(int row) {
  for (int other = 0; other < GetItemCount(); ++other) {
    if (other != row) ChangeState(other, 0, kLvisSelected);
  }
  if (row >= 0 && row < GetItemCount()) {
    ChangeState(row, kLvisSelected | kLvisFocused, kLvisSelected | kLvisFocused);
    selection_mark_ = row;
  }
}

void CListCtrl::ClickNotify(uint32_t code, int row) {
  NotifyInfo info;
  info.code = code;
  info.item = row;
  info.sub_item = row >= 0 ? 0 : -1;
  NotifyParent(info);
}

void CListCtrl::UserClick(int row) {
  SelectOnly(row);
  ClickNotify(kNmClick, row);
}

void CListCtrl::UserDoubleClick(int row) {
  UserClick(row);
  ClickNotify(kNmDblClk, row);
}

void CListCtrl::UserRightClick(int row) {
  if (row >= 0 && row < GetItemCount() && !(GetItemState(row, kLvisSelected))) SelectOnly(row);
  ClickNotify(kNmRClick, row);
}

void CListCtrl::UserSelect(int row) {
  SelectOnly(row);
}

bool CListCtrl::DefaultKey(uint32_t vk) {
  NotifyInfo info;
  info.code = kLvnKeyDown;
  info.key = vk;
  NotifyParent(info);
  if (vk != kVkUp && vk != kVkDown) return true;
  int current = GetNextItem(-1, kLvniFocused);
  if (current < 0) current = GetNextItem(-1, kLvniSelected);
  int next = current < 0 ? 0 : current + (vk == kVkDown ? 1 : -1);
  if (next >= 0 && next < GetItemCount() && next != current) SelectOnly(next);
  return true;
}

void CListCtrl::OnFocusChange(bool gained) {
  NotifyInfo info;
  info.code = gained ? kNmSetFocus : kNmKillFocus;
  NotifyParent(info);
}

void CListCtrl::DescribeState(std::string& line) const {
  line += " rows=" + Number(GetItemCount());
  std::string selected;
  for (int row = 0; row < GetItemCount(); ++row) {
    if (GetItemState(row, kLvisSelected)) selected += (selected.empty() ? "" : ",") + Number(row);
  }
  line += " selected=" + (selected.empty() ? std::string("none") : selected);
  if (small_images_.count > 0) line += " images=" + Number(small_images_.count);
}

void CListCtrl::DescribeContent(std::vector<std::string>& lines) const {
  if (!columns_.empty()) {
    std::string line = "columns";
    for (const Column& column : columns_) line += ' ' + Quoted(column.heading);
    lines.push_back(line);
  }
  for (int row = 0; row < GetItemCount(); ++row) {
    const Row& item = rows_[static_cast<size_t>(row)];
    std::string line = "row " + Number(row) + " icon=" + Number(item.image);
    size_t cells = std::max<size_t>(1, std::max(item.cells.size(), columns_.size()));
    for (size_t column = 0; column < cells; ++column) {
      line += ' ' + Quoted(column < item.cells.size() ? item.cells[column] : std::string());
    }
    lines.push_back(line);
  }
}

// ---- CProgressCtrl

bool CProgressCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kProgress, "", style, rect, parent, id);
}

int CProgressCtrl::Clamp(int value) const {
  return std::clamp(value, std::min(lower_, upper_), std::max(lower_, upper_));
}

void CProgressCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  pos_ = Clamp(pos_);
  Changed(Change::kState);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}

int CProgressCtrl::SetPos(int pos) {
  int old = pos_;
  pos_ = Clamp(pos);
  if (pos_ != old) Changed(Change::kState);
  return old;
}

int CProgressCtrl::OffsetPos(int delta) {
  return SetPos(pos_ + delta);
}

int CProgressCtrl::SetStep(int step) {
  int old = step_;
  step_ = step;
  return old;
}

int CProgressCtrl::StepIt() {
  int old = pos_;
  int next = pos_ + step_;
  if (next > std::max(lower_, upper_)) next = std::min(lower_, upper_) + (next - std::max(lower_, upper_));
  if (next < std::min(lower_, upper_)) next = std::max(lower_, upper_);
  pos_ = Clamp(next);
  Changed(Change::kState);
  return old;
}

void CProgressCtrl::DescribeState(std::string& line) const {
  line += " pos=" + Number(pos_) + " range=" + Number(lower_) + ".." + Number(upper_);
}

// ---- CSpinButtonCtrl

bool CSpinButtonCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kSpin, "", style, rect, parent, id);
}

void CSpinButtonCtrl::OnCreated() {
  if (!(style_ & kUdsAutoBuddy) || !GetParent()) return;
  const std::vector<CWnd*>& siblings = GetParent()->Children();
  auto self = std::find(siblings.begin(), siblings.end(), this);
  if (self != siblings.end() && self != siblings.begin()) buddy_ = *(self - 1);
}

void CSpinButtonCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  Changed(Change::kState);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}

int CSpinButtonCtrl::SetPos(int pos) {
  int old = pos_;
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  if (pos_ != old) Changed(Change::kState);
  UpdateBuddy();
  return old;
}

int CSpinButtonCtrl::GetPos() {
  SyncFromBuddy();
  return pos_;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  CWnd* old = buddy_;
  buddy_ = buddy;
  return old;
}

void CSpinButtonCtrl::UpdateBuddy() {
  if (!(style_ & kUdsSetBuddyInt) || !buddy_ || !buddy_->IsWindow()) return;
  std::string text = (style_ & kUdsNoThousands) ? Number(pos_) : WithThousands(pos_);
  if (buddy_->GetWindowText() != text) buddy_->SetWindowText(text);
}

void CSpinButtonCtrl::SyncFromBuddy() {
  if (!(style_ & kUdsSetBuddyInt) || !buddy_ || !buddy_->IsWindow()) return;
  std::string text = buddy_->GetWindowText();
  std::erase(text, ',');
  std::optional<int> value = ParseDlgInt(text, true);
  if (value && *value >= std::min(lower_, upper_) && *value <= std::max(lower_, upper_)) pos_ = *value;
}

void CSpinButtonCtrl::UserSpin(int steps) {
  if (steps == 0) return;
  SyncFromBuddy();
  int direction = upper_ >= lower_ ? 1 : -1;
  int64_t target = static_cast<int64_t>(pos_) + static_cast<int64_t>(steps) * direction;
  int low = std::min(lower_, upper_);
  int high = std::max(lower_, upper_);
  if (target > high) target = (style_ & kUdsWrap) ? low : high;
  if (target < low) target = (style_ & kUdsWrap) ? high : low;
  NotifyInfo info;
  info.code = kUdnDeltaPos;
  info.pos = pos_;
  info.delta = static_cast<int>(target - pos_);
  if (NotifyParent(info) != 0) return;
  if (target != pos_) {
    pos_ = static_cast<int>(target);
    Changed(Change::kState);
    UpdateBuddy();
    if (CWnd* parent = GetParent()) {
      parent->SendMessage(kWmVScroll, MakeWParam(kSbThumbPosition, static_cast<uint16_t>(pos_)),
                          reinterpret_cast<LParam>(this));
    }
  }
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(kWmVScroll, MakeWParam(kSbEndScroll, static_cast<uint16_t>(pos_)),
                        reinterpret_cast<LParam>(this));
  }
}

void CSpinButtonCtrl::DescribeState(std::string& line) const {
  line += " pos=" + Number(pos_) + " range=" + Number(lower_) + ".." + Number(upper_);
  if (buddy_) line += " buddy=" + Number(buddy_->GetDlgCtrlID());
}

// ---- CIPAddressCtrl

bool CIPAddressCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kIpAddress, "", style, rect, parent, id);
}

void CIPAddressCtrl::SetFields(const std::array<std::optional<uint8_t>, 4>& fields, bool by_user) {
  std::array<std::optional<uint8_t>, 4> old = fields_;
  fields_ = fields;
  if (old != fields_) Changed(Change::kState);
  for (int i = 0; i < 4; ++i) {
    if (by_user && old[static_cast<size_t>(i)] == fields_[static_cast<size_t>(i)]) continue;
    NotifyParent(kEnChange);
    if (by_user) {
      NotifyInfo info;
      info.code = kIpnFieldChanged;
      info.field = i;
      info.value = fields_[static_cast<size_t>(i)] ? *fields_[static_cast<size_t>(i)] : -1;
      NotifyParent(info);
    }
  }
}

void CIPAddressCtrl::SetAddress(uint8_t f0, uint8_t f1, uint8_t f2, uint8_t f3) {
  SetFields({f0, f1, f2, f3}, false);
}

void CIPAddressCtrl::SetAddress(uint32_t address) {
  SetAddress(static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
             static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address));
}

int CIPAddressCtrl::GetAddress(uint8_t& f0, uint8_t& f1, uint8_t& f2, uint8_t& f3) const {
  f0 = fields_[0].value_or(0);
  f1 = fields_[1].value_or(0);
  f2 = fields_[2].value_or(0);
  f3 = fields_[3].value_or(0);
  return static_cast<int>(
      std::count_if(fields_.begin(), fields_.end(), [](auto f) { return f.has_value(); }));
}

int CIPAddressCtrl::GetAddress(uint32_t& address) const {
  uint8_t f[4];
  int count = GetAddress(f[0], f[1], f[2], f[3]);
  address = (uint32_t{f[0]} << 24) | (uint32_t{f[1]} << 16) | (uint32_t{f[2]} << 8) | f[3];
  return count;
}

void CIPAddressCtrl::ClearAddress() {
  SetFields({}, false);
}

bool CIPAddressCtrl::IsBlank() const {
  return std::none_of(fields_.begin(), fields_.end(), [](auto f) { return f.has_value(); });
}

bool CIPAddressCtrl::UserType(std::string_view text) {
  std::array<std::optional<uint8_t>, 4> fields;
  size_t field = 0;
  std::string digits;
  auto take = [&]() -> bool {
    if (field >= 4) return false;
    if (!digits.empty()) {
      if (digits.size() > 9) digits = "999";
      fields[field] = static_cast<uint8_t>(std::min(std::stoi(digits), 255));
    }
    digits.clear();
    ++field;
    return true;
  };
  for (char c : text) {
    if (c == '.') {
      if (!take()) return false;
    } else if (c >= '0' && c <= '9') {
      digits += c;
    } else {
      return false;
    }
  }
  if (!take() || field != 4) return false;
  SetFields(fields, true);
  return true;
}

std::string CIPAddressCtrl::CurrentText() const {
  std::string text;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) text += '.';
    if (fields_[i]) text += Number(*fields_[i]);
  }
  return text;
}

void CIPAddressCtrl::OnFocusChange(bool gained) {
  NotifyParent(gained ? kEnSetFocus : kEnKillFocus);
}

void CIPAddressCtrl::DescribeState(std::string& line) const {
  if (IsBlank()) line += " blank";
}

// ---- CTreeCtrl

bool CTreeCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kTree, "", style, rect, parent, id);
}

CTreeCtrl::Item* CTreeCtrl::Get(int item) {
  for (Item& each : items_) {
    if (each.handle == item) return &each;
  }
  return nullptr;
}

const CTreeCtrl::Item* CTreeCtrl::Get(int item) const {
  return const_cast<CTreeCtrl*>(this)->Get(item);
}

std::vector<int>& CTreeCtrl::ChildList(int parent) {
  return parent == kRoot ? roots_ : Get(parent)->children;
}

const std::vector<int>* CTreeCtrl::ChildList(int parent) const {
  if (parent == kRoot) return &roots_;
  const Item* item = Get(parent);
  return item ? &item->children : nullptr;
}

int CTreeCtrl::InsertItem(std::string_view text, int image, int selected_image, int parent, int after) {
  if (parent != kRoot && !Get(parent)) return 0;
  Item item;
  item.handle = next_handle_++;
  item.text = std::string(text);
  item.image = image;
  item.selected_image = selected_image;
  item.parent = parent;
  int handle = item.handle;
  items_.push_back(std::move(item));
  std::vector<int>& siblings = ChildList(parent);
  if (after == kFirst) {
    siblings.insert(siblings.begin(), handle);
  } else {
    auto it = std::find(siblings.begin(), siblings.end(), after);
    siblings.insert(it == siblings.end() ? siblings.end() : it + 1, handle);
  }
  Changed(Change::kContent);
  return handle;
}

void CTreeCtrl::Collect(int parent, std::vector<int>& out) const {
  const std::vector<int>* children = ChildList(parent);
  if (!children) return;
  for (int child : *children) {
    out.push_back(child);
    Collect(child, out);
  }
}

bool CTreeCtrl::DeleteItem(int item) {
  const Item* target = Get(item);
  if (!target) return false;
  std::vector<int> gone{item};
  Collect(item, gone);
  std::erase(ChildList(target->parent), item);
  for (int handle : gone) {
    std::erase_if(items_, [handle](const Item& each) { return each.handle == handle; });
    if (selected_ == handle) selected_ = 0;
  }
  Changed(Change::kContent);
  return true;
}

bool CTreeCtrl::DeleteAllItems() {
  items_.clear();
  roots_.clear();
  selected_ = 0;
  Changed(Change::kContent);
  return true;
}

std::string CTreeCtrl::GetItemText(int item) const {
  const Item* each = Get(item);
  return each ? each->text : std::string();
}

bool CTreeCtrl::SetItemText(int item, std::string_view text) {
  Item* each = Get(item);
  if (!each) return false;
  each->text = std::string(text);
  Changed(Change::kContent);
  return true;
}

bool CTreeCtrl::GetItemImage(int item, int& image, int& selected_image) const {
  const Item* each = Get(item);
  if (!each) return false;
  image = each->image;
  selected_image = each->selected_image;
  return true;
}

bool CTreeCtrl::SetItemImage(int item, int image, int selected_image) {
  Item* each = Get(item);
  if (!each) return false;
  each->image = image;
  each->selected_image = selected_image;
  Changed(Change::kContent);
  return true;
}

bool CTreeCtrl::SetItemData(int item, uintptr_t data) {
  Item* each = Get(item);
  if (!each) return false;
  each->data = data;
  return true;
}

uintptr_t CTreeCtrl::GetItemData(int item) const {
  const Item* each = Get(item);
  return each ? each->data : 0;
}

int CTreeCtrl::GetRootItem() const {
  return roots_.empty() ? 0 : roots_.front();
}

int CTreeCtrl::GetParentItem(int item) const {
  const Item* each = Get(item);
  return each ? each->parent : 0;
}

int CTreeCtrl::GetChildItem(int item) const {
  const std::vector<int>* children = ChildList(item);
  return children && !children->empty() ? children->front() : 0;
}

int CTreeCtrl::GetNextSiblingItem(int item) const {
  const Item* each = Get(item);
  if (!each) return 0;
  const std::vector<int>& siblings = *ChildList(each->parent);
  auto it = std::find(siblings.begin(), siblings.end(), item);
  return (it == siblings.end() || it + 1 == siblings.end()) ? 0 : *(it + 1);
}

int CTreeCtrl::GetPrevSiblingItem(int item) const {
  const Item* each = Get(item);
  if (!each) return 0;
  const std::vector<int>& siblings = *ChildList(each->parent);
  auto it = std::find(siblings.begin(), siblings.end(), item);
  return (it == siblings.end() || it == siblings.begin()) ? 0 : *(it - 1);
}

bool CTreeCtrl::ItemHasChildren(int item) const {
  return GetChildItem(item) != 0;
}

bool CTreeCtrl::Select(int item, uint32_t action) {
  if (item == selected_) return true;
  if (item != 0 && !Get(item)) return false;
  NotifyInfo info;
  info.code = kTvnSelChanging;
  info.item = item;
  info.old_item = selected_;
  info.action = action;
  info.param = static_cast<LParam>(GetItemData(item));
  if (NotifyParent(info) != 0) return false;
  if (item != 0 && !Get(item)) return false;
  for (int parent = GetParentItem(item); parent != 0; parent = GetParentItem(parent))
    Get(parent)->expanded = true;
  info.old_item = selected_;
  selected_ = item;
  Changed(Change::kState);
  info.code = kTvnSelChanged;
  NotifyParent(info);
  return true;
}

bool CTreeCtrl::SelectItem(int item) {
  return Select(item, kTvcUnknown);
}

bool CTreeCtrl::UserSelect(int item) {
  return Select(item, kTvcByMouse);
}

bool CTreeCtrl::Expand(int item, int code) {
  Item* each = Get(item);
  if (!each) return false;
  bool expanded = code == kExpand ? true : code == kCollapse ? false : !each->expanded;
  if (expanded != each->expanded) {
    each->expanded = expanded;
    Changed(Change::kState);
  }
  return true;
}

bool CTreeCtrl::IsExpanded(int item) const {
  const Item* each = Get(item);
  return each && each->expanded;
}

void CTreeCtrl::SetImageList(const CImageList* list, int) {
  images_ = RefOf(list);
  Changed(Change::kImages);
}

std::vector<int> CTreeCtrl::ItemsInOrder() const {
  std::vector<int> out;
  Collect(kRoot, out);
  return out;
}

void CTreeCtrl::OnFocusChange(bool gained) {
  NotifyInfo info;
  info.code = gained ? kNmSetFocus : kNmKillFocus;
  NotifyParent(info);
}

void CTreeCtrl::DescribeState(std::string& line) const {
  line += " items=" + Number(GetCount()) + " selected=" + Quoted(GetItemText(selected_));
}

void CTreeCtrl::DescribeContent(std::vector<std::string>& lines) const {
  for (int handle : ItemsInOrder()) {
    int depth = 0;
    for (int parent = GetParentItem(handle); parent != 0; parent = GetParentItem(parent)) ++depth;
    const Item* item = Get(handle);
    std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + "node " + Quoted(item->text) +
                       " image=" + Number(item->image);
    if (handle == selected_) line += " selected";
    if (item->expanded) line += " expanded";
    lines.push_back(line);
  }
}

// ---- CTabCtrl

bool CTabCtrl::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kTab, "", style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, std::string_view text) {
  if (index < 0) return kErr;
  index = std::min(index, GetItemCount());
  items_.insert(items_.begin() + index, std::string(text));
  if (selection_ >= index) ++selection_;
  Changed(Change::kContent);
  return index;
}

bool CTabCtrl::DeleteAllItems() {
  items_.clear();
  selection_ = -1;
  Changed(Change::kContent);
  return true;
}

std::string CTabCtrl::GetItemText(int index) const {
  if (index < 0 || index >= GetItemCount()) return {};
  return items_[static_cast<size_t>(index)];
}

int CTabCtrl::SetCurSel(int index) {
  int old = selection_;
  if (index < 0 || index >= GetItemCount()) return -1;
  selection_ = index;
  if (old != index) Changed(Change::kState);
  return old;
}

bool CTabCtrl::UserSelect(int index) {
  if (index < 0 || index >= GetItemCount()) return false;
  if (index == selection_) return true;
  NotifyInfo info;
  info.code = kTcnSelChanging;
  info.item = selection_;
  if (NotifyParent(info) != 0) return false;
  SetCurSel(index);
  info.code = kTcnSelChange;
  info.item = index;
  NotifyParent(info);
  return true;
}

void CTabCtrl::DescribeState(std::string& line) const {
  line += " selection=" + Number(selection_);
  for (const std::string& item : items_) line += ' ' + Quoted(item);
}

// ---- Placeholders of the drawn controls

bool CMeter::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kMeter, "", style, rect, parent, id);
}

void CMeter::SetValue(int value) {
  value = std::clamp(value, 0, 100);
  if (value == value_) return;
  value_ = value;
  Changed(Change::kState);
}

std::string CMeter::CurrentText() const {
  return Number(value_) + "%";
}

void CMeter::DescribeState(std::string& line) const {
  line += " value=" + Number(value_);
}

bool CHistoryGraph::Create(uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kHistoryGraph, "", style, rect, parent, id);
}

void CHistoryGraph::AddSample(int value) {
  samples_.push_back(std::clamp(value, 0, 100));
  while (samples_.size() > kCapacity) samples_.pop_front();
  Changed(Change::kState);
}

void CHistoryGraph::Clear() {
  samples_.clear();
  Changed(Change::kState);
}

void CHistoryGraph::DescribeState(std::string& line) const {
  line += " samples=" + Number(static_cast<int>(samples_.size()));
  if (!samples_.empty()) line += " last=" + Number(samples_.back());
}

bool CFlatButton::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kFlatButton, text, style & ~kBsTypeMask, rect, parent, id);
}

void CFlatButton::SetHint(std::string_view hint) {
  hint_ = std::string(hint);
  Changed(Change::kState);
}

void CFlatButton::SetFramed(bool framed) {
  framed_ = framed;
  Changed(Change::kState);
}

void CFlatButton::DescribeState(std::string& line) const {
  CButton::DescribeState(line);
  if (framed_) line += " framed";
  if (!hint_.empty()) line += " hint=" + Quoted(hint_);
}

bool CHyperLink::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  return CreateWindowCore(WindowKind::kHyperlink, text, style, rect, parent, id);
}

void CHyperLink::SetUrl(std::string_view url) {
  url_ = std::string(url);
}

void CHyperLink::UserClick() {
  ++clicks_;
  NotifyParent(kBnClicked);
  OnClicked();
}

void CHyperLink::DescribeState(std::string& line) const {
  if (!url_.empty()) line += " url=" + Quoted(url_);
}

std::unique_ptr<CWnd> MakeControl(WindowKind kind) {
  switch (kind) {
    case WindowKind::kEdit:
      return std::make_unique<CEdit>();
    case WindowKind::kButton:
    case WindowKind::kCheckBox:
    case WindowKind::kRadio:
    case WindowKind::kGroupBox:
      return std::make_unique<CButton>();
    case WindowKind::kComboBox:
      return std::make_unique<CComboBox>();
    case WindowKind::kListBox:
      return std::make_unique<CListBox>();
    case WindowKind::kListView:
      return std::make_unique<CListCtrl>();
    case WindowKind::kProgress:
      return std::make_unique<CProgressCtrl>();
    case WindowKind::kSpin:
      return std::make_unique<CSpinButtonCtrl>();
    case WindowKind::kIpAddress:
      return std::make_unique<CIPAddressCtrl>();
    case WindowKind::kTree:
      return std::make_unique<CTreeCtrl>();
    case WindowKind::kTab:
      return std::make_unique<CTabCtrl>();
    case WindowKind::kMeter:
      return std::make_unique<CMeter>();
    case WindowKind::kHistoryGraph:
      return std::make_unique<CHistoryGraph>();
    case WindowKind::kFlatButton:
      return std::make_unique<CFlatButton>();
    case WindowKind::kHyperlink:
      return std::make_unique<CHyperLink>();
    case WindowKind::kLabel:
    case WindowKind::kPicture:
    default:
      return std::make_unique<CStatic>();
  }
}

}  // namespace wlan
