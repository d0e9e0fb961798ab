/*
 * Implements the site survey page's list of stored profiles and what the user does to it. Free
 * functions check a profile name, build message boxes, choose an edited profile's name and compute
 * a rebuilt list's rows; ProfileList applies them to the context's ProfileStore, where
 * FindProfile, FirstProfile and NextProfile return 0 when a profile is found and leave the store's
 * cursor on it. New and Edit reset ctx_.edit_record and the snapshots and run the profile-edit
 * sheet through run_sheet. Only on OK do they stop the supplicant, write the record under the
 * cursor, rebuild the list with that name first, apply the record and switch to the status page.
 * Delete and Active act on the selected row, and the right-click menu dispatches to them.
 */
#include "ui/pages/profile_list.h"

#include <algorithm>
#include <unordered_set>

#include "adapter/apply.h"
#include "app/main_window.h"
#include "framework/menu.h"
#include "resources/site_survey_template.h"

namespace wlan {
namespace {

constexpr char kNoSelectionText[] = "You must to select one to Delete or Edit.";
constexpr char kNoSelectionCaption[] = "Waring....";
constexpr char kActiveFailedText[] = "Active Profile failed, Please try again!";

}  // namespace

// The checks run on the trimmed name in a fixed order, so a name of blanks gives kEmpty before
// anything else, and a backslash is reported before the length.
ProfileNameProblem CheckProfileName(std::string_view name) {
  std::string trimmed = TrimmedBlanks(name);
  if (trimmed.empty()) return ProfileNameProblem::kEmpty;
  // The name is a registry key below "Profile": a backslash would reach into another profile's key.
  if (trimmed.find('\\') != std::string::npos) return ProfileNameProblem::kBackslash;
  if (trimmed.size() > kMaxProfileNameLength) return ProfileNameProblem::kTooLong;
  return ProfileNameProblem::kNone;
}

// kNone gives no message, so callers can write if (auto problem = ...) and show it only when a
// name is refused.
std::optional<ProfileMessage> ProfileNameMessage(const AppContext& ctx, ProfileNameProblem problem) {
  const std::string caption = ctx.Text("BS_P_Profile_Title", "Profile");
  switch (problem) {
    case ProfileNameProblem::kNone:
      return std::nullopt;
    case ProfileNameProblem::kEmpty:
      return ProfileMessage{ctx.Text("S_P_Profile_Name_Empty", "Please specify or input a profile name!"),
                            caption};
    case ProfileNameProblem::kBackslash:
      return ProfileMessage{"A profile name cannot contain a backslash (\\). Please choose another name.",
                            caption};
    case ProfileNameProblem::kTooLong:
      return ProfileMessage{"A profile name can have at most 32 characters.", caption};
  }
  // Reached only for a value outside the four enumerators, which then counts as no problem.
  return std::nullopt;
}

// For name office this gives the looked-up text followed by : "office". as the text; the caption
// is the profile title.
ProfileMessage ProfileNotFoundMessage(const AppContext& ctx, std::string_view name) {
  return {ctx.Text("BS_P_Not_Found_Profile", "Can't found the specified profile") + ": \"" +
              std::string(name) + "\".",
          ctx.Text("BS_P_Profile_Title", "Profile")};
}

ProfileMessage ProfileLimitMessage(const AppContext& ctx) {
  return {"No more than 100 profiles can be kept. Please delete a profile first.",
          ctx.Text("BS_P_Profile_Title", "Profile")};
}

// Each candidate is trimmed before it is tested, so typed blanks fall through: typed "  " with
// SSID "Lab" gives "Lab". If all three are blank the result is empty, and CheckProfileName refuses
// that as kEmpty.
std::string EditedProfileName(std::string_view typed, std::string_view ssid, std::string_view active) {
  std::string name = TrimmedBlanks(typed);
  if (name.empty()) name = TrimmedBlanks(ssid);
  if (name.empty()) name = TrimmedBlanks(active);
  return name;
}

// Example: rows {A, B, "", C} with name B give {B, A}. B is already in seen and is dropped, and
// the empty row stops the walk before C.
std::vector<std::string> RebuiltProfileRows(std::span<const std::string> rows, std::string_view name,
                                            std::optional<std::string_view> skip) {
  std::vector<std::string> out{std::string(name)};
  // Seeded with name's key, so an existing row holding the same name is dropped rather than listed
  // twice.
  std::unordered_set<std::string> seen{ProfileNameKey(name)};
  for (const std::string& row : rows) {
    if (row.empty()) break;
    // Tested before the skip and duplicate checks, so the result never exceeds kMaxProfiles, with
    // the given name counted.
    if (out.size() >= kMaxProfiles) break;
    if (skip && row == *skip) continue;
    if (!seen.insert(ProfileNameKey(row)).second) continue;
    out.push_back(row);
  }
  return out;
}

// The page adds icons to its image list in kSurveyImageOrder, so an icon's position in that table
// is its image index; -1 when the icon is not in the table.
int SurveyImageIndex(int icon) {
  for (size_t i = 0; i < std::size(kSurveyImageOrder); ++i) {
    if (kSurveyImageOrder[i] == icon) return static_cast<int>(i);
  }
  return -1;
}

// Works on a copy, so the caller's record keeps its channel; the store's WriteProfile result is
// returned.
int WriteProfileStoredForm(ProfileStore& store, const ProfileSettings& record) {
  ProfileSettings stored = record;
  stored.Channel = StoredChannel(record);
  return store.WriteProfile(stored);
}

ProfileList::ProfileList(AppContext& context, CWnd& page) : ctx_(context), page_(page) {
  // By default this forwards to the context's run_profile_edit_sheet, and returns a
  // default-constructed outcome when none is set.
  run_sheet = [this](ScanEntry* network, EditKind kind) {
    return ctx_.run_profile_edit_sheet ? ctx_.run_profile_edit_sheet(network, kind) : ProfileSheetOutcome{};
  };
}

void ProfileList::Attach(CListCtrl* list, CWnd* delete_button) {
  list_ = list;
  delete_button_ = delete_button;
}

// Each profile is inserted at row 0, so the one enumerated last ends up at the top; found == 0
// means the store produced another name.
void ProfileList::Fill() {
  if (!list_) return;
  list_->DeleteAllItems();
  std::string name;
  const int image = SurveyImageIndex(survey_icons::kProfile);
  // A list of more profiles than the table holds shows the first kMaxProfiles, as the table does.
  size_t count = 0;
  for (int found = ctx_.store.FirstProfile(name); found == 0 && count < kMaxProfiles;
       found = ctx_.store.NextProfile(name), ++count)
    list_->InsertItem(0, name, image);
}

// Example: list {A, B, C} with Rebuild("B") becomes {B, A, C}; with skip "C" it becomes {B, A}.
// Rows are appended, so RebuiltProfileRows' order is kept.
void ProfileList::Rebuild(std::string_view name, std::optional<std::string_view> skip) {
  if (!list_) return;
  std::vector<std::string> rows;
  for (int row = 0; row < list_->GetItemCount(); ++row) rows.push_back(list_->GetItemText(row, 0));
  std::vector<std::string> rebuilt = RebuiltProfileRows(rows, name, skip);
  list_->DeleteAllItems();
  const int image = SurveyImageIndex(survey_icons::kProfile);
  for (const std::string& text : rebuilt) list_->InsertItem(list_->GetItemCount(), text, image);
}

// The first selected row, or -1 with no selection or no attached list.
int ProfileList::SelectedRow() const {
  return list_ ? list_->GetNextItem(-1, kLvniSelected) : -1;
}

std::string ProfileList::SelectedText() const {
  int row = SelectedRow();
  // A negative row covers a null list_, so list_ is only dereferenced when a row is selected.
  return row < 0 ? std::string() : list_->GetItemText(row, 0);
}

std::string ProfileList::ActiveProfileName() const {
  // Empty when no status view exists; Delete and OnClick compare the selected name against this
  // value.
  return ctx_.status ? ctx_.status->ProfileText() : std::string();
}

void ProfileList::NoSelectionMessage() {
  page_.MessageBox(kNoSelectionText, kNoSelectionCaption, kMbOk);
}

void ProfileList::Message(const ProfileMessage& message, uint32_t type) {
  page_.MessageBox(message.text, message.caption, type);
}

void ProfileList::WriteStoredForm(const ProfileSettings& record) {
  WriteProfileStoredForm(ctx_.store, record);
}

// Counts the whole store with no cap, unlike Fill, so NewProfile sees the real total.
int ProfileList::StoredProfileCount() {
  int count = 0;
  std::string name;
  for (int found = ctx_.store.FirstProfile(name); found == 0; found = ctx_.store.NextProfile(name)) ++count;
  return count;
}

// The limit is checked before the sheet opens, so a full store never shows the sheet.
void ProfileList::NewProfile() {
  if (StoredProfileCount() >= static_cast<int>(kMaxProfiles)) {
    Message(ProfileLimitMessage(ctx_), kMbOk | kMbIconWarning);
    return;
  }
  // A fresh record: nothing of an earlier edit (its name, 802.1X user, password, certificate) carries over.
  ctx_.edit_record = ProfileSettings{};
  ResetToDefaults(ctx_.edit_record);
  // Cleared before the sheet and again on cancel, so pages never restore values left over from
  // another edit.
  ctx_.snapshots.Clear(0);
  const ProfileSheetOutcome sheet = run_sheet(nullptr, EditKind::kNewProfile);
  if (sheet.result != kIdOk) {
    ctx_.snapshots.Clear(0);
    return;
  }
  AdapterAccess& access = ctx_.Access();
  SendVendorCommand80(access);
  ctx_.ports.clock.SleepMs(50);
  // The supplicant is stopped before the record is stored and applied.
  ctx_.Supplicant().StopSupplicantWorker();

  // The sheet refused an empty or unusable name and stayed open, so the name here is one the store takes.
  const std::string name = TrimmedBlanks(ctx_.edit_record.ProfileName);
  ProfileStore& store = ctx_.store;
  // A name not yet stored is added, and a failed add is reported as the store being full.
  if (store.FindProfile(name) != 0 && store.AddProfile(name) != 0) {
    Message(ProfileLimitMessage(ctx_), kMbOk | kMbIconWarning);
    return;
  }
  // Looked up again so the cursor rests on the profile that WriteStoredForm writes under; if it
  // still is not found, nothing is written.
  if (store.FindProfile(name) != 0) return;
  WriteStoredForm(ctx_.edit_record);
  Rebuild(name);

  ProfileSettings record = ctx_.edit_record;
  ApplyRecordLeavingNetwork(access, record);
  // Only when the sheet did not show the Advanced page.
  if (!sheet.advanced_shown) ApplyTxPowerCommand(access, 0);
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(kStatusPageIndex);
}

void ProfileList::EditProfile() {
  ctx_.EndQuickConnectCycle();
  if (SelectedRow() < 0) {
    NoSelectionMessage();
    return;
  }
  const std::string name = SelectedText();
  ProfileStore& store = ctx_.store;
  if (store.FindProfile(name) != 0) {
    Message(ProfileNotFoundMessage(ctx_, name), kMbOk | kMbIconWarning);
    return;
  }
  // The record as every other holder of a profile keeps it in memory, so that OK writes and applies the
  // channel it was stored with whichever pages were shown; and under its own name unless the General page
  // renames it.
  ctx_.edit_record = ProfileSettings{};
  // Reads the profile under the cursor that FindProfile just set; Cursor() supplies its stored
  // name, which the record keeps unless the General page renames it.
  store.ReadProfileToApply(ctx_.edit_record);
  ctx_.edit_profile_name = store.Cursor();
  ctx_.edit_record.ProfileName = ctx_.edit_profile_name;
  ctx_.snapshots.Clear(0);
  const ProfileSheetOutcome sheet = run_sheet(nullptr, EditKind::kEditProfile);
  if (sheet.result != kIdOk) {
    ctx_.snapshots.Clear(0);
    return;
  }

  ProfileSettings& record = ctx_.edit_record;
  const std::string active = ActiveProfileName();
  // Example: with a cleared name, SSID "Lab" and selected profile "Office", new_name is "Lab"; if
  // "Lab" is already stored, the check below turns it back into "Office".
  std::string new_name = EditedProfileName(record.ProfileName, record.SSID, active);
  // A name the user did not type (the SSID or the active profile's, for a cleared name) never takes the place
  // of another profile: the edited one keeps its own.
  if (TrimmedBlanks(record.ProfileName).empty() && ProfileNameKey(new_name) != ProfileNameKey(name) &&
      store.FindProfile(new_name) == 0)
    new_name = name;
  // The old profile goes only once the new name is one the store takes.
  if (auto problem = ProfileNameMessage(ctx_, CheckProfileName(new_name))) {
    Message(*problem, kMbOk | kMbIconWarning);
    return;
  }
  if (TrimmedBlanks(record.ProfileName).empty() && TrimmedBlanks(record.SSID).empty()) record.SSID = active;

  ctx_.Supplicant().StopSupplicantWorker();
  // An unlink failure is reported, but the edit goes on and removes the row and key.
  if (store.UnlinkProfile(name) != 0) Message(ProfileNotFoundMessage(ctx_, name), kMbOk | kMbIconWarning);
  int row = SelectedRow();
  if (row >= 0) list_->DeleteItem(row);
  // The key is deleted under the name the store reported, or under the row's text if that was
  // empty.
  store.DeleteProfileKey(ctx_.edit_profile_name.empty() ? name : ctx_.edit_profile_name);

  if (store.FindProfile(new_name) != 0) store.AddProfile(new_name);
  // The second lookup also leaves the cursor on new_name for WriteStoredForm.
  if (store.FindProfile(new_name) != 0) return;
  AdapterAccess& access = ctx_.Access();
  ResetLiveWEPKeys(access);
  WriteStoredForm(record);
  Rebuild(new_name);
  ProfileSettings applied = record;
  ApplyRecord(access, applied);
  if (!sheet.advanced_shown) ApplyTxPowerCommand(access, 0);
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(kStatusPageIndex);
}

// The active profile cannot be deleted: selecting it disables the Delete button and returns. Any
// other name enables the button again.
void ProfileList::DeleteProfile() {
  if (SelectedRow() < 0) {
    NoSelectionMessage();
    return;
  }
  const std::string name = TrimmedBlanks(SelectedText());
  if (name == ActiveProfileName()) {
    if (delete_button_) delete_button_->EnableWindow(false);
    return;
  }
  if (delete_button_) delete_button_->EnableWindow(true);
  if (name.empty()) {
    Message(*ProfileNameMessage(ctx_, ProfileNameProblem::kEmpty), kMbOk | kMbIconWarning);
    return;
  }
  // A not-found result is reported, yet the row and the key are still removed.
  if (ctx_.store.UnlinkProfile(name) != 0)
    Message(ProfileNotFoundMessage(ctx_, name), kMbOk | kMbIconWarning);
  int row = SelectedRow();
  if (row >= 0) list_->DeleteItem(row);
  ctx_.store.DeleteProfileKey(name);
  // The table must not keep the deleted name: a later Connect to its network would save it again.
  ctx_.ReloadProfileTable();
}

void ProfileList::ActivateProfile() {
  ctx_.EndQuickConnectCycle();
  // The page's icon timers are stopped before the profile is applied.
  if (stop_row_timers) stop_row_timers();
  Clock& clock = ctx_.ports.clock;
  clock.SleepMs(20);
  const std::string name = SelectedText();
  ProfileStore& store = ctx_.store;
  // A missing selection, or a name the store lacks, shows the failure text with no caption.
  if (name.empty() || store.FindProfile(name) != 0) {
    page_.MessageBox(kActiveFailedText, std::nullopt, kMbOk);
    return;
  }
  ctx_.Supplicant().StopSupplicantWorker();
  ProfileSettings record;
  // Reads the profile that FindProfile left under the cursor.
  store.ReadProfileToApply(record);
  clock.SleepMs(50);
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(kStatusPageIndex);
  clock.SleepMs(100);
  AdapterAccess& access = ctx_.Access();
  ApplyRecord(access, record);
  // Tx power is always applied with 0 here, whatever pages a sheet showed.
  ApplyTxPowerCommand(access, 0);
}

// With no selection the text is empty, so the button stays enabled unless the active name is empty
// too.
void ProfileList::OnClick() {
  if (delete_button_) delete_button_->EnableWindow(SelectedText() != ActiveProfileName());
}

void ProfileList::OnRightClick() {
  // Unlike OnClick, the menu compares the selected name with the live SSID of the current mode,
  // not with the active profile's name.
  const std::string live_ssid = ctx_.store.ReadLive(ctx_.operating_mode, stored::kSSID);
  if (SelectedRow() < 0) return;
  CMenu menu;
  if (!menu.LoadMenu(ctx_.ui, kMenuProfileList)) return;
  CMenu* popup = menu.GetSubMenu(1);
  if (!popup) return;
  if (SelectedText() == live_ssid) {
    popup->EnableMenuItem(kCmdProfileActive, kMfByCommand | kMfGrayed);
    popup->EnableMenuItem(kCmdProfileDelete, kMfByCommand | kMfGrayed);
  }
  Point cursor = ctx_.ui.GetCursorPos();
  uint32_t command =
      popup->TrackPopupMenu(kTpmReturnCmd | kTpmNoNotify | kTpmRightButton, cursor.x, cursor.y, &page_);
  switch (command) {
    case kCmdProfileActive:
      ActivateProfile();
      break;
    case kCmdProfileDelete:
      DeleteProfile();
      break;
    case kCmdProfileEdit:
      EditProfile();
      break;
    default:
      break;
  }
}

}  // namespace wlan

namespace wlan {

// NeedsSupplicant decides from the live authentication mode, WEP status and 802.1X RC4 WEP fields.
void StartSupplicantIfLiveNeeds(AppContext& ctx) {
  const ProfileStore& store = ctx.store;
  if (NeedsSupplicant(store.ReadLive(stored::kAuthenticationMode), store.ReadLive(stored::kWEPStatus),
                      store.ReadLive(stored::kDot1xRC4WEP)))
    ctx.Supplicant().StartSupplicantWorker();
}

}  // namespace wlan
