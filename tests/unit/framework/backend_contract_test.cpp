// What a mirroring backend is told: every change of state names its part, and only windows that exist are
// reported. A Win32 backend relies on this to keep native controls in step.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "framework/ui_fixture.h"

namespace wlan::testing_ui {
namespace {

// Passes everything to the headless backend and notes the changes it is told about.
class RecordingBackend final : public UiBackend {
 public:
  // Every override forwards to inner_. The four below also note what they were told, in call
  // order.
  explicit RecordingBackend(HeadlessBackend& inner) : inner_(inner) {}

  // Windows are noted before the headless backend creates them, so created holds creation order.
  // Parents precede the controls added to them later.
  void CreateNative(CWnd& wnd) override {
    created.push_back(&wnd);
    inner_.CreateNative(wnd);
  }
  void DestroyNative(CWnd& wnd) override {
    destroyed.push_back(&wnd);
    inner_.DestroyNative(wnd);
  }
  // Changes are only expected for windows the backend has created. Such windows have a non-zero
  // NativeId.
  void Changed(CWnd& wnd, Change what) override {
    EXPECT_NE(wnd.NativeId(), 0u) << "a change of a window the backend never made";
    changes.push_back({wnd.GetDlgCtrlID(), what});
    // Only top-level windows, those without a parent, are recorded in shown. Each entry pairs the
    // visible style with whether the window is minimised.
    if (what == Change::kVisible && !wnd.GetParent())
      shown.push_back({wnd.HasVisibleStyle(), wnd.IsIconic()});
    inner_.Changed(wnd, what);
  }
  bool SetTimer(CWnd& wnd, uint32_t id, uint32_t ms) override { return inner_.SetTimer(wnd, id, ms); }
  bool KillTimer(CWnd& wnd, uint32_t id) override { return inner_.KillTimer(wnd, id); }
  bool PostMessage(CWnd& wnd, uint32_t message, WParam wparam, LParam lparam) override {
    return inner_.PostMessage(wnd, message, wparam, lparam);
  }
  uint32_t RegisterWindowMessage(std::string_view name) override {
    return inner_.RegisterWindowMessage(name);
  }
  void RunModalLoop(ModalFrame& frame) override { inner_.RunModalLoop(frame); }
  void EndModalLoop(ModalFrame& frame) override { inner_.EndModalLoop(frame); }
  int MessageBox(const MessageBoxRequest& request) override { return inner_.MessageBox(request); }
  uint32_t TrackPopupMenu(const CMenu& menu, uint32_t flags, Point at, CWnd* owner) override {
    return inner_.TrackPopupMenu(menu, flags, at, owner);
  }
  bool NotifyIcon(NotifyIconOp op, const NotifyIconData& data) override {
    return inner_.NotifyIcon(op, data);
  }
  Point CursorPos() override { return inner_.CursorPos(); }
  WindowId FindWindow(std::string_view caption) override { return inner_.FindWindow(caption); }
  bool SetForegroundWindow(WindowId window) override { return inner_.SetForegroundWindow(window); }
  bool ShowWindow(WindowId window, int command) override { return inner_.ShowWindow(window, command); }
  bool IsUiThread() const override { return inner_.IsUiThread(); }
  HeldObjects Held() const override { return inner_.Held(); }

  std::vector<CWnd*> created;
  std::vector<CWnd*> destroyed;
  // Each change is stored as (control id, change). The dialog itself appears with id 0, which is
  // what the icon case expects.
  std::vector<std::pair<int, Change>> changes;
  // A top-level window's state at each change of its visibility: shown, minimised.
  std::vector<std::pair<bool, bool>> shown;

 private:
  HeadlessBackend& inner_;
};

// The template below has ten controls with ids 1 to 10. Together with the dialog and one extra
// button, that gives the twelve destructions counted later.
enum Id { kLabel = 1, kEdit, kBox, kCombo, kList, kProgress, kTree, kIp, kMeter, kPicture };
constexpr int kTemplate = 700;

class BackendContractTest : public UiTest {
 public:  // the cases' lambdas reach in through a reference to the fixture
  BackendContractTest() {
    AddDialog(kTemplate, "Mirror",
              {{.kind = WindowKind::kLabel, .id = kLabel, .text = "label"},
               {.kind = WindowKind::kEdit, .id = kEdit},
               {.kind = WindowKind::kCheckBox, .id = kBox},
               {.kind = WindowKind::kComboBox, .id = kCombo},
               {.kind = WindowKind::kListView, .id = kList, .style = kLvsReport},
               {.kind = WindowKind::kProgress, .id = kProgress},
               {.kind = WindowKind::kTree, .id = kTree},
               {.kind = WindowKind::kIpAddress, .id = kIp},
               {.kind = WindowKind::kMeter, .id = kMeter},
               {.kind = WindowKind::kPicture, .id = kPicture, .picture = 128}});
  }
  template <class T>
  T& Get(int id) {
    return *dialog_.GetDlgItemAs<T>(id);
  }

  // The members depend on their order: recording_ wraps the fixture's backend_, mirrored_ uses
  // recording_, and dialog_ uses mirrored_. Only windows of mirrored_ are therefore recorded.
  RecordingBackend recording_{backend_};
  Ui mirrored_{recording_, &resources_};
  CDialog dialog_{mirrored_, kTemplate};
};

TEST_F(BackendContractTest, EveryWindowIsMadeOnceParentsFirst) {
  ASSERT_TRUE(dialog_.Create());
  ASSERT_FALSE(recording_.created.empty());
  EXPECT_EQ(recording_.created.front(), &dialog_);
  std::set<WindowId> ids{dialog_.NativeId()};
  for (CWnd* child : dialog_.Children()) {
    EXPECT_NE(child->NativeId(), 0u);
    ids.insert(child->NativeId());
  }
  EXPECT_EQ(ids.size(), dialog_.Children().size() + 1);
  // The template's controls are made during the dialog's single CreateNative call, not one by one.
  EXPECT_EQ(recording_.created.size(), 1u);  // the controls came with their dialog
  CButton extra;
  // A control created after the dialog gets its own CreateNative call.
  ASSERT_TRUE(extra.Create("Extra", kWsVisible, XYWH(0, 0, 10, 10), &dialog_, 99));
  EXPECT_EQ(recording_.created.back(), &extra);
  dialog_.DestroyWindow();
  EXPECT_EQ(recording_.destroyed.size(), 12u);       // the dialog, its 10 controls and the extra button
  // Children are destroyed before their parent, so the dialog is the last destruction reported.
  EXPECT_EQ(recording_.destroyed.back(), &dialog_);  // children go first
}

TEST_F(BackendContractTest, EachChangeNamesItsPart) {
  ASSERT_TRUE(dialog_.Create());
  struct Case {
    const char* name;
    std::function<void(BackendContractTest&)> act;
    std::pair<int, Change> expected;
  };
  // Each case clears changes, acts, then looks for its expected pair anywhere among the changes.
  // Extra changes reported by the same action do not fail it.
  const Case cases[] = {
      {"text", [](auto& t) { t.dialog_.SetDlgItemText(kLabel, "new"); }, {kLabel, Change::kText}},
      {"hidden",
       [](auto& t) { t.dialog_.GetDlgItem(kLabel)->ShowWindow(kSwHide); },
       {kLabel, Change::kVisible}},
      {"disabled",
       [](auto& t) { t.dialog_.GetDlgItem(kEdit)->EnableWindow(false); },
       {kEdit, Change::kEnabled}},
      {"moved",
       [](auto& t) { t.dialog_.GetDlgItem(kEdit)->MoveWindow(XYWH(1, 2, 3, 4)); },
       {kEdit, Change::kRect}},
      {"style", [](auto& t) { t.template Get<CEdit>(kEdit).SetReadOnly(); }, {kEdit, Change::kStyle}},
      {"limit", [](auto& t) { t.template Get<CEdit>(kEdit).LimitText(5); }, {kEdit, Change::kState}},
      {"check", [](auto& t) { t.template Get<CButton>(kBox).SetCheck(1); }, {kBox, Change::kState}},
      {"combo items",
       [](auto& t) { t.template Get<CComboBox>(kCombo).AddString("x"); },
       {kCombo, Change::kContent}},
      {"combo selection",
       [](auto& t) { t.template Get<CComboBox>(kCombo).SetCurSel(0); },
       {kCombo, Change::kState}},
      {"list rows",
       [](auto& t) { t.template Get<CListCtrl>(kList).InsertItem(0, "row"); },
       {kList, Change::kContent}},
      {"list selection",
       [](auto& t) { t.template Get<CListCtrl>(kList).SetItemState(0, kLvisSelected, kLvisSelected); },
       {kList, Change::kState}},
      {"list images",
       [](auto& t) {
         CImageList images;
         images.Create(16, 16);
         // The image list only has to exist during SetImageList for the change to be reported.
         t.template Get<CListCtrl>(kList).SetImageList(&images, kLvsilSmall);
       },
       {kList, Change::kImages}},
      {"progress",
       [](auto& t) { t.template Get<CProgressCtrl>(kProgress).SetPos(50); },
       {kProgress, Change::kState}},
      {"tree items",
       [](auto& t) { t.template Get<CTreeCtrl>(kTree).InsertItem("node"); },
       {kTree, Change::kContent}},
      {"address",
       [](auto& t) { t.template Get<CIPAddressCtrl>(kIp).SetAddress(0x01020304u); },
       {kIp, Change::kState}},
      {"meter", [](auto& t) { t.template Get<CMeter>(kMeter).SetValue(40); }, {kMeter, Change::kState}},
      {"picture",
       [](auto& t) { t.template Get<CStatic>(kPicture).SetIcon(143); },
       {kPicture, Change::kImages}},
      {"icon", [](auto& t) { t.dialog_.SetIcon(128, true); }, {0, Change::kIcon}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    recording_.changes.clear();
    each.act(*this);
    EXPECT_NE(std::find(recording_.changes.begin(), recording_.changes.end(), each.expected),
              recording_.changes.end());
  }
}

// A native window follows each reported state at once, so a state between two must never be seen: a window
// shown minimised that appeared at its normal size first would flash up on the user's screen.
TEST_F(BackendContractTest, AShowThatMinimisesOrRestoresIsOneChange) {
  ASSERT_TRUE(dialog_.Create());
  // The dialog starts hidden, so the next show is a real transition.
  dialog_.ShowWindow(kSwHide);
  using States = std::vector<std::pair<bool, bool>>;
  recording_.shown.clear();
  // Showing minimised is reported as a single change in which the window is already both visible
  // and iconic, e.g. {true, true}.
  dialog_.ShowWindow(kSwShowMinNoActive);
  EXPECT_EQ(recording_.shown, (States{{true, true}}));
  EXPECT_NE(backend_.Foreground(), dialog_.NativeId());
  // Restored, as the system's command does; and a window restored from minimised takes the foreground.
  recording_.shown.clear();
  // Restoring from minimised also makes the dialog the foreground window, even though the show
  // command says not to activate.
  dialog_.ShowWindow(kSwShowNoActivate);
  EXPECT_EQ(recording_.shown, (States{{true, false}}));
  EXPECT_EQ(backend_.Foreground(), dialog_.NativeId());
  recording_.shown.clear();
  dialog_.ShowWindow(kSwHide);
  EXPECT_NE(backend_.Foreground(), dialog_.NativeId());
  dialog_.ShowWindow(kSwMinimize);
  dialog_.ShowWindow(kSwRestore);
  // One entry each for the hide, the minimise and the restore, in that order.
  EXPECT_EQ(recording_.shown, (States{{false, false}, {true, true}, {true, false}}));
  EXPECT_EQ(backend_.Foreground(), dialog_.NativeId());
}

TEST_F(BackendContractTest, WindowsWithoutANativeWindowAreNotReported) {
  // This edit is never created, so it has no native window. Neither its text nor its visibility
  // may reach the backend.
  CEdit edit;
  edit.SetWindowText("before");
  edit.ShowWindow(kSwHide);
  EXPECT_TRUE(recording_.changes.empty());
  EXPECT_TRUE(recording_.created.empty());
}

}  // namespace
}  // namespace wlan::testing_ui
