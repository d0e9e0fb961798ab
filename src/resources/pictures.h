// Icons and bitmaps of the program as small pixel definitions: one source for both faces. The program's
// resource source hands them to the framework, whose Win32 backend turns them into icons and bitmaps; the
// headless face only names them by id.
#pragma once

#include <span>

#include "framework/resources.h"

namespace wlan {

// The definition of a picture resource, nullptr for an id the program has none of.
const PictureDefinition* FindPicture(int id);
std::span<const PictureDefinition> AllPictures();

}  // namespace wlan
