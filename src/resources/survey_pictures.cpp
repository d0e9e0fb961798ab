#include "resources/survey_pictures.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "resources/site_survey_template.h"

namespace wlan {
namespace {

constexpr int kSize = 16;

constexpr PaletteEntry kPalette[] = {
    {'k', 0x202020},  // outline
    {'w', 0xFFFFFF},  // paper
    {'g', 0xA0A0A0},  // case, lines
    {'b', 0x1E5AC8},  // screens, waves
    {'l', 0x78AAF0},  // outer wave
    {'G', 0x20B020},  // connected, lights
    {'r', 0xD02020},  // searching
    {'y', 0xF0D060},  // searching, the moving quarter
    {'s', 0xC8C8C8},  // greyed outline
};

// An access point: a box with its lights under a mast.
// clang-format off
constexpr std::string_view kAccessPoint[kSize] = {
    "                ",
    "                ",
    "      k         ",
    "      k         ",
    "      k         ",
    "      k         ",
    "      k         ",
    "      k         ",
    "  kkkkkkkkkkkk  ",
    "  kggggggggggk  ",
    "  kgGgGgGggggk  ",
    "  kggggggggggk  ",
    "  kkkkkkkkkkkk  ",
    "   kk      kk   ",
    "                ",
    "                ",
};
// Two computers side by side with the air link between them.
constexpr std::string_view kPeers[kSize] = {
    "                ",
    "                ",
    "kkkkkk    kkkkkk",
    "kbbbbk    kbbbbk",
    "kbbbbk    kbbbbk",
    "kbbbbk    kbbbbk",
    "kkkkkk    kkkkkk",
    "  kk        kk  ",
    " kkkk      kkkk ",
    "                ",
    "  k          k  ",
    "  kkkkkkkkkkkk  ",
    "                ",
    "                ",
    "                ",
    "                ",
};
// A profile: a card of settings lines, its lower right corner left for a badge.
constexpr std::string_view kCard[kSize] = {
    "                ",
    " kkkkkkkkkkk    ",
    " kwwwwwwwwwk    ",
    " kwgggggwwwk    ",
    " kwwwwwwwwwk    ",
    " kwgggggggwk    ",
    " kwwwwwwwwwk    ",
    " kwgggggggwk    ",
    " kwwwwwwwwwk    ",
    " kwggggwwwwk    ",
    " kwwwwwwwwwk    ",
    " kwgggwwkkkkk   ",
    " kwwwwwwk       ",
    " kkkkkkkk       ",
    "                ",
    "                ",
};
// clang-format on

using Point = std::pair<int, int>;  // x, y
// The waves round the mast's top, from the inner one out.
const std::vector<Point> kWaves[3] = {
    {{5, 0}, {7, 0}, {4, 1}, {8, 1}, {4, 2}, {8, 2}, {5, 3}, {7, 3}},
    {{3, 0}, {9, 0}, {2, 1}, {10, 1}, {2, 2}, {10, 2}, {2, 3}, {10, 3}, {3, 4}, {9, 4}},
    {{1, 0}, {11, 0}, {0, 1}, {12, 1}, {0, 2}, {12, 2}, {0, 3}, {12, 3}, {0, 4}, {12, 4}, {1, 5}, {11, 5}},
};
constexpr char kWaveColour[3] = {'b', 'b', 'l'};

struct Rows {
  std::array<std::string, kSize> text;
  std::array<std::string_view, kSize> views;
};

Rows Copy(std::span<const std::string_view, kSize> rows) {
  Rows out;
  for (size_t y = 0; y < kSize; ++y) out.text[y] = std::string(rows[y]);
  return out;
}

void Put(Rows& rows, int x, int y, char c) {
  rows.text[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
}

Rows AccessPointWaves(int rings) {
  Rows rows = Copy(kAccessPoint);
  for (int ring = 0; ring < rings; ++ring) {
    for (auto [x, y] : kWaves[ring]) Put(rows, x, y + 1, kWaveColour[ring]);
  }
  return rows;
}

// A dot travelling the air link; position -1 leaves the link empty.
Rows PeersWithDot(int x) {
  Rows rows = Copy(kPeers);
  if (x >= 0) {
    for (int dx = 0; dx < 2; ++dx) {
      Put(rows, x + dx, 9, 'G');
      Put(rows, x + dx, 10, 'G');
    }
  }
  return rows;
}

// A round badge in the card's corner; quarter 0..3 is drawn in the second colour, -1 none.
Rows CardWithBadge(char fill, int quarter) {
  Rows rows = Copy(kCard);
  constexpr int kLeft = 9, kTop = 9, kBadge = 6;
  for (int y = 0; y < kBadge; ++y) {
    for (int x = 0; x < kBadge; ++x) {
      const bool corner = (x == 0 || x == kBadge - 1) && (y == 0 || y == kBadge - 1);
      if (corner) continue;
      const bool edge = x == 0 || y == 0 || x == kBadge - 1 || y == kBadge - 1;
      char c = fill;
      const int q = (y < kBadge / 2 ? 0 : 2) + (x < kBadge / 2 ? 0 : 1);
      static constexpr int kClockwise[4] = {0, 1, 3, 2};
      if (quarter >= 0 && kClockwise[quarter] == q) c = 'y';
      Put(rows, kLeft + x, kTop + y, edge ? 'k' : c);
    }
  }
  return rows;
}

Rows Greyed(Rows rows) {
  for (std::string& row : rows.text) {
    for (char& c : row) {
      if (c != ' ') c = c == 'k' ? 'g' : 's';
    }
  }
  return rows;
}

struct Table {
  std::vector<std::pair<int, Rows>> rows;
  std::vector<PictureDefinition> pictures;

  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  Table() {
    using namespace survey_icons;
    rows.emplace_back(kInfrastructure, Copy(kAccessPoint));
    rows.emplace_back(kInfrastructureFrame0, AccessPointWaves(1));
    rows.emplace_back(kInfrastructureFrame1, AccessPointWaves(2));
    rows.emplace_back(kInfrastructureFrame2, AccessPointWaves(3));
    rows.emplace_back(kSpare0, Greyed(Copy(kAccessPoint)));
    rows.emplace_back(kAdHoc, PeersWithDot(-1));
    rows.emplace_back(kAdHocFrame1, PeersWithDot(4));
    rows.emplace_back(kAdHocFrame2, PeersWithDot(10));
    rows.emplace_back(kSpare1, Greyed(PeersWithDot(-1)));
    rows.emplace_back(kProfile, Copy(kCard));
    rows.emplace_back(kProfileConnected, CardWithBadge('G', -1));
    rows.emplace_back(kSearchFrame0, CardWithBadge('r', 0));
    rows.emplace_back(kSearchFrame1, CardWithBadge('r', 1));
    rows.emplace_back(kSearchFrame2, CardWithBadge('r', 2));
    rows.emplace_back(kSearchFrame3, CardWithBadge('r', 3));
    rows.emplace_back(kInfrastructureLegend, Copy(kAccessPoint));
    rows.emplace_back(kAdHocLegend, PeersWithDot(-1));
    // Built once and never moved: the views point into the strings above.
    for (auto& [id, picture_rows] : rows) {
      for (size_t y = 0; y < kSize; ++y) picture_rows.views[y] = picture_rows.text[y];
      PictureDefinition picture;
      picture.id = id;
      picture.icon = id != kInfrastructureLegend && id != kAdHocLegend;
      picture.width = kSize;
      picture.height = kSize;
      picture.background = 0xFFFFFF;  // the page's white
      picture.palette = kPalette;
      picture.rows = picture_rows.views;
      pictures.push_back(picture);
    }
  }
};

}  // namespace

std::span<const PictureDefinition> SurveyPictures() {
  static const Table table;
  return table.pictures;
}

}  // namespace wlan
