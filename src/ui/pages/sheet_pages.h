// The pages of the main sheet, in the order the sheet holds them.
#pragma once

#include "resources/resource_ids.h"
#include "ui/pages/country_page.h"
#include "ui/pages/host_information_page.h"
#include "ui/pages/program_page.h"
#include "ui/pages/status_page.h"
#include "ui/pages/version_page.h"

namespace wlan {

class CSiteSurveyPage : public CProgramPage {
 public:
  explicit CSiteSurveyPage(AppContext& context)
      : CProgramPage(context, res::kDlgSiteSurvey, kSiteSurveyPageIndex) {}
};

// Serves the main sheet (the live record) and the profile-edit sheet (the edited record or a scanned
// network).
class CGeneralPage : public CProgramPage {
 public:
  explicit CGeneralPage(AppContext& context, SettingsTarget target = SettingsTarget::Live())
      : CProgramPage(context, res::kDlgGeneral, kGeneralPageIndex, {}, target) {}
};

// Serves the main sheet (the live record) and the profile-edit sheet (the edited record or a scanned
// network).
class CEncryptionPage : public CProgramPage {
 public:
  explicit CEncryptionPage(AppContext& context, SettingsTarget target = SettingsTarget::Live())
      : CProgramPage(context, res::kDlgEncryption, kEncryptionPageIndex, {}, target) {}
};

// Serves the main sheet (the live record) and the profile-edit sheet (the edited record or a scanned
// network).
class CAdvancedPage : public CProgramPage {
 public:
  explicit CAdvancedPage(AppContext& context, SettingsTarget target = SettingsTarget::Live())
      : CProgramPage(context, res::kDlgAdvanced, kAdvancedPageIndex, {}, target) {}
};

}  // namespace wlan
