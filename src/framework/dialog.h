// CDialog: a window built from a dialog template, run modally (DoModal) or modelessly (Create), with data
// exchange between controls and the members bound to them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend.h"
#include "framework/wnd.h"

namespace wlan {

class CDialog;

// Texts of the framework's own validation messages.
inline constexpr char kPromptParseInt[] = "Please enter an integer.";
inline constexpr char kPromptParseUInt[] = "Please enter a positive integer.";
inline constexpr char kPromptIntRange[] = "Please enter an integer between %d and %d.";
inline constexpr char kPromptStringSize[] = "Please enter no more than %d characters.";

// One pass of data exchange. After a failure the remaining exchanges of the pass do nothing.
class DataExchange {
 public:
  DataExchange(CDialog& dialog, bool save) : dialog_(dialog), save_(save) {}
  bool IsSaving() const { return save_; }
  bool Failed() const { return failed_; }

  // Any window's text; max_chars >= 0 refuses longer texts when saving and limits the edit when showing.
  void Text(int id, std::string& value, int max_chars = -1);
  // A decimal number in an edit; saving refuses what is not one (and what is outside the range, if given).
  void Int(int id, int& value, std::optional<std::pair<int, int>> range = std::nullopt);
  void UInt(int id, unsigned& value);
  // 0, 1 or 2; values outside show as unchecked.
  void Check(int id, int& value);
  // Index of the checked radio in the group starting at first_id, -1 if none.
  void Radio(int first_id, int& value);
  // Selected index of a combo box or list box, -1 if none.
  void ComboIndex(int id, int& value);
  void ListIndex(int id, int& value);

  // Shows prompt, moves the focus to the control and fails the pass.
  void Fail(CWnd* control, const std::string& prompt, uint32_t type);

 private:
  CWnd* Control(int id);
  void SetTextIfDifferent(CWnd& control, const std::string& text);

  CDialog& dialog_;
  bool save_;
  bool failed_ = false;
};

class CDialog : public CWnd {
 public:
  // The template is looked up in the Ui's resources when the window is made.
  explicit CDialog(int template_id, CWnd* parent = nullptr);
  CDialog(Ui& ui, int template_id, CWnd* parent = nullptr);
  // The template is given; it must outlive the dialog's windows.
  explicit CDialog(const DialogTemplate& dialog_template, CWnd* parent = nullptr);
  CDialog(Ui& ui, const DialogTemplate& dialog_template, CWnd* parent = nullptr);

  // Runs the dialog modally; its owner (the parent's top-level window or the safe owner) is disabled
  // meanwhile. Returns what EndDialog was given, -1 if the dialog could not be made.
  virtual int DoModal();
  // Makes the dialog modelessly.
  bool Create(CWnd* parent = nullptr);
  // Ends a modal run with result (after the current message); a modeless dialog is hidden.
  void EndDialog(int result);
  bool IsModal() const { return modal_ != nullptr; }

  // Shows the bound members in the controls (false) or reads the controls into them (true, with validation).
  bool UpdateData(bool save = true);

  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  // The button Enter presses when the focus is not on a push button.
  void SetDefID(int id) { def_id_ = id; }
  int GetDefID() const { return def_id_; }
  int DialogDefaultId() const override { return def_id_; }
  void GotoDlgCtrl(CWnd* control);
  int TemplateIdRequested() const { return template_id_requested_; }
  CWnd* ParentHint() const { return parent_hint_; }

 protected:
  // The binding table: one entry per control, exchanged in the order bound. Members must outlive the dialog.
  void BindText(int id, std::string& member, int max_chars = -1);
  void BindInt(int id, int& member);
  void BindInt(int id, int& member, int min, int max);
  void BindUInt(int id, unsigned& member);
  void BindCheck(int id, int& member);
  void BindRadio(int first_id, int& member);
  void BindComboIndex(int id, int& member);
  void BindListIndex(int id, int& member);
  // Runs the binding table; override to exchange more (call the base for the table).
  virtual void DoDataExchange(DataExchange& dx);

  LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam) override;
  LResult DefWindowProc(uint32_t message, WParam wparam, LParam lparam) override;
  bool OnCommand(WParam wparam, LParam lparam) override;

  const DialogTemplate* ResolveTemplate() const;
  // Makes the window and its controls from the template (kind kDialog top-level or kPage child of parent),
  // hidden; no WM_INITDIALOG yet.
  bool MakeWindow(WindowKind kind, CWnd* parent, const Rect* place = nullptr);
  // Sends WM_INITDIALOG.
  bool SendInitDialog();

 private:
  int template_id_requested_ = 0;
  const DialogTemplate* template_ = nullptr;
  CWnd* parent_hint_ = nullptr;
  ModalFrame* modal_ = nullptr;
  int def_id_ = kIdOk;
  std::vector<std::function<void(DataExchange&)>> bindings_;
};

// The owner of a modal window (the safe owner of its parent): disabled while the window runs, enabled again
// by Restore (or at the end of its scope). Restore comes before the window hides, so that hiding it hands the
// activation, and with it the focus, back to the owner; hidden first, it would leave no window of the program
// active.
class ModalOwner {
 public:
  ModalOwner(Ui& ui, CWnd* parent_hint, const CWnd& window);
  ~ModalOwner() { Restore(); }
  ModalOwner(const ModalOwner&) = delete;
  ModalOwner& operator=(const ModalOwner&) = delete;
  void Restore();

 private:
  CWnd* owner_ = nullptr;
};

// The loop of a modal run: shows wnd (normal size) if asked and it is hidden, then runs the backend's loop
// until frame ends. Used by dialogs and sheets.
int RunModal(CWnd& wnd, ModalFrame& frame, bool show);

}  // namespace wlan
