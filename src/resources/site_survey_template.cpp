#include "resources/site_survey_template.h"

#include "resources/resource_ids.h"
#include "resources/template_items.h"

namespace wlan {

DialogTemplate SiteSurveyTemplate() {
  return templates::Page(res::kDlgSiteSurvey, "Site Survey");
}

}  // namespace wlan
