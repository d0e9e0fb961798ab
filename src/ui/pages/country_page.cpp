/*
 * Maps the language file's country names to an adapter region code and a channel range text, and
 * runs the country list. Activation shows the stored selection and its channels. A change applies
 * the new region and waits a moment. If the adapter then reports a region that the library's
 * region-and-channel call refuses, the previous region is put back and the stored country stays.
 * Otherwise the selection is stored, the survey restarts and the live record is applied again
 * after the supplicant worker is stopped.
 */
#include "ui/pages/country_page.h"

#include <array>
#include <string>

#include "adapter/apply.h"
#include "app/main_window.h"

namespace wlan {
namespace {

// Region codes for the 11-, 13- and 14-channel groups, as passed to ApplyOperationRegion.
constexpr int kRegionEleven = 0x10;
constexpr int kRegionThirteen = 0x30;
constexpr int kRegionFourteen = 0x40;
constexpr uint32_t kRegionSettleMs = 50;
// Upper bound on the country keys read from the language file.
constexpr int kMaxCountries = 1000;

// Matched exactly against the language file's names, so spacing and case must agree byte for byte.
constexpr std::array<std::string_view, 11> kElevenChannelCountries = {
    "BAHAMAS",
    "BRAZIL",
    "COLOMBIA",
    "DOMINICAN REPUBLIC",
    "GUATEMALA",
    "MEXICO",
    "PANAMA",
    "PUERTO RICO",
    "TAIWAN, PROVINCE OF CHINA",
    "UNITED STATES MINOR OUTLYING ISLANDS",
    "VIRGIN  ISLANDS (U.S.)",
};
constexpr std::string_view kFourteenChannelCountry = "JAPAN (W52 and W53 bands)";

}  // namespace

CountryRegion RegionOfCountry(std::string_view name) {
  for (std::string_view eleven : kElevenChannelCountries) {
    if (name == eleven) return {kRegionEleven, "1~11"};
  }
  if (name == kFourteenChannelCountry) return {kRegionFourteen, "1~14"};
  // Every other name, including an empty one, gets the 13-channel region: "MEXICO" gives 1~11 and
  // "FRANCE" gives 1~13.
  return {kRegionThirteen, "1~13"};
}

std::vector<std::string> CountryNames(const TextLookup& language) {
  std::vector<std::string> names;
  // Stops at the first empty name or after kMaxCountries keys.
  for (int n = 0; n < kMaxCountries; ++n) {
    std::string name = language.Lookup("AS_Country_Name_" + std::to_string(n), "");
    if (name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}

CCountrySel::CCountrySel(AppContext& context) : CProgramPage(context, res::kDlgCountry, -1) {
  HandleCommand(country_ids::kCountryList, kCbnSelChange, [this] { OnSelectionChange(); });
}

bool CCountrySel::OnInitDialog() {
  CProgramPage::OnInitDialog();
  names_ = CountryNames(ctx_.language);
  if (CComboBox* list = GetDlgItemAs<CComboBox>(country_ids::kCountryList)) {
    list->ResetContent();
    for (const std::string& name : names_) list->AddString(name);
    // Selects the first country only when the list has no selection.
    if (list->GetCurSel() < 0) list->SetCurSel(0);
  }
  return true;
}

bool CCountrySel::OnSetActive() {
  ShowStoredCountry();
  return CProgramPage::OnSetActive();
}

int CCountrySel::StoredCountryPosition() const {
  int n = ctx_.store.ReadLive(stored::kCountrySelection);
  // A position the list does not have (a shorter language file) is the first country.
  if (n < 0 || n >= static_cast<int>(names_.size())) n = 0;
  return n;
}

std::string_view CCountrySel::StoredCountryName() const {
  // An empty list gives an empty name, which RegionOfCountry maps to the 13-channel region.
  return names_.empty() ? std::string_view()
                        : std::string_view(names_[static_cast<size_t>(StoredCountryPosition())]);
}

void CCountrySel::ShowStoredCountry() {
  // Does nothing before the dialog window exists, for example when the page is activated before
  // creation.
  if (!IsWindow()) return;
  const int n = StoredCountryPosition();
  SetDlgItemText(country_ids::kRegion, RegionOfCountry(StoredCountryName()).channels);
  if (CComboBox* list = GetDlgItemAs<CComboBox>(country_ids::kCountryList)) list->SetCurSel(n);
}

void CCountrySel::OnSelectionChange() {
  CComboBox* list = GetDlgItemAs<CComboBox>(country_ids::kCountryList);
  int n = list ? list->GetCurSel() : 0;
  // A missing or out-of-list selection is treated as the first country.
  if (n < 0 || n >= static_cast<int>(names_.size())) n = 0;
  std::string_view name =
      names_.empty() ? std::string_view() : std::string_view(names_[static_cast<size_t>(n)]);
  AdapterAccess& access = ctx_.Access();
  int previous_region = ctx_.store.ReadLive(stored::kOperationRegion);
  // A missing live region is taken from the stored country, so the restore below has a code to
  // apply.
  if (previous_region < 0) previous_region = RegionOfCountry(StoredCountryName()).code;
  ApplyOperationRegion(access, RegionOfCountry(name).code);
  ctx_.ports.clock.SleepMs(kRegionSettleMs);
  // A report of -1 skips the library check, and the new country is accepted.
  int reported = ctx_.Reads().OperationRegionCode();
  if (reported != -1 && ctx_.Lib().SetWL_RegionAndSupportChannel(&ctx_.handle, reported) == -1) {
    // The stored country stays the one the adapter last accepted, and the list shows it again; the adapter
    // and the live region go back to its region before the message waits for the user, so nothing, a tick or
    // a later re-application, ever finds the refused one.
    ApplyOperationRegion(access, previous_region);
    MessageBox("Set Country Error! Please try again.", std::nullopt, kMbOk);
    ShowStoredCountry();
    return;
  }
  // The selection is stored only after the adapter's region has been accepted.
  ctx_.store.WriteLive(ctx_.operating_mode.load(), stored::kCountrySelection, n);
  ShowStoredCountry();
  if (ctx_.survey_list) ctx_.survey_list->RestartSurvey();
  // The worker reads the live record that is applied again below.
  ctx_.Supplicant().StopSupplicantWorker();
  ApplyLiveRecord(access);
  if (ctx_.main_window) ctx_.main_window->SetActivePagePosition(kStatusPageIndex);
}

}  // namespace wlan
