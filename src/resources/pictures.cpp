/*
 * Defines the program's icons and bitmaps as rows of palette letters: each string is one line of
 * pixels, each character a key into kPalette, and a space is transparent. A static Table, built on
 * first use, collects the definitions in a vector. It also makes three variants of the program
 * icon with a state square painted into the lower-right corner, then appends the survey pictures.
 * AllPictures exposes that vector and FindPicture searches it by id. A definition only points at
 * its rows, so the rows live either in constexpr arrays or, for the generated corner icons, inside
 * the never-copied Table.
 */
#include "resources/pictures.h"

#include <array>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/survey_pictures.h"

namespace wlan {
namespace {

// One palette serves every picture; ' ' is transparent and needs no entry.
constexpr PaletteEntry kPalette[] = {
    {'k', 0x202020},  // outline
    {'w', 0xFFFFFF},  // highlight, paper
    {'b', 0x1E5AC8},  // waves, screens
    {'l', 0x78AAF0},  // outer wave
    {'d', 0x304080},  // base
    {'g', 0xA0A0A0},  // mast, bars, case
    {'r', 0xD02020},  // warning red
    {'G', 0x20B020},  // green
    {'s', 0x909090},  // grey corner square
    {'y', 0xF0D060},  // folder
    {'Y', 0xC8A030},  // folder edge
    {'o', 0xA0662A},  // door
};

// The program: an antenna with its waves on a stand.
// clang-format off
constexpr std::string_view kProgramRows[] = {
    "                                ",
    "      l                  l      ",
    "     ll                  ll     ",
    "     l  bb            bb  l     ",
    "    ll bb              bb ll    ",
    "    l  b  bb        bb  b  l    ",
    "    l  b  b          b  b  l    ",
    "    l  b  b   kkkk   b  b  l    ",
    "    l  b  b   kwrk   b  b  l    ",
    "    l  b  b   krrk   b  b  l    ",
    "    l  b  b   kkkk   b  b  l    ",
    "    l  b  b   kggk   b  b  l    ",
    "    l  b  bb  kggk  bb  b  l    ",
    "    ll bb     kggk     bb ll    ",
    "     l  bb    kggk    bb  l     ",
    "     ll       kggk       ll     ",
    "      l      kkggkk      l      ",
    "             kgkkgk             ",
    "             kgkkgk             ",
    "             kgkkgk             ",
    "             kgkkgk             ",
    "            kkkggkkk            ",
    "            kgkggkgk            ",
    "            kggkkggk            ",
    "            kggkkggk            ",
    "            kgkggkgk            ",
    "           kgkggggkgk           ",
    "        kkkkkkkkkkkkkkkk        ",
    "        kddddddddddddddk        ",
    "        kkkkkkkkkkkkkkkk        ",
    "                                ",
    "                                ",
};
// clang-format on
constexpr int kProgramSize = 32;

// Signal bars; the first one red (the link is weak or gone).
// clang-format off
constexpr std::string_view kSignalRows[] = {
    "                ",
    "                ",
    "             kkk",
    "             kgk",
    "             kgk",
    "         kkk kgk",
    "         kgk kgk",
    "         kgk kgk",
    "     kkk kgk kgk",
    "     kgk kgk kgk",
    "     kgk kgk kgk",
    " kkk kgk kgk kgk",
    " krk kgk kgk kgk",
    " krk kgk kgk kgk",
    " krk kgk kgk kgk",
    " kkk kkk kkk kkk",
};
// clang-format on

// Tree images: a page (a node with a page), a folder (a node without).
// clang-format off
constexpr std::string_view kTreeRows[] = {
    "                                ",
    "   kkkkkkkkk                    ",
    "   kwwwwwwwk     kkkkkk         ",
    "   kwwwwwwwk     kyyyyk         ",
    "   kwbbbbbwk     kkkkkkkkkkkkkk ",
    "   kwwwwwwwk     kYYYYYYYYYYYYk ",
    "   kwbbbbbwk     kyyyyyyyyyyyyk ",
    "   kwwwwwwwk     kyyyyyyyyyyyyk ",
    "   kwbbbbbwk     kyyyyyyyyyyyyk ",
    "   kwwwwwwwk     kyyyyyyyyyyyyk ",
    "   kwbbbbbwk     kyyyyyyyyyyyyk ",
    "   kwwwwwwwk     kyyyyyyyyyyyyk ",
    "   kwwwwwwwk     kyyyyyyyyyyyyk ",
    "   kwwwwwwwk     kkkkkkkkkkkkkk ",
    "   kkkkkkkkk                    ",
    "                                ",
};
// clang-format on

// clang-format off
constexpr std::string_view kPcToPcRows[] = {
    "                                ",
    "                                ",
    "kkkkkkkkkk            kkkkkkkkkk",
    "kbbbbbbbbk            kbbbbbbbbk",
    "kbwbbbbbbk   r    r   kbwbbbbbbk",
    "kbbbbbbbbk  r      r  kbbbbbbbbk",
    "kbbbbbbbbk rrrrrrrrrr kbbbbbbbbk",
    "kbbbbbbbbk  r      r  kbbbbbbbbk",
    "kbbbbbbbbk   r    r   kbbbbbbbbk",
    "kkkkkkkkkk            kkkkkkkkkk",
    "    kk                    kk    ",
    "    kk                    kk    ",
    "  kkkkkk                kkkkkk  ",
    "                                ",
    "                                ",
    "                                ",
};
// clang-format on

// clang-format off
constexpr std::string_view kPcToApRows[] = {
    "                                ",
    "                          b   b ",
    "kkkkkkkkkk               b  b  b",
    "kbbbbbbbbk               b  k  b",
    "kbwbbbbbbk   r    r      b  k  b",
    "kbbbbbbbbk  r      r      b k b ",
    "kbbbbbbbbk rrrrrrrrrr       k   ",
    "kbbbbbbbbk  r      r        k   ",
    "kbbbbbbbbk   r    r         k   ",
    "kkkkkkkkkk                  k   ",
    "    kk                kkkkkkkkkk",
    "    kk                kgGgGggggk",
    "  kkkkkk              kggggggggk",
    "                      kkkkkkkkkk",
    "                                ",
    "                                ",
};
// clang-format on

// clang-format off
constexpr std::string_view kRadioOffRows[] = {
    "                ",
    " rr             ",
    "  rr            ",
    "   rr kkkk      ",
    "    rrkrrk      ",
    "     rrkkk      ",
    "      rrk       ",
    "       rr       ",
    "       krr      ",
    "       kkrr     ",
    "       kk rr    ",
    "       kk  rr   ",
    "       kk   rr  ",
    "    kkkkkkkk rr ",
    "    kkkkkkkk  r ",
    "                ",
};
// clang-format on

// clang-format off
constexpr std::string_view kRadioOnRows[] = {
    "                ",
    "  b          b  ",
    " b  b      b  b ",
    " b b  kkkk  b b ",
    " b b  kGGk  b b ",
    " b b  kkkk  b b ",
    " b  b  kk  b  b ",
    "  b    kk    b  ",
    "       kk       ",
    "       kk       ",
    "       kk       ",
    "       kk       ",
    "       kk       ",
    "    kkkkkkkk    ",
    "    kkkkkkkk    ",
    "                ",
};
// clang-format on

// clang-format off
constexpr std::string_view kMenuOpenRows[] = {
    "                ",
    "                ",
    " kkkkkkkkkkkkkk ",
    " kbbbbbbbbbbwbk ",
    " kbbbbbbbbbbbbk ",
    " kwwwwwwwwwwwwk ",
    " kwwwwwwwwwwwwk ",
    " kwwgggggggwwwk ",
    " kwwwwwwwwwwwwk ",
    " kwwgggggwwwwwk ",
    " kwwwwwwwwwwwwk ",
    " kwwwwwwwwwwwwk ",
    " kwwwwwwwwwwwwk ",
    " kkkkkkkkkkkkkk ",
    "                ",
    "                ",
};
// clang-format on

// clang-format off
constexpr std::string_view kMenuExitRows[] = {
    "                ",
    "  kkkkkkkk      ",
    "  kooooook      ",
    "  kooooook      ",
    "  kooooook      ",
    "  kooooook      ",
    "  kooooook   r  ",
    "  kooooook    r ",
    "  kooookokrrrrrr",
    "  kooooook    r ",
    "  kooooook   r  ",
    "  kooooook      ",
    "  kooooook      ",
    "  kooooook      ",
    "  kkkkkkkk      ",
    "                ",
};
// clang-format on

// A question mark on a blue disc.
// clang-format off
constexpr std::string_view kHelpRows[] = {
    "                ",
    "     bbbbbb     ",
    "   bbbbbbbbbb   ",
    "  bbbwwwwwbbbb  ",
    "  bbwwbbbwwbbb  ",
    " bbbwwbbbwwbbbb ",
    " bbbbbbbbwwbbbb ",
    " bbbbbbbwwbbbbb ",
    " bbbbbbwwbbbbbb ",
    " bbbbbbwwbbbbbb ",
    "  bbbbbbbbbbbb  ",
    "  bbbbbwwbbbbb  ",
    "   bbbbwwbbbb   ",
    "     bbbbbb     ",
    "                ",
    "                ",
};
// 16 rows of 16 letters; every row of a picture must have the same length, because Define takes
// the width from the first row alone.
constexpr std::string_view kUsbWarningRows[] = {
    "       kk       ",
    "      kyyk      ",
    "      kyyk      ",
    "     kyyyyk     ",
    "     kykkyk     ",
    "    kyykkyyk    ",
    "    kyykkyyk    ",
    "   kyyykkyyyk   ",
    "   kyyykkyyyk   ",
    "  kyyyykkyyyyk  ",
    "  kyyyyyyyyyyk  ",
    " kyyyyykkyyyyyk ",
    " kyyyyykkyyyyyk ",
    "kyyyyyyyyyyyyyyk",
    "kkkkkkkkkkkkkkkk",
    "                ",
};
// clang-format on

constexpr uint32_t kButtonFace = 0xC0C0C0;
// Of the pictures defined here, only the tree images get this background; all the others take
// kButtonFace, which is Define's default.
constexpr uint32_t kTreeMask = 0x008080;

// The program icon with a state square in its lower-right corner.
struct CornerIcon {
  // Id under which the changed icon is registered.
  int id;
  // Palette letter painted inside the square's 'k' border.
  char fill;
};
// Three variants of the program icon that differ only in the fill of the square.
constexpr CornerIcon kCornerIcons[] = {
    {res::kIconConnectedGreen, 'G'},
    {res::kIconNotConnected, 'r'},
    {res::kIconConnectedGrey, 's'},
};
// The square covers the last 12 rows and columns of the 32-pixel icon: a 'k' border on rows and
// columns 20 and 31, and a 10 by 10 fill inside.
constexpr int kCornerSize = 12;

// text owns the rows and views point into it. A copy of this struct would keep views into the
// original's strings, so it must stay where it was filled.
struct CornerRows {
  std::array<std::string, kProgramSize> text;
  std::array<std::string_view, kProgramSize> views;
};

// Fills rows in place: the views point into its own strings.
void MakeCornerRows(CornerRows& rows, char fill) {
  // Rows above row 20 are copied from the program icon unchanged.
  for (int y = 0; y < kProgramSize; ++y) {
    std::string row(kProgramRows[y]);
    if (y >= kProgramSize - kCornerSize) {
      for (int x = kProgramSize - kCornerSize; x < kProgramSize; ++x) {
        // Example: row 25, column 20 lies on the left edge and gets 'k'; row 25, column 25 gets
        // the fill.
        bool edge = y == kProgramSize - kCornerSize || y == kProgramSize - 1 ||
                    x == kProgramSize - kCornerSize || x == kProgramSize - 1;
        row[static_cast<size_t>(x)] = edge ? 'k' : fill;
      }
    }
    // The row is moved in first and the view taken afterwards, so the view points at the string in
    // rows.text and not at the moved-from local.
    rows.text[static_cast<size_t>(y)] = std::move(row);
    rows.views[static_cast<size_t>(y)] = rows.text[static_cast<size_t>(y)];
  }
}

// Wraps rows into a definition without copying them. Only the span is kept, so the rows must
// outlive the table, as the constexpr arrays and Table's corners do.
PictureDefinition Define(int id, bool icon, std::span<const std::string_view> rows,
                         uint32_t background = kButtonFace) {
  PictureDefinition picture;
  picture.id = id;
  picture.icon = icon;
  // Width comes from the first row and height from the row count: the globe's 16 rows of 24
  // letters give 24 by 16, and no rows give 0 by 0.
  picture.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  picture.height = static_cast<int>(rows.size());
  picture.background = background;
  picture.palette = kPalette;
  picture.rows = rows;
  return picture;
}

// The maker's logo: three rising bars and a wave, on white paper.
// clang-format off
constexpr std::string_view kLogoRows[] = {
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwwwwwwwwwbbbbwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwwwwwwwwwbbbbwwwwwwwwwwwwwwwwlllllwwwwwww",
    "wwwwwwwwwwwwwwwwbbbbwwwwwwwwwwwwwwllwwwwwllwwwww",
    "wwwwwwwwwwbbbbwwbbbbwwwwwwwwwwwwwlwwwbbbwwwlwwww",
    "wwwwwwwwwwbbbbwwbbbbwwwwwwwwwwwwlwwbbwwwbbwwlwww",
    "wwwwwwwwwwbbbbwwbbbbwwwwwwwwwwwwwwbwwwwwwwbwwwww",
    "wwwwbbbbwwbbbbwwbbbbwwwwwwwwwwwwwwwwwbbbwwwwwwww",
    "wwwwbbbbwwbbbbwwbbbbwwwwwwwwwwwwwwwwbwwwbwwwwwww",
    "wwwwbbbbwwbbbbwwbbbbwwwwwwwwwwwwwwwwwwdwwwwwwwww",
    "wwwwbbbbwwbbbbwwbbbbwwwwwwwwwwwwwwwwwdddwwwwwwww",
    "wwwwddddddddddddddddwwwwwwwwwwwwwwwwwwdwwwwwwwww",
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
};
// clang-format on

// The country page's picture: a globe with its meridians.
// clang-format off
constexpr std::string_view kGlobeRows[] = {
    "wwwwwwwwwwwwwwwwwwwwwwww",
    "wwwwwwwwkkkkkkkkwwwwwwww",
    "wwwwwwkkbbbkbbbbkkwwwwww",
    "wwwwwkbbbbkbbkbbbbkwwwww",
    "wwwwkbGGbbkbbkbbGGbkwwww",
    "wwwkbGGGGkbbbbkGGGGbkwww",
    "wwwkkkkkkkkkkkkkkkkkkwww",
    "wwwkbbGGbkbbbbkbbGbbkwww",
    "wwwkbbbGbkbbbbkbGGbbkwww",
    "wwwkkkkkkkkkkkkkkkkkkwww",
    "wwwkbbbbbkbGGbkbbbbbkwww",
    "wwwwkbbbbbkGGkbbbbbkwwww",
    "wwwwwkbbbbkbbkbbbbkwwwww",
    "wwwwwwkkbbbkbbbbkkwwwwww",
    "wwwwwwwwkkkkkkkkwwwwwwww",
    "wwwwwwwwwwwwwwwwwwwwwwww",
};
// clang-format on

// Release and Renew: an arrow leaving the computer's plug, an arrow coming back to it.
// clang-format off
constexpr std::string_view kReleaseRows[] = {
    "                ",
    "        r       ",
    "        rr      ",
    " rrrrrrrrrr     ",
    " rrrrrrrrrrr    ",
    " rrrrrrrrrr     ",
    "        rr      ",
    "        r       ",
    "                ",
    "   kkkkkkkkkk   ",
    "   kggggggggk   ",
    "   kggggggggk   ",
    "   kkkkkkkkkk   ",
    "      kkkk      ",
    "    kkkkkkkk    ",
    "                ",
};
// Same 16 by 16 frame as the Release rows, with the arrow drawn in 'G' and the plug filled with
// 'b', where Release uses 'r' and 'g'.
constexpr std::string_view kRenewRows[] = {
    "                ",
    "     G          ",
    "    GG          ",
    "   GGGGGGGGGG   ",
    "  GGGGGGGGGGG   ",
    "   GGGGGGGGGG   ",
    "    GG          ",
    "     G          ",
    "                ",
    "   kkkkkkkkkk   ",
    "   kbbbbbbbbk   ",
    "   kbbbbbbbbk   ",
    "   kkkkkkkkkk   ",
    "      kkkk      ",
    "    kkkkkkkk    ",
    "                ",
};
// clang-format on

struct Table {
  // One set of generated rows per corner icon; the definitions in pictures point into these.
  std::array<CornerRows, std::size(kCornerIcons)> corners;
  // In order: the program icon, the three corner icons, the fixed pictures, then the survey
  // pictures.
  std::vector<PictureDefinition> pictures;

  // Copying is deleted because a copy would hold views into this table's corners.
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  Table() {
    // Built once and never moved: the corner icons' rows stay where the views point.
    pictures.push_back(Define(res::kIconProgram, true, kProgramRows));
    // Each corner's rows are filled before Define takes their views. corners is a fixed array, so
    // later push_back calls into pictures do not disturb it.
    for (size_t i = 0; i < std::size(kCornerIcons); ++i) {
      MakeCornerRows(corners[i], kCornerIcons[i].fill);
      // corners[i].views converts to the span Define expects, kProgramSize views long.
      pictures.push_back(Define(kCornerIcons[i].id, true, corners[i].views));
    }
    // The signal icon is 16 letters wide, half the width of the program icon.
    pictures.push_back(Define(res::kIconSignalRed, true, kSignalRows));
    pictures.push_back(Define(res::kBmpTreeImages, false, kTreeRows, kTreeMask));
    pictures.push_back(Define(res::kBmpPcToPc, false, kPcToPcRows));
    pictures.push_back(Define(res::kBmpRadioOff, false, kRadioOffRows));
    pictures.push_back(Define(res::kBmpRadioOn, false, kRadioOnRows));
    pictures.push_back(Define(res::kBmpPcToAp, false, kPcToApRows));
    pictures.push_back(Define(res::kBmpMenuOpen, false, kMenuOpenRows));
    pictures.push_back(Define(res::kBmpMenuExit, false, kMenuExitRows));
    pictures.push_back(Define(res::kBmpHelp, false, kHelpRows));
    pictures.push_back(Define(res::kBmpLogo, false, kLogoRows));
    pictures.push_back(Define(res::kBmpCountry, false, kGlobeRows));
    pictures.push_back(Define(res::kIconRelease, true, kReleaseRows));
    pictures.push_back(Define(res::kIconRenew, true, kRenewRows));
    pictures.push_back(Define(res::kIconUSBWarning, true, kUsbWarningRows));
    // Appended last. FindPicture returns the first match, so a survey picture whose id is already
    // used above would never be found.
    for (const PictureDefinition& picture : SurveyPictures()) pictures.push_back(picture);
  }
};

const Table& Pictures() {
  // Built on the first call; the language guarantees that this initialization runs once even if
  // threads call together, and the static is never moved.
  static const Table table;
  return table;
}

}  // namespace

// A view of the table's vector, valid for the rest of the program because the table is static and
// not changed after construction.
std::span<const PictureDefinition> AllPictures() {
  return Pictures().pictures;
}

// Linear search in table order: the first match wins, and the result is nullptr for an id that no
// picture has.
const PictureDefinition* FindPicture(int id) {
  for (const PictureDefinition& picture : AllPictures()) {
    if (picture.id == id) return &picture;
  }
  return nullptr;
}

}  // namespace wlan
