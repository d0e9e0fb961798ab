// The site survey page's pictures: the network and profile row icons with their animation frames, and the two
// legend bitmaps.
#pragma once

#include <span>

#include "resources/pictures.h"

namespace wlan {

std::span<const PictureDefinition> SurveyPictures();

}  // namespace wlan
