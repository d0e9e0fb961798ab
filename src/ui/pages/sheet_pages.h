// The pages of the main sheet, in the order the sheet holds them.
#pragma once

#include "resources/resource_ids.h"
#include "ui/pages/advanced_page.h"
#include "ui/pages/encryption_page.h"
#include "ui/pages/general_page.h"
#include "ui/pages/program_page.h"
#include "ui/pages/site_survey_page.h"
#include "ui/pages/status_page.h"

namespace wlan {

class CStatisticsPage : public CProgramPage {
 public:
  explicit CStatisticsPage(AppContext& context)
      : CProgramPage(context, res::kDlgHostInformation, kHostInformationPageIndex) {}
};

// The country page writes no active page index.
class CCountrySel : public CProgramPage {
 public:
  explicit CCountrySel(AppContext& context) : CProgramPage(context, res::kDlgCountry, -1) {}
};

class CAbout : public CProgramPage {
 public:
  explicit CAbout(AppContext& context) : CProgramPage(context, res::kDlgVersion, kVersionPageIndex) {}
};

}  // namespace wlan
