// The picture definitions both faces draw from: every one well formed, every id the program names present.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/pictures.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace wlan {
namespace {

// Collects every defect of one picture into a single string, each entry ending in "; ". An empty
// result means the picture is well formed, and a failing check prints all its defects at once. It
// checks that the size is positive, that there is one row per unit of height, that palette keys
// are not ' ', occur once and fit in 24 bits, that rows are exactly width long, and that every
// non-space pixel has a palette key. For example, 15 rows for height 16 gives "15 rows for height
// 16; ".
std::string Problems(const PictureDefinition& picture) {
  std::string out;
  auto note = [&](const std::string& text) { out += text + "; "; };
  if (picture.width <= 0 || picture.height <= 0) note("no size");
  if (picture.rows.size() != static_cast<size_t>(picture.height))
    note(std::to_string(picture.rows.size()) + " rows for height " + std::to_string(picture.height));
  // The palette keys are gathered first so the row scan below can look each pixel up.
  std::set<char> keys;
  for (const PaletteEntry& entry : picture.palette) {
    if (entry.key == ' ') note("' ' is transparent and has no colour");
    // insert sets second to false when the key was already seen, which flags a duplicate.
    if (!keys.insert(entry.key).second) note(std::string("key '") + entry.key + "' twice in the palette");
    if (entry.rgb > 0xFFFFFF) note(std::string("key '") + entry.key + "' is no RGB colour");
  }
  // Walks the rows actually present rather than height, so a wrong row count still gets every row
  // checked without reading past the end.
  for (size_t y = 0; y < picture.rows.size(); ++y) {
    std::string_view row = picture.rows[y];
    if (row.size() != static_cast<size_t>(picture.width))
      note("row " + std::to_string(y) + " is " + std::to_string(row.size()) + " wide");
    for (char c : row) {
      if (c != ' ' && !keys.contains(c))
        note("row " + std::to_string(y) + " uses '" + c + "' without a colour");
    }
  }
  return out;
}

TEST(PicturesTest, EveryDefinitionIsWellFormed) {
  // Keeps the loop below from passing with nothing to check.
  ASSERT_FALSE(AllPictures().empty());
  std::set<int> ids;
  for (const PictureDefinition& picture : AllPictures()) {
    SCOPED_TRACE("picture " + std::to_string(picture.id));
    EXPECT_TRUE(ids.insert(picture.id).second) << "defined twice";
    EXPECT_EQ(Problems(picture), "");
    // Compared by address: the lookup must return the table's own entry, both directly and through
    // ProgramResources.
    EXPECT_EQ(FindPicture(picture.id), &picture);
    EXPECT_EQ(ProgramResources().FindPicture(picture.id), &picture) << "the framework's way to it";
  }
  // Id 0 must find nothing.
  EXPECT_EQ(ProgramResources().FindPicture(0), nullptr);
}

TEST(PicturesTest, TheProgramsPicturesArePresentWithTheirKindAndSize) {
  struct Case {
    const char* name;
    int id;
    bool icon;
    int width;   // 0: any
    int height;  // 0: any
  };
  // A zero width or height leaves that dimension unchecked; only the tree images have a fixed 32
  // by 16 size.
  const Case cases[] = {
      {"program icon", res::kIconProgram, true, 0, 0},
      {"signal icon", res::kIconSignalRed, true, 0, 0},
      {"connected icon", res::kIconConnectedGreen, true, 0, 0},
      {"not connected icon", res::kIconNotConnected, true, 0, 0},
      {"connected grey icon", res::kIconConnectedGrey, true, 0, 0},
      {"tree images: two 16-pixel images side by side", res::kBmpTreeImages, false, 32, 16},
      {"PC to PC", res::kBmpPcToPc, false, 0, 0},
      {"radio off", res::kBmpRadioOff, false, 0, 0},
      {"radio on", res::kBmpRadioOn, false, 0, 0},
      {"PC to access point", res::kBmpPcToAp, false, 0, 0},
      {"menu open", res::kBmpMenuOpen, false, 0, 0},
      {"menu exit", res::kBmpMenuExit, false, 0, 0},
      {"help", res::kBmpHelp, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureDefinition* picture = FindPicture(c.id);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->icon, c.icon);
    if (c.width != 0) {
      EXPECT_EQ(picture->width, c.width);
    }
    if (c.height != 0) {
      EXPECT_EQ(picture->height, c.height);
    }
  }
  EXPECT_EQ(FindPicture(0), nullptr);
  EXPECT_EQ(FindPicture(99999), nullptr);
}

TEST(PicturesTest, TreeImagesAreMaskedByTheirTealBackground) {
  const PictureDefinition* tree = FindPicture(res::kBmpTreeImages);
  ASSERT_NE(tree, nullptr);
  // The tree images' background colour must be 0x008080, the colour they are masked by.
  EXPECT_EQ(tree->background, 0x008080u);
}

// The state icons are the program icon with a square of one colour in the lower-right corner: the same
// picture elsewhere, and three different corners.
TEST(PicturesTest, StateIconsAreTheProgramIconWithACornerSquare) {
  const PictureDefinition* program = FindPicture(res::kIconProgram);
  ASSERT_NE(program, nullptr);
  std::set<char> fills;
  for (int id : {res::kIconConnectedGreen, res::kIconNotConnected, res::kIconConnectedGrey}) {
    SCOPED_TRACE("icon " + std::to_string(id));
    const PictureDefinition* icon = FindPicture(id);
    ASSERT_NE(icon, nullptr);
    // The sizes must match before program->rows is indexed with the icon's coordinates.
    ASSERT_EQ(icon->width, program->width);
    ASSERT_EQ(icon->height, program->height);
    // For a 32-pixel icon, corner is 20, so pixels with x and y both at least 20 may differ and
    // every other pixel must equal the program icon's.
    int corner = icon->width * 5 / 8;  // the square stays inside the last three eighths
    int differing_outside = 0;
    for (int y = 0; y < icon->height; ++y) {
      for (int x = 0; x < icon->width; ++x) {
        bool inside = x >= corner && y >= corner;
        if (!inside && icon->rows[y][x] != program->rows[y][x]) ++differing_outside;
      }
    }
    EXPECT_EQ(differing_outside, 0);
    // The pixel four in from the bottom-right stands for the square's fill and must be opaque.
    char centre = icon->rows[icon->height - 4][icon->width - 4];
    EXPECT_NE(centre, ' ');
    fills.insert(centre);
    // Opaque up to the corner: the square is whole.
    EXPECT_EQ(icon->rows[icon->height - 1].find(' ', static_cast<size_t>(icon->width - 8)),
              std::string_view::npos);
  }
  // Three distinct fills means each state icon has its own corner colour.
  EXPECT_EQ(fills.size(), 3u);
}

}  // namespace
}  // namespace wlan
