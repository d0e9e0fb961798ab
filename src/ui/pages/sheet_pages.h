// The pages of the main sheet, in the order the sheet holds them.
#pragma once

#include "resources/resource_ids.h"
#include "ui/pages/advanced_page.h"
#include "ui/pages/country_page.h"
#include "ui/pages/encryption_page.h"
#include "ui/pages/general_page.h"
#include "ui/pages/host_information_page.h"
#include "ui/pages/program_page.h"
#include "ui/pages/site_survey_page.h"
#include "ui/pages/status_page.h"
#include "ui/pages/version_page.h"
