// The controls pages use, with the Win32 behaviour the pages rely on: which operations notify the parent
// and which do not, selection rules, limits. State lives here; a backend mirrors it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/wnd.h"

namespace wlan {

// Image lists hold picture resource ids; only their count and ids matter to the framework.
class CImageList {
 public:
  bool Create(int cx, int cy);
  // A strip bitmap cut into images cx wide: strip_width / cx images of one bitmap resource.
  bool CreateStrip(int bitmap_id, int cx, int strip_width, uint32_t mask_colour);
  // Returns the new image's index.
  int Add(int picture_id);
  int GetImageCount() const { return static_cast<int>(pictures_.size()); }
  int BitmapId() const { return bitmap_id_; }
  int ImageWidth() const { return cx_; }
  int ImageHeight() const { return cy_; }
  // The picture resource of each image (the strip's bitmap for every image of a strip).
  const std::vector<int>& Pictures() const { return pictures_; }
  bool IsCreated() const { return created_; }
  void DeleteImageList();

 private:
  bool created_ = false;
  int bitmap_id_ = 0;
  int cx_ = 0;
  int cy_ = 0;
  std::vector<int> pictures_;
};

// What a control keeps of an image list given to it: enough for a backend to draw the images.
struct ImageListRef {
  int bitmap_id = 0;
  int count = 0;
  int cx = 0;
  int cy = 0;
  std::vector<int> pictures;
  bool operator==(const ImageListRef&) const = default;

  // Empty when there is no list or it was never made.
  static ImageListRef Of(const CImageList* list);
};

// A text label, or a picture label (kind kPicture).
class CStatic : public CWnd {
 public:
  CStatic() : CWnd(WindowKind::kLabel) {}
  bool Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id = 0);
  void SetIcon(int icon);
  int GetIcon() const { return picture_; }
  void SetBitmap(int bitmap) { SetIcon(bitmap); }
  void DescribeState(std::string& line) const override;
};

class CEdit : public CWnd {
 public:
  // Win32's limit before LimitText is called.
  static constexpr int kDefaultLimit = 30000;

  CEdit() : CWnd(WindowKind::kEdit) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  // Limits what the user can type (not what SetWindowText sets); 0 is the largest limit.
  void LimitText(int max_chars = 0);
  int GetLimitText() const { return limit_; }
  void SetReadOnly(bool read_only = true);
  bool IsReadOnly() const { return (style_ & kEsReadOnly) != 0; }
  bool IsPassword() const { return (style_ & kEsPassword) != 0; }
  bool IsNumber() const { return (style_ & kEsNumber) != 0; }
  // What typing text as a user gives: digits only in a number edit, upper case if asked, cut at the limit.
  // truncated tells whether the limit cut it.
  std::string FilterTyped(std::string_view text, bool* truncated) const;
  // Replaces the text as the user's typing does.
  void UserReplaceText(std::string text, bool truncated);
  std::string ShownText() const override;
  void DescribeState(std::string& line) const override;

 protected:
  void ApplyText(std::string text) override;
  void OnFocusChange(bool gained) override;

 private:
  void SendChange();
  int limit_ = kDefaultLimit;
};

// Push button, check box, radio button or group box, chosen by the kind (or the style at Create).
class CButton : public CWnd {
 public:
  CButton() : CWnd(WindowKind::kButton) {}
  // The button type of style (kBsAutoCheckBox, kBsAutoRadioButton...) chooses the kind.
  bool Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id);
  // 0 unchecked, 1 checked, 2 indeterminate (three-state only). No notification.
  void SetCheck(int check);
  int GetCheck() const { return check_; }
  void SetBitmap(int bitmap);
  int GetBitmap() const { return picture_; }
  bool IsAutomatic() const { return automatic_; }
  bool IsThreeState() const { return three_state_; }
  bool IsDefault() const { return (style_ & kBsTypeMask) == kBsDefPushButton; }
  // A click as the user makes it: toggles automatic check boxes, checks automatic radios (unchecking the
  // others of the group), then BN_CLICKED.
  virtual void UserClick();
  // The radio buttons of this button's group, in order (from the previous kWsGroup to the next).
  std::vector<CButton*> RadioGroup();
  void DescribeState(std::string& line) const override;

 protected:
  explicit CButton(WindowKind kind) : CWnd(kind) {}
  void SetTypeFromStyle(uint32_t style);
  void InitFromItem(const DialogItem& item) override;
  void OnFocusChange(bool gained) override;

  int check_ = 0;
  bool automatic_ = true;
  bool three_state_ = false;
};

// Items of a combo box or list box.
class CItemListControl : public CWnd {
 public:
  int GetCount() const { return static_cast<int>(items_.size()); }
  int GetCurSel() const { return selection_; }
  // Returns the index, or kErr (selection cleared) when index is not an item.
  int SetCurSel(int index);
  // Returns the new item's index: at the end, or in case-insensitive order in a sorted control.
  int AddString(std::string_view text);
  // index -1 is the end; returns the index or kErr.
  int InsertString(int index, std::string_view text);
  // Returns the number of items left, or kErr.
  int DeleteString(int index);
  void ResetContent();
  std::string GetItemText(int index) const;
  int GetItemTextLen(int index) const;
  // Case-insensitive; the search starts after start (-1: from the top) and wraps. kErr if none.
  int FindString(int start, std::string_view prefix) const;
  int FindStringExact(int start, std::string_view text) const;
  int SelectString(int start, std::string_view prefix);
  int SetItemData(int index, uintptr_t data);
  uintptr_t GetItemData(int index) const;
  bool IsSorted() const;
  void DescribeState(std::string& line) const override;
  void DescribeContent(std::vector<std::string>& lines) const override;
  bool DefaultKey(uint32_t vk) override;
  // The notification code of a selection change by the user.
  virtual uint16_t SelChangeCode() const = 0;

 protected:
  explicit CItemListControl(WindowKind kind) : CWnd(kind) {}

 private:
  struct Item {
    std::string text;
    uintptr_t data = 0;
  };
  int Find(int start, std::string_view text, bool exact) const;
  std::vector<Item> items_;
  int selection_ = -1;
};

// A drop-down list: its text is the selected item; SetWindowText does nothing.
class CComboBox : public CItemListControl {
 public:
  CComboBox() : CItemListControl(WindowKind::kComboBox) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  std::string GetLBText(int index) const { return GetItemText(index); }
  int GetLBTextLen(int index) const { return GetItemTextLen(index); }
  uint16_t SelChangeCode() const override { return kCbnSelChange; }

 protected:
  std::string CurrentText() const override { return GetItemText(GetCurSel()); }
  void ApplyText(std::string) override {}
  void OnFocusChange(bool gained) override;
};

class CListBox : public CItemListControl {
 public:
  CListBox() : CItemListControl(WindowKind::kListBox) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  std::string GetText(int index) const { return GetItemText(index); }
  uint16_t SelChangeCode() const override { return kLbnSelChange; }

 protected:
  void OnFocusChange(bool gained) override;
};

class CListCtrl : public CWnd {
 public:
  struct Column {
    std::string heading;
    int format = 0;
    int width = 0;
  };
  struct Row {
    std::vector<std::string> cells;
    int image = -1;
    uint32_t state = 0;
    uintptr_t data = 0;
  };

  CListCtrl() : CWnd(WindowKind::kListView) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);

  int InsertColumn(int column, std::string_view heading, int format = 0, int width = -1);
  bool DeleteColumn(int column);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  bool SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  const std::vector<Column>& Columns() const { return columns_; }

  // Returns the row index (row is clamped to the end) and sends LVN_INSERTITEM.
  int InsertItem(int row, std::string_view text, int image = -1);
  bool DeleteItem(int row);
  bool DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(rows_.size()); }
  // Column 0 is the item; others need a column.
  bool SetItemText(int row, int column, std::string_view text);
  std::string GetItemText(int row, int column) const;
  bool SetItemImage(int row, int image);
  int GetItemImage(int row) const;
  bool SetItemData(int row, uintptr_t data);
  uintptr_t GetItemData(int row) const;
  // Changes kLvisSelected / kLvisFocused with LVN_ITEMCHANGING (a non-zero answer keeps the row as it was)
  // and LVN_ITEMCHANGED, as Win32 does for the program's changes too; row -1 is every row. A single-selection
  // list drops the other selection first.
  bool SetItemState(int row, uint32_t state, uint32_t mask);
  uint32_t GetItemState(int row, uint32_t mask) const;
  // The next row after start (-1: the first) with the flags (kLvniSelected, kLvniFocused), -1 if none.
  int GetNextItem(int start, uint32_t flags) const;
  int GetSelectedCount() const;
  int GetSelectionMark() const { return selection_mark_; }
  int SetSelectionMark(int row);
  bool EnsureVisible(int row, bool partial_ok);
  uint32_t SetExtendedStyle(uint32_t style);
  uint32_t GetExtendedStyle() const { return extended_style_; }
  void SetImageList(const CImageList* list, int which);
  ImageListRef GetImageList(int which) const;
  const std::vector<Row>& Rows() const { return rows_; }
  bool IsSingleSelection() const { return (style_ & kLvsSingleSel) != 0; }

  // A click on row (-1: empty space) as the user makes it: focus, selection, then NM_CLICK.
  void UserClick(int row);
  void UserDoubleClick(int row);
  // Selects row as right-clicking does, then NM_RCLICK.
  void UserRightClick(int row);
  // Moves the selection to row as the keyboard does (no click notification).
  void UserSelect(int row);
  bool DefaultKey(uint32_t vk) override;
  void DescribeState(std::string& line) const override;
  void DescribeContent(std::vector<std::string>& lines) const override;

 protected:
  void OnFocusChange(bool gained) override;

 private:
  bool ChangeState(int row, uint32_t state, uint32_t mask);
  void SelectOnly(int row);
  void ClickNotify(uint32_t code, int row);

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  int selection_mark_ = -1;
  uint32_t extended_style_ = 0;
  ImageListRef small_images_;
  ImageListRef normal_images_;
};

class CProgressCtrl : public CWnd {
 public:
  CProgressCtrl() : CWnd(WindowKind::kProgress) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Returns the previous position; the position stays inside the range.
  int SetPos(int pos);
  int GetPos() const { return pos_; }
  int OffsetPos(int delta);
  int SetStep(int step);
  // Advances by the step, starting over from the lower end past the upper end; returns the previous.
  int StepIt();
  void DescribeState(std::string& line) const override;

 private:
  int Clamp(int value) const;
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
  int step_ = 10;
};

// An up-down control. With kUdsSetBuddyInt it writes its position into the buddy (thousands separated unless
// kUdsNoThousands) and reads it back from there; with kUdsAutoBuddy the buddy is the control made before it.
class CSpinButtonCtrl : public CWnd {
 public:
  CSpinButtonCtrl() : CWnd(WindowKind::kSpin) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  // Win32's range before SetRange: 100 (lower) to 0 (upper).
  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Returns the previous position; clamped to the range; updates the buddy.
  int SetPos(int pos);
  // Reads the buddy first (a number inside the range becomes the position).
  int GetPos();
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const { return buddy_; }
  // The arrows as the user presses them: +1 up (towards the upper end), -1 down. UDN_DELTAPOS (a non-zero
  // answer refuses), the new position and buddy text, then WM_VSCROLL to the parent.
  void UserSpin(int steps);
  void DescribeState(std::string& line) const override;

 protected:
  void OnCreated() override;

 private:
  void UpdateBuddy();
  void SyncFromBuddy();
  int lower_ = 100;
  int upper_ = 0;
  int pos_ = 0;
  CWnd* buddy_ = nullptr;
};

// The IP address control: four fields of 0..255, each may be blank. Setting or clearing the address sends
// EN_CHANGE once per field, as its four field edits do.
class CIPAddressCtrl : public CWnd {
 public:
  CIPAddressCtrl() : CWnd(WindowKind::kIpAddress) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  void SetAddress(uint8_t f0, uint8_t f1, uint8_t f2, uint8_t f3);
  // The first field in the high byte.
  void SetAddress(uint32_t address);
  // Returns the number of fields that are not blank; blank fields read as 0.
  int GetAddress(uint8_t& f0, uint8_t& f1, uint8_t& f2, uint8_t& f3) const;
  int GetAddress(uint32_t& address) const;
  void ClearAddress();
  bool IsBlank() const;
  // Typing "a.b.c.d" (fields may be empty, values above 255 become 255); false if it is not that form.
  bool UserType(std::string_view text);
  void DescribeState(std::string& line) const override;

 protected:
  std::string CurrentText() const override;
  void ApplyText(std::string) override {}
  void OnFocusChange(bool gained) override;

 private:
  void SetFields(const std::array<std::optional<uint8_t>, 4>& fields, bool by_user);
  std::array<std::optional<uint8_t>, 4> fields_;
};

class CTreeCtrl : public CWnd {
 public:
  static constexpr int kRoot = 0;
  static constexpr int kFirst = -1;
  static constexpr int kLast = -2;
  static constexpr int kExpand = 2;
  static constexpr int kCollapse = 1;
  static constexpr int kToggle = 3;

  CTreeCtrl() : CWnd(WindowKind::kTree) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  // Returns the new item's handle (> 0), 0 on failure. after: kFirst, kLast or a sibling's handle.
  int InsertItem(std::string_view text, int image = -1, int selected_image = -1, int parent = kRoot,
                 int after = kLast);
  // Removes the item and its children; if the selection was among them there is none.
  bool DeleteItem(int item);
  bool DeleteAllItems();
  int GetCount() const { return static_cast<int>(items_.size()); }
  std::string GetItemText(int item) const;
  bool SetItemText(int item, std::string_view text);
  bool GetItemImage(int item, int& image, int& selected_image) const;
  bool SetItemImage(int item, int image, int selected_image);
  bool SetItemData(int item, uintptr_t data);
  uintptr_t GetItemData(int item) const;
  int GetRootItem() const;
  int GetParentItem(int item) const;
  int GetChildItem(int item) const;
  int GetNextSiblingItem(int item) const;
  int GetPrevSiblingItem(int item) const;
  bool ItemHasChildren(int item) const;
  int GetSelectedItem() const { return selected_; }
  // Selects item (0: none) with TVN_SELCHANGING (a non-zero answer refuses) and TVN_SELCHANGED, expanding
  // its parents. The same item again does nothing.
  bool SelectItem(int item);
  bool Expand(int item, int code);
  bool IsExpanded(int item) const;
  void SetImageList(const CImageList* list, int which);
  ImageListRef GetImageList() const { return images_; }
  // Every item in display order (parents before children), expanded or not.
  std::vector<int> ItemsInOrder() const;
  // Selection as the user makes it, with action kTvcByMouse.
  bool UserSelect(int item);
  void DescribeState(std::string& line) const override;
  void DescribeContent(std::vector<std::string>& lines) const override;

 protected:
  void OnFocusChange(bool gained) override;

 private:
  struct Item {
    int handle = 0;
    std::string text;
    int image = -1;
    int selected_image = -1;
    int parent = kRoot;
    std::vector<int> children;
    bool expanded = false;
    uintptr_t data = 0;
  };
  Item* Get(int item);
  const Item* Get(int item) const;
  std::vector<int>& ChildList(int parent);
  const std::vector<int>* ChildList(int parent) const;
  bool Select(int item, uint32_t action);
  void Collect(int parent, std::vector<int>& out) const;

  std::vector<Item> items_;  // in handle order
  std::vector<int> roots_;
  int next_handle_ = 1;
  int selected_ = 0;
  ImageListRef images_;
};

class CTabCtrl : public CWnd {
 public:
  CTabCtrl() : CWnd(WindowKind::kTab) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  int InsertItem(int index, std::string_view text);
  bool DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  std::string GetItemText(int index) const;
  // Returns the previous selection; no notification.
  int SetCurSel(int index);
  int GetCurSel() const { return selection_; }
  // TCN_SELCHANGING (a non-zero answer refuses), then TCN_SELCHANGE.
  bool UserSelect(int index);
  void DescribeState(std::string& line) const override;

 private:
  std::vector<std::string> items_;
  int selection_ = -1;
};

// Placeholder of the program's gradient meter: a value 0..100 shown as "N%".
class CMeter : public CWnd {
 public:
  CMeter() : CWnd(WindowKind::kMeter) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  void SetValue(int value);
  int GetValue() const { return value_; }
  void DescribeState(std::string& line) const override;

 protected:
  std::string CurrentText() const override;
  void ApplyText(std::string) override {}

 private:
  int value_ = 0;
};

// Placeholder of the scrolling history graph: one sample (0..100) per tick, the latest kCapacity kept.
class CHistoryGraph : public CWnd {
 public:
  static constexpr size_t kCapacity = 100;
  CHistoryGraph() : CWnd(WindowKind::kHistoryGraph) {}
  bool Create(uint32_t style, const Rect& rect, CWnd* parent, int id);
  void AddSample(int value);
  void Clear();
  const std::deque<int>& Samples() const { return samples_; }
  void DescribeState(std::string& line) const override;

 private:
  std::deque<int> samples_;
};

// Placeholder of the flat and bitmap buttons: a push button with a picture, a hover hint and a frame.
class CFlatButton : public CButton {
 public:
  CFlatButton() : CButton(WindowKind::kFlatButton) {}
  bool Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id);
  void SetHint(std::string_view hint);
  const std::string& Hint() const { return hint_; }
  void SetFramed(bool framed);
  bool IsFramed() const { return framed_; }
  void DescribeState(std::string& line) const override;

 private:
  std::string hint_;
  bool framed_ = false;
};

// Placeholder of the hyperlink label: text and target; a click sends BN_CLICKED and calls OnClicked.
class CHyperLink : public CWnd {
 public:
  CHyperLink() : CWnd(WindowKind::kHyperlink) {}
  bool Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id);
  void SetUrl(std::string_view url);
  const std::string& Url() const { return url_; }
  int Clicks() const { return clicks_; }
  void UserClick();
  void DescribeState(std::string& line) const override;

 protected:
  virtual void OnClicked() {}

 private:
  std::string url_;
  int clicks_ = 0;
};

// The control object for a template item of that kind.
std::unique_ptr<CWnd> MakeControl(WindowKind kind);

}  // namespace wlan
