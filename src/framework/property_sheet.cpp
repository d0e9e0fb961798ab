/*
 * CPropertySheet lays out a set of CPropertyPage objects that it does not own, above a tab strip;
 * a modal sheet also gets the buttons its flags allow. Each page is told of its sheet through
 * sheet_. Page windows are made lazily on first activation. A change of page normally first asks
 * the active page to let go (OnKillActive) and then activates the new one, which may pass the
 * activation on to the next page. active_ is the page that accepted activation and shown_ the one
 * whose window is visible; a derived sheet can separate the two with HideShownPage. OK and Apply
 * ask every page that has a window to apply, Cancel resets those pages, and EndSheet records the
 * result and ends a modal loop.
 */
#include "framework/property_sheet.h"

#include <algorithm>

#include "framework/ui.h"

namespace wlan {
namespace {

// Layout in pixels: page templates are converted from dialog units before they are compared with
// kDefaultPageSize, which is the smallest page area.
constexpr int kMargin = 7;
constexpr int kTabHeight = 24;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr Rect kDefaultPageSize = {0, 0, 300, 240};

}  // namespace

// ---- CPropertyPage

CPropertyPage::CPropertyPage(int template_id, int caption_id)
    : CDialog(template_id), caption_id_(caption_id) {
  SetKind(WindowKind::kPage);
}

CPropertyPage::CPropertyPage(const DialogTemplate& dialog_template) : CDialog(dialog_template) {
  SetKind(WindowKind::kPage);
}

// The first activation after CreatePageWindow skips UpdateData(false), so the controls keep what
// OnInitDialog put in them.
bool CPropertyPage::OnSetActive() {
  if (first_set_active_) {
    first_set_active_ = false;
    return true;
  }
  UpdateData(false);
  return true;
}

bool CPropertyPage::OnKillActive() {
  return UpdateData(true);
}

bool CPropertyPage::OnApply() {
  OnOK();
  return true;
}

void CPropertyPage::OnReset() {
  OnCancel();
}

bool CPropertyPage::OnQueryCancel() {
  return true;
}

void CPropertyPage::SetModified(bool changed) {
  // Inside a sheet the flag goes through PageChanged, so the Apply button follows it; a page
  // outside a sheet only stores the flag.
  if (sheet_) {
    sheet_->PageChanged(this, changed);
  } else {
    modified_ = changed;
  }
}

void CPropertyPage::SetTitle(std::string title) {
  title_ = std::move(title);
  flags_ |= kPspUseTitle;
}

std::string CPropertyPage::Caption() const {
  // An empty title or caption string falls through to the next source, and a page without a Ui
  // skips the string resource.
  if ((flags_ & kPspUseTitle) && !title_.empty()) return title_;
  if (caption_id_ != 0 && GetUi()) {
    std::string caption = GetUi()->LoadString(caption_id_);
    if (!caption.empty()) return caption;
  }
  const DialogTemplate* dialog = ResolveTemplate();
  return dialog ? dialog->caption : std::string();
}

// ---- CPropertySheet

CPropertySheet::CPropertySheet(std::string caption, CWnd* parent, int select_page)
    : CWnd(WindowKind::kSheet), start_page_(select_page), parent_hint_(parent) {
  // text_ holds the caption before a window exists; MakeSheetWindow passes it to the window it
  // creates.
  text_ = std::move(caption);
  if (parent) ui_ = parent->GetUi();
}

CPropertySheet::CPropertySheet(Ui& ui, std::string caption, CWnd* parent, int select_page)
    : CPropertySheet(std::move(caption), parent, select_page) {
  // Delegates first and then sets ui_, so an explicit ui wins over the parent's.
  ui_ = &ui;
}

CPropertySheet::~CPropertySheet() {
  DropHandlers();
  if (IsWindow()) DestroyWindow();
  // Pages outlive the sheet, so their back pointer is cleared, but only where it still names this
  // sheet.
  for (CPropertyPage* page : pages_) {
    if (page->sheet_ == this) page->sheet_ = nullptr;
  }
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // Null and already-added pages are ignored, and a page without a Ui gets the sheet's. Once the
  // window exists, a new page also gets a tab at the end.
  if (!page || GetPageIndex(page) >= 0) return;
  pages_.push_back(page);
  page->sheet_ = this;
  if (!page->GetUi() && ui_) page->SetUi(*ui_);
  if (IsWindow() && tab_.IsWindow()) tab_.InsertItem(GetPageCount() - 1, page->Caption());
}

void CPropertySheet::RemovePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  // The active page is moved off first, to page 1 when removing page 0 and to page 0 otherwise,
  // without OnKillActive, so the removed page cannot refuse.
  if (IsWindow() && index == active_ && GetPageCount() > 1) {
    ActivatePageNoKill(index == 0 ? 1 : 0);
  }
  if (page->IsWindow()) page->DestroyWindow();
  pages_.erase(pages_.begin() + index);
  page->sheet_ = nullptr;
  // Indexes after the removed page shift down by one: removing page 0 while page 1 is active
  // leaves active_ at 0.
  if (active_ > index) --active_;
  if (shown_ > index) --shown_;
  // The tab strip is rebuilt from scratch so that tab positions match pages_ again.
  if (IsWindow()) {
    tab_.DeleteAllItems();
    for (CPropertyPage* each : pages_) tab_.InsertItem(tab_.GetItemCount(), each->Caption());
    tab_.SetCurSel(active_);
  }
  // A start page that no longer exists falls back to the first page.
  if (start_page_ >= GetPageCount()) start_page_ = 0;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return pages_[static_cast<size_t>(index)];
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

int CPropertySheet::GetActiveIndex() const {
  return IsWindow() ? active_ : start_page_;
}

bool CPropertySheet::SetActivePage(int index) {
  // Without a window, only the range is checked, and the index is kept for OnInitDialog.
  if (!IsWindow()) {
    if (index < 0 || index >= GetPageCount()) return false;
    start_page_ = index;
    return true;
  }
  if (index < 0 || index >= GetPageCount()) return false;
  // The range is checked before the active page is asked to let go, so a bad index leaves that
  // page active.
  if (!KillActiveCurrentPage()) return false;
  return ActivatePageNoKill(index);
}

bool CPropertySheet::SetActivePage(CPropertyPage* page) {
  return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(std::string title) {
  SetWindowText(title);
}

bool CPropertySheet::MakeSheetWindow(bool modeless) {
  // The page area is the largest of the default size and every page template, so no page is
  // clipped.
  Rect page_size = kDefaultPageSize;
  for (CPropertyPage* page : pages_) {
    if (!page->GetUi()) page->SetUi(*ui_);
    if (const DialogTemplate* dialog = page->ResolveTemplate()) {
      Rect size = DialogUnitsToPixels(XYWH(0, 0, dialog->rect.Width(), dialog->rect.Height()));
      page_size.right = std::max(page_size.right, size.right);
      page_size.bottom = std::max(page_size.bottom, size.bottom);
    }
  }
  int navigation = NavigationWidth();
  page_rect_ = XYWH(kMargin + navigation + (navigation > 0 ? kMargin : 0), kMargin + kTabHeight,
                    page_size.Width(), page_size.Height());
  // With the default 300x240 area and no navigation, pages sit at (7, 31) and a modal sheet is 314
  // wide (7 + 300 + 7) and 308 high (31 + 240 + 7 + 23 + 7).
  int width = page_rect_.right + kMargin;
  int height = page_rect_.bottom + kMargin + (modeless ? 0 : kButtonHeight + kMargin);
  modeless_ = modeless;
  ended_ = false;
  result_ = 0;
  // No page is active or shown until OnInitDialog runs, after the window exists.
  active_ = -1;
  shown_ = -1;
  if (!CreateWindowCore(WindowKind::kSheet, text_, kWsPopup | kWsSysMenu, XYWH(0, 0, width, height), nullptr,
                        0)) {
    return false;
  }
  CreateNavigation();
  if (!modeless) {
    // Buttons from the right: Help, Apply, Cancel, OK, as far as the sheet has them.
    int right = width - kMargin;
    int top = height - kMargin - kButtonHeight;
    // Each button takes the next 75 pixels to the left of the previous one, with a 6-pixel gap;
    // Apply starts disabled until a page is marked modified.
    auto place = [&](CButton& button, int id, const char* text, uint32_t style) {
      button.Create(GetUi() ? GetUi()->Localize(text) : std::string(text), style | kWsVisible | kWsTabStop,
                    XYWH(right - kButtonWidth, top, kButtonWidth, kButtonHeight), this, id);
      right -= kButtonWidth + kButtonGap;
    };
    if (flags_ & kPshHasHelp) place(help_, kIdHelp, "Help", kBsPushButton);
    if (!(flags_ & kPshNoApplyNow)) place(apply_, kIdApplyNow, "&Apply", kBsPushButton | kWsDisabled);
    place(cancel_, kIdCancel, "Cancel", kBsPushButton);
    place(ok_, kIdOk, "OK", kBsDefPushButton);
  }
  // Pages start unmodified for each run, so Apply reflects only changes made in this run.
  for (CPropertyPage* page : pages_) page->modified_ = false;
  return true;
}

void CPropertySheet::CreateNavigation() {
  // The tab strip covers the page area plus the tab row above it.
  tab_.Create(kWsVisible, XYWH(kMargin, kMargin, page_rect_.Width(), page_rect_.Height() + kTabHeight), this,
              kIdTabControl);
  for (CPropertyPage* page : pages_) tab_.InsertItem(tab_.GetItemCount(), page->Caption());
}

bool CPropertySheet::CreatePageWindow(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  // An existing page window is reused, and its first_set_active_ and modified_ are left as they
  // are.
  if (page->IsWindow()) return true;
  page->sheet_ = this;
  Rect place = PageArea();
  if (!page->MakeWindow(WindowKind::kPage, this, &place)) return false;
  // Set after MakeWindow and before WM_INITDIALOG, so the OnSetActive that follows knows it is the
  // first.
  page->first_set_active_ = true;
  page->modified_ = false;
  page->SendInitDialog();
  return page->IsWindow();
}

bool CPropertySheet::KillActiveCurrentPage() {
  CPropertyPage* page = GetPage(active_);
  // With no active page or no page window there is nothing to refuse, so the change goes ahead.
  if (!page || !page->IsWindow()) return true;
  Ui::DispatchScope scope(*ui_);
  return page->OnKillActive();
}

bool CPropertySheet::ActivatePageNoKill(int index) {
  if (!IsWindow()) return false;
  Ui::DispatchScope scope(*ui_);
  int target = index;
  // Each refusing page is still made and marked active before it passes the activation on. The
  // last page ends the loop even if it refuses, so refusals alone never make activation fail.
  for (;;) {
    if (!CreatePageWindow(target)) return false;
    active_ = target;
    if (tab_.IsWindow()) tab_.SetCurSel(target);
    if (pages_[static_cast<size_t>(target)]->OnSetActive() || target + 1 >= GetPageCount()) break;
    ++target;  // a page that refuses passes the activation on to the next
  }
  // A page handler may have destroyed the sheet, so this is checked before the shown pages are
  // touched.
  if (!IsWindow()) return false;
  int old = shown_;
  shown_ = target;
  // The previous page is hidden only when it still exists and differs from the new one; then the
  // new one is shown.
  if (old >= 0 && old != target && old < GetPageCount() && pages_[static_cast<size_t>(old)]->IsWindow()) {
    pages_[static_cast<size_t>(old)]->ShowWindow(kSwHide);
  }
  if (pages_[static_cast<size_t>(target)]->IsWindow())
    pages_[static_cast<size_t>(target)]->ShowWindow(kSwShow);
  OnActivePageChanged(target);
  return true;
}

void CPropertySheet::HideShownPage() {
  CPropertyPage* page = GetPage(shown_);
  if (page && page->IsWindow()) page->ShowWindow(kSwHide);
  shown_ = -1;
}

// The base only refreshes Apply and Help, which depend on the active page and the modified flags.
void CPropertySheet::OnActivePageChanged(int) {
  UpdateButtons();
}

void CPropertySheet::PageChanged(CPropertyPage* page, bool modified) {
  page->modified_ = modified;
  UpdateButtons();
}

bool CPropertySheet::IsApplyEnabled() const {
  return apply_.IsWindow() && apply_.IsWindowEnabled();
}

void CPropertySheet::UpdateButtons() {
  if (apply_.IsWindow()) {
    // Apply is enabled while any page, visited or not, is marked modified.
    bool any = std::any_of(pages_.begin(), pages_.end(), [](const CPropertyPage* p) { return p->modified_; });
    apply_.EnableWindow(any);
  }
  if (help_.IsWindow()) {
    CPropertyPage* page = GetPage(active_);
    help_.EnableWindow(page && (page->PageFlags() & kPspHasHelp));
  }
}

bool CPropertySheet::ApplyAll() {
  Ui::DispatchScope scope(*ui_);
  // Pages that were never activated have no window and are skipped. The first page that refuses
  // stops the rest and leaves every modified flag set.
  for (size_t i = 0; i < pages_.size(); ++i) {
    CPropertyPage* page = pages_[i];
    if (!page->IsWindow()) continue;
    if (!page->OnApply()) return false;
  }
  // Only after every page has applied are the flags cleared, which disables Apply.
  for (CPropertyPage* page : pages_) page->modified_ = false;
  UpdateButtons();
  return true;
}

void CPropertySheet::DoOk() {
  // The active page must let go before anything is applied; if it refuses, the sheet stays open on
  // it.
  if (!KillActiveCurrentPage()) return;
  if (!ApplyAll()) return;
  EndSheet(kIdOk);
}

void CPropertySheet::DoApply() {
  if (!KillActiveCurrentPage()) return;
  if (!ApplyAll()) return;
  // The page was deactivated to check it; it becomes active again.
  if (CPropertyPage* page = GetPage(active_); page && page->IsWindow()) page->OnSetActive();
}

void CPropertySheet::DoCancel() {
  Ui::DispatchScope scope(*ui_);
  CPropertyPage* page = GetPage(active_);
  if (page && page->IsWindow() && !page->OnQueryCancel()) return;
  // The loop runs over a copy, so a page whose OnReset changes the page list does not disturb it.
  for (CPropertyPage* each : std::vector<CPropertyPage*>(pages_)) {
    if (each->IsWindow()) each->OnReset();
  }
  EndSheet(kIdCancel);
}

void CPropertySheet::EndSheet(int result) {
  result_ = result;
  ended_ = true;
  // EndModalLoop is called once per run, however often EndSheet is called; a modeless sheet only
  // records the result and stays open.
  if (modal_) {
    modal_->result = result;
    if (!modal_->ended) {
      modal_->ended = true;
      ui_->Backend().EndModalLoop(*modal_);
    }
  }
}

bool CPropertySheet::PressButton(int button) {
  if (!IsWindow()) return false;
  switch (button) {
    case kPsbtnOk:
      DoOk();
      return true;
    case kPsbtnCancel:
      DoCancel();
      return true;
    case kPsbtnApplyNow:
      DoApply();
      return true;
    case kPsbtnHelp:
      // Help goes through the sheet's own WM_COMMAND, which OnCommand passes to the active page.
      SendMessage(kWmCommand, MakeWParam(kIdHelp, kBnClicked), 0);
      return true;
    default:
      return false;
  }
}

int CPropertySheet::DoModal() {
  // A Ui can still come from the parent given at construction, if the sheet had none then.
  if (!ui_ && parent_hint_) ui_ = parent_hint_->GetUi();
  // Refused when the sheet is already open or has no pages.
  if (!ui_ || IsWindow() || pages_.empty()) return -1;
  Ui& ui = *ui_;
  ModalOwner owner(ui, parent_hint_, *this);
  if (!MakeSheetWindow(false)) return -1;
  ModalFrame frame;
  frame.window = this;
  // modal_ is set before WM_INITDIALOG, so a start page that cannot be activated ends this run
  // through EndSheet.
  modal_ = &frame;
  ui.PushModal(this);
  SendMessage(kWmInitDialog);
  RunModal(*this, frame, true);
  // The sheet is hidden and destroyed only after the owner is restored; the result is the one
  // EndSheet stored in frame.
  owner.Restore();
  if (IsWindow()) ShowWindow(kSwHide);
  ui.PopModal(this);
  modal_ = nullptr;
  DestroyWindow();
  return frame.result;
}

bool CPropertySheet::Create(CWnd* parent) {
  if (parent) parent_hint_ = parent;
  if (!ui_ && parent_hint_) ui_ = parent_hint_->GetUi();
  if (!ui_ || IsWindow() || pages_.empty()) return false;
  if (!MakeSheetWindow(true)) return false;
  SendMessage(kWmInitDialog);
  // WM_INITDIALOG may have destroyed the sheet, hence the checks; otherwise it is shown unless its
  // style already made it visible.
  if (IsWindow() && !HasVisibleStyle()) ShowWindow(kSwShowNormal);
  return IsWindow();
}

void CPropertySheet::EndDialog(int result) {
  if (modal_) {
    EndSheet(result);
  } else if (IsWindow()) {
    // A modeless sheet records the result before destroying its window, so HasEnded and Result
    // stay readable afterwards.
    result_ = result;
    ended_ = true;
    DestroyWindow();
  }
}

bool CPropertySheet::OnInitDialog() {
  // The start page is clamped to the pages that exist: start page 5 with 3 pages activates page 2.
  int start = std::clamp(start_page_, 0, std::max(0, GetPageCount() - 1));
  if (!ActivatePageNoKill(start)) {
    EndSheet(-1);
    return false;
  }
  return true;
}

void CPropertySheet::OnDestroyed() {
  active_ = -1;
  shown_ = -1;
}

LResult CPropertySheet::OnWndMsg(uint32_t message, WParam wparam, LParam lparam) {
  // WM_INITDIALOG is handled here without reaching CWnd::OnWndMsg, and OnInitDialog's answer
  // becomes the message result.
  if (message == kWmInitDialog) return OnInitDialog() ? 1 : 0;
  return CWnd::OnWndMsg(message, wparam, lparam);
}

LResult CPropertySheet::DefWindowProc(uint32_t message, WParam wparam, LParam lparam) {
  // The close box and the system menu's Close go through DoCancel, so the active page can keep the
  // sheet open; the low four bits of a system command are masked off before comparing.
  if (message == kWmClose || (message == kWmSysCommand && (wparam & 0xFFF0) == kScClose)) {
    DoCancel();
    return 0;
  }
  return CWnd::DefWindowProc(message, wparam, lparam);
}

bool CPropertySheet::OnCommand(WParam wparam, LParam lparam) {
  // Handlers reached through CWnd come first; only clicks on the sheet's buttons fall through to
  // the built-in actions.
  if (CWnd::OnCommand(wparam, lparam)) return true;
  if (HighWord(wparam) != kBnClicked) return false;
  switch (LowWord(wparam)) {
    case kIdOk:
      DoOk();
      return true;
    case kIdCancel:
      DoCancel();
      return true;
    case kIdApplyNow:
      DoApply();
      return true;
    case kIdHelp:
      // The sheet's Help button is forwarded to the active page as a click of kIdHelp.
      if (CPropertyPage* page = GetActivePage(); page && page->IsWindow()) {
        page->SendMessage(kWmCommand, MakeWParam(kIdHelp, kBnClicked), 0);
      }
      return true;
    default:
      return false;
  }
}

bool CPropertySheet::OnNotify(WParam wparam, LParam lparam, LResult* result) {
  if (CWnd::OnNotify(wparam, lparam, result)) return true;
  const NotifyInfo& info = NotifyFromLParam(lparam);
  // Only notifications from the sheet's own tab strip are handled.
  if (info.from != &tab_) return false;
  // The active page is asked to let go on TCN_SELCHANGING, and a nonzero result keeps the tab
  // strip on the current tab when it refuses.
  if (info.code == kTcnSelChanging) {
    *result = KillActiveCurrentPage() ? 0 : 1;
    return true;
  }
  if (info.code == kTcnSelChange) {
    // The page was already deactivated during TCN_SELCHANGING, so it is not asked again.
    ActivatePageNoKill(tab_.GetCurSel());
    *result = 0;
    return true;
  }
  return false;
}

}  // namespace wlan
