// CPropertyPage and CPropertySheet with the activation and button rules of the platform's property sheets
// as the framework passes them on (docs/framework.md has the sequences).
#pragma once

#include <string>
#include <vector>

#include "framework/controls.h"
#include "framework/dialog.h"

namespace wlan {

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  // caption_id, when not 0, is a string resource used as the title.
  explicit CPropertyPage(int template_id, int caption_id = 0);
  explicit CPropertyPage(const DialogTemplate& dialog_template);

  // The page becomes active. The first time after its window was made it only returns true (its controls
  // were filled by OnInitDialog); later it shows the members (UpdateData(false)). False asks the sheet to
  // activate the next page instead.
  virtual bool OnSetActive();
  // The page stops being active (another page, OK, Apply): reads the controls (UpdateData(true)); false keeps
  // it active.
  virtual bool OnKillActive();
  // OK or Apply reached this page: calls OnOK; false keeps the sheet open on the current page.
  virtual bool OnApply();
  // Cancel reached this page: calls OnCancel.
  virtual void OnReset();
  // Cancel was pressed while this page is active; false keeps the sheet open.
  virtual bool OnQueryCancel();
  // Unlike a dialog's, a page's OK and Cancel do not end anything.
  void OnOK() override {}
  void OnCancel() override {}
  // Pages run inside a sheet only.
  int DoModal() override { return -1; }

  // Marks the page changed (enables the sheet's Apply) or unchanged.
  void SetModified(bool changed = true);
  bool IsModified() const { return modified_; }
  // A title replaces the template's caption.
  void SetTitle(std::string title);
  // The title if set, else the caption string, else the template's caption.
  std::string Caption() const;
  uint32_t PageFlags() const { return flags_; }
  void SetPageFlags(uint32_t flags) { flags_ = flags; }
  CPropertySheet* GetSheet() const { return sheet_; }

 private:
  friend class CPropertySheet;
  CPropertySheet* sheet_ = nullptr;
  bool first_set_active_ = true;
  bool modified_ = false;
  uint32_t flags_ = kPspHasHelp;
  std::string title_;
  int caption_id_ = 0;
};

class CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(std::string caption = {}, CWnd* parent = nullptr, int select_page = 0);
  CPropertySheet(Ui& ui, std::string caption = {}, CWnd* parent = nullptr, int select_page = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  // The start page while the sheet has no window.
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
  // With a window: deactivates the active page (which may refuse: false) and activates index, the same
  // page again too. Without: sets the start page.
  bool SetActivePage(int index);
  bool SetActivePage(CPropertyPage* page);
  void SetTitle(std::string title);
  // The sheet's flags (kPshNoApplyNow, kPshHasHelp...); they matter when the window is made.
  uint32_t Flags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

  // Runs the sheet modally: IDOK or IDCANCEL, what EndDialog was given, or -1 if it could not be made.
  virtual int DoModal();
  // A modeless sheet, without OK, Cancel, Apply and Help buttons. OK and Cancel leave it open (HasEnded).
  bool Create(CWnd* parent = nullptr);
  // Ends a modal run with result, without telling the pages; destroys a modeless sheet.
  void EndDialog(int result);
  bool IsModal() const { return modal_ != nullptr; }
  bool HasEnded() const { return ended_; }
  int Result() const { return result_; }
  // kPsbtnOk, kPsbtnCancel, kPsbtnApplyNow, kPsbtnHelp as if the button were clicked.
  bool PressButton(int button);
  bool IsApplyEnabled() const;
  CTabCtrl* GetTabControl() { return &tab_; }

  // The sheet's WM_INITDIALOG: activates the start page. Derived sheets call it first.
  virtual bool OnInitDialog();
  int DialogDefaultId() const override { return kIdOk; }

 protected:
  // Makes the tab strip (or what replaces it) once the sheet's window exists.
  virtual void CreateNavigation();
  // Room left of the pages for the navigation.
  virtual int NavigationWidth() const { return 0; }
  // Where pages go, in the sheet.
  Rect PageArea() const { return page_rect_; }
  // The active page changed (by any road): keep the navigation in step.
  virtual void OnActivePageChanged(int index);
  // Deactivates the active page; false if it refused.
  bool KillActiveCurrentPage();
  // Activates index (and the following pages if it refuses) without deactivating the current one first.
  bool ActivatePageNoKill(int index);
  // Hides the page on display without deactivating it (an empty tree node is shown instead).
  void HideShownPage();
  int ShownPage() const { return shown_; }

  LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam) override;
  LResult DefWindowProc(uint32_t message, WParam wparam, LParam lparam) override;
  bool OnCommand(WParam wparam, LParam lparam) override;
  bool OnNotify(WParam wparam, LParam lparam, LResult* result) override;
  void OnDestroyed() override;

  CTabCtrl tab_;
  Rect page_rect_;

 private:
  friend class CPropertyPage;
  bool MakeSheetWindow(bool modeless);
  bool CreatePageWindow(int index);
  void PageChanged(CPropertyPage* page, bool modified);
  void UpdateButtons();
  bool ApplyAll();
  void DoOk();
  void DoApply();
  void DoCancel();
  void EndSheet(int result);

  std::vector<CPropertyPage*> pages_;
  int start_page_ = 0;
  int active_ = -1;
  int shown_ = -1;
  uint32_t flags_ = kPshHasHelp;
  CWnd* parent_hint_ = nullptr;
  ModalFrame* modal_ = nullptr;
  bool modeless_ = false;
  bool ended_ = false;
  int result_ = 0;
  CButton ok_;
  CButton cancel_;
  CButton apply_;
  CButton help_;
};

}  // namespace wlan
