// The Advanced page: power saving, fragmentation and RTS thresholds, preamble, transmit power and WMM, in the
// main sheet (the live record, its own Apply and Cancel) and in the profile-edit sheet (the edited record).
#pragma once

#include <array>
#include <string_view>

#include "resources/advanced_template.h"
#include "resources/resource_ids.h"
#include "ui/pages/program_page.h"
#include "ui/pages/value_binding.h"

namespace wlan {

// What the edits take: the adapter's range and the value that switches the threshold off.
inline constexpr int kMinFragmentation = kFragmentationRange.low;
inline constexpr int kMaxFragmentation = kFragmentationRange.Top();
inline constexpr int kMinRts = kRTSRange.low;
inline constexpr int kMaxRts = kRTSRange.Top();
inline constexpr char kFragmentationWarning[] = " Warning ! Fragment Threshold must be in 256 - 2346";
inline constexpr char kRtsWarning[] = " Warning ! RTS Threshold must be in 0 - 2347";

// List positions and stored values.
int PowerSaveValueOfPosition(int position);
int PowerSavePositionOfValue(int value);
int PreambleValueOfPosition(int position);
int PreamblePositionOfValue(int value);
// The leading decimal number of a text, saturated to the int range (digits beyond it never wrap); -1 when the
// text does not start with a digit.
int LeadingNumberSaturated(std::string_view text);

class CAdvancedPage : public CProgramPage {
 public:
  explicit CAdvancedPage(AppContext& context, SettingsTarget target = SettingsTarget::Live());

  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnOK() override;
  // Whether the page was shown in the profile-edit sheet; the opener resets the radio without it.
  bool ShownInSheet() const { return shown_in_sheet_; }

  int PowerSavePosition() const { return power_position_; }
  int Fragmentation() const { return fragmentation_; }
  int Rts() const { return rts_; }
  int PreamblePosition() const { return preamble_position_; }
  int TxPowerLevel() const { return tx_power_; }

  using CProgramPage::RestoreSnapshot;
  using CProgramPage::SaveSnapshot;
  void SaveSnapshot(PageSnapshots& snapshots) const override;
  void RestoreSnapshot(const PageSnapshots& snapshots) override;

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void LoadLive();
  void LoadForEditing();
  void OnThresholdChange(int id);
  void OnFragmentationFocusLost();
  void OnRtsFocusLost();
  void OnApplyButton();
  void OnCancelButton();
  // Gives the adapter the page's values, repaired as applying them needs; those profiles keep land in values.
  void ApplyToAdapter(ProfileSettings& values);
  void Read() { UpdateData(true); }
  void ShowMembers();
  int LiveWmm() const;

  int power_position_ = 0;
  int fragmentation_ = kMaxFragmentation;
  int rts_ = kMaxRts;
  int preamble_position_ = 0;
  int tx_power_ = 0;
  int wmm_ = 0;
  // The stored values the controls show; WMM is the live record's only and follows its own rule.
  const std::array<ValueBinding, 5> bindings_;
  bool loaded_ = false;
  bool deactivated_ = false;
  bool applied_ = false;
  bool showing_ = false;
  bool shown_in_sheet_ = false;
};

}  // namespace wlan
