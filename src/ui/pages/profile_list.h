// The stored profiles as the site survey page lists them (list 1053), and what the user does to them there:
// New, Edit, Delete, Active, the right-click menu and the Delete button's state.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.h"
#include "framework/controls.h"
#include "platform/ascii_text.h"
#include "survey/scan_buffer.h"

namespace wlan {

// Why a profile name cannot be stored.
enum class ProfileNameProblem { kNone, kEmpty, kBackslash, kTooLong };
ProfileNameProblem CheckProfileName(std::string_view name);
// The message for a refused name and its caption; none for kNone.
struct ProfileMessage {
  std::string text;
  std::string caption;
};
std::optional<ProfileMessage> ProfileNameMessage(const AppContext& ctx, ProfileNameProblem problem);
// "Can't found the specified profile: "NAME"." with the looked-up texts; the name goes in as text, never as
// a format.
ProfileMessage ProfileNotFoundMessage(const AppContext& ctx, std::string_view name);
// Shown when the table has no room for one more profile.
ProfileMessage ProfileLimitMessage(const AppContext& ctx);

// The name an edited profile is stored under: the typed name, else its SSID, else the active profile's.
std::string EditedProfileName(std::string_view typed, std::string_view ssid, std::string_view active);

// The rows of a rebuilt list: name first, then the other rows in their order, leaving out those equal to
// skip, stopping at the first empty row, never one name twice (names compare as the store compares them),
// at most kMaxProfiles rows.
std::vector<std::string> RebuiltProfileRows(std::span<const std::string> rows, std::string_view name,
                                            std::optional<std::string_view> skip);

// The image of a resource icon in the survey page's image list.
int SurveyImageIndex(int icon);

class ProfileList {
 public:
  // page: the page that owns the list; message boxes and the menu belong to it.
  ProfileList(AppContext& context, CWnd& page);

  // The list and the Delete button once the page's window exists.
  void Attach(CListCtrl* list, CWnd* delete_button);
  CListCtrl* List() const { return list_; }

  // Empties the list and shows every stored profile, the one added last first.
  void Fill();
  // The list with name first and its other rows after it, less those equal to skip.
  void Rebuild(std::string_view name, std::optional<std::string_view> skip = std::nullopt);

  void NewProfile();
  void EditProfile();
  void DeleteProfile();
  void ActivateProfile();
  void OnClick();
  void OnRightClick();

  // How the profile-edit sheet is run; replaceable by tests.
  std::function<ProfileSheetOutcome(ScanEntry*, EditKind)> run_sheet;
  // Stops the page's row-icon timers (Active).
  std::function<void()> stop_row_timers;

 private:
  std::string SelectedText() const;
  int SelectedRow() const;
  std::string ActiveProfileName() const;
  void NoSelectionMessage();
  void Message(const ProfileMessage& message, uint32_t type);
  // Writes a record under the cursor in its stored form (an ad hoc channel one less).
  void WriteStoredForm(const ProfileSettings& record);
  int StoredProfileCount();

  AppContext& ctx_;
  CWnd& page_;
  CListCtrl* list_ = nullptr;
  CWnd* delete_button_ = nullptr;
};

// Writes record under the store's cursor as profiles keep it: an ad hoc record's channel one less.
int WriteProfileStoredForm(ProfileStore& store, const ProfileSettings& record);

}  // namespace wlan

namespace wlan {

// Starts the supplicant worker when the live record of the current mode needs it (WPA kinds, or 802.1X with
// dynamic WEP keys): what an operation that stopped it does once the live record is complete again.
void StartSupplicantIfLiveNeeds(AppContext& ctx);

}  // namespace wlan
