// The General page: SSID, wireless mode, channel and rate. In the main sheet it edits the live settings and
// activates profiles; in the profile-edit sheet it edits a profile being made or changed, or the scanned
// network a Connect goes to.
#pragma once

#include <optional>

#include <string>
#include <vector>

#include "app/page_links.h"
#include "resources/general_template.h"
#include "resources/resource_ids.h"
#include "ui/pages/general_values.h"
#include "ui/pages/program_page.h"

namespace wlan {

class CGeneralPage : public CProgramPage, public GeneralRateView {
 public:
  explicit CGeneralPage(AppContext& context, SettingsTarget target = SettingsTarget::Live());
  ~CGeneralPage() override;

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  // OK of the profile-edit sheet: false keeps the sheet open (the SSID or the profile name is refused).
  bool OnApply() override;
  void OnCancel() override;

  // GeneralRateView.
  bool IsShown() const override { return IsWindow() && IsWindowVisible(); }
  std::vector<std::string> RateEntryTexts() const override;
  std::vector<uint8_t> SupportedRateSet() const override { return {rates_.begin(), rates_.end()}; }

  using CProgramPage::RestoreSnapshot;
  using CProgramPage::SaveSnapshot;
  void SaveSnapshot(PageSnapshots& snapshots) const override;
  void RestoreSnapshot(const PageSnapshots& snapshots) override;

  // The wireless mode the mode list shows now (true for ad hoc); nullopt before the page is made.
  std::optional<bool> ShowsAdHoc() const;
  // The profile name a Connect's sheet held when OK reached the page (it names a profile for a new SSID).
  const std::string& ConnectProfileName() const { return connect_profile_name_; }

  // What the page holds, for tests.
  int ModeIndex() const { return mode_index_; }
  int ChannelIndex() const { return channel_index_; }
  const std::vector<uint8_t>& ChannelTable() const { return channels_; }
  const RateTable& Rates() const { return rates_; }

 private:
  bool InProfileSheet() const { return !Target().IsLive(); }
  void OnModeChange();
  void OnProfileSelection();
  void OnApplyButton();
  void FillProfileSelection();
  void FillChannelList();
  void FillRateList(size_t entries);
  void LoadLive();
  void LoadForEditing();
  // The profile name of an SSID in the profile table: the last profile holding it, else the SSID itself.
  std::string ProfileNameOfSSID(const std::string& ssid) const;
  void SaveAsProfile();
  void UpdateProfile();
  void EnableChannelList(bool enable);
  void Warn(const std::string& text);

  int mode_index_ = 1;
  std::string ssid_text_;
  std::string profile_text_;
  int channel_index_ = 0;
  int rate_index_ = 0;
  std::vector<uint8_t> channels_;
  RateTable rates_{};
  bool loaded_once_ = false;
  // The page is the active page of its sheet (its Cancel restores the snapshot then).
  bool active_ = false;
  std::string connect_profile_name_;
};

}  // namespace wlan
