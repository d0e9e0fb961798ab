// The template of the site survey page (dialog 132).
#pragma once

#include "ui/framework/resources.h"

namespace wlan {

DialogTemplate SiteSurveyTemplate();

}  // namespace wlan
