// Icons and bitmaps of the program as small pixel definitions: one source for both faces. The Win32 face
// turns them into icons and bitmaps; the headless face only names them by id.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace wlan {

// One picture: rows of characters, each a key into the palette; ' ' is transparent.
struct PaletteEntry {
  char key;
  uint32_t rgb;  // 0xRRGGBB
};

struct PictureDefinition {
  int id = 0;
  bool icon = false;  // an icon (transparent where ' '), else a bitmap (transparent pixels get `background`)
  int width = 0;
  int height = 0;
  uint32_t background = 0xFFFFFF;
  std::span<const PaletteEntry> palette;
  std::span<const std::string_view> rows;  // height rows of width characters
};

// The definition of a picture resource, nullptr for an id the program has none of.
const PictureDefinition* FindPicture(int id);
std::span<const PictureDefinition> AllPictures();

}  // namespace wlan
