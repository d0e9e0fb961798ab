// The country selection page: the country the adapter is used in, which decides its region and channels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "resources/country_template.h"
#include "resources/resource_ids.h"
#include "ui/pages/program_page.h"

namespace wlan {

// The region a country name stands for (compared exactly, with case) and the channel range the page shows.
struct CountryRegion {
  int code;
  std::string_view channels;
};
CountryRegion RegionOfCountry(std::string_view name);

// The country names of the language file: keys "AS_Country_Name_0" upward, up to the first empty one.
std::vector<std::string> CountryNames(const TextLookup& language);

class CCountrySel : public CProgramPage {
 public:
  // The country page writes no active page index.
  explicit CCountrySel(AppContext& context);

  bool OnInitDialog() override;
  bool OnSetActive() override;

 private:
  // The stored position (an absent or out-of-list one gives 0), its label and selection.
  void ShowStoredCountry();
  int StoredCountryPosition() const;
  std::string_view StoredCountryName() const;
  void OnSelectionChange();

  std::vector<std::string> names_;
};

}  // namespace wlan
