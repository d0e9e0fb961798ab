// The profile list's rules without its window: rebuilt rows, names the store cannot take, the name an edited
// profile is kept under.
#include "ui/pages/profile_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/site_survey_template.h"

namespace wlan {
namespace {

using Rows = std::vector<std::string>;

TEST(ProfileListTest, RebuiltRows) {
  struct Case {
    const char* name;
    Rows rows;
    const char* first;
    std::optional<std::string_view> skip;
    Rows rebuilt;
  };
  // The first name goes on top, and any row equal to it, ignoring case and a trailing space, is
  // dropped, so B appears once. Every row equal to skip is dropped, copying stops at the first
  // empty row, and texts with % are copied as they are.
  const Case cases[] = {
      {"new name on top", {"C", "B", "A"}, "D", std::nullopt, {"D", "C", "B", "A"}},
      {"the saved name once", {"C", "B", "A"}, "B", std::nullopt, {"B", "C", "A"}},
      {"the same name in another case", {"C", "b ", "A"}, "B", std::nullopt, {"B", "C", "A"}},
      {"skip drops the network's rows", {"Net", "C", "Net"}, "Mine", std::string_view("Net"), {"Mine", "C"}},
      {"stops at an empty row", {"C", "", "A"}, "D", std::nullopt, {"D", "C"}},
      {"a text as it is", {"100%", "a%sb"}, "x", std::nullopt, {"x", "100%", "a%sb"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RebuiltProfileRows(c.rows, c.first, c.skip), c.rebuilt) << c.name;
}

TEST(ProfileListTest, RebuiltRowsHoldAtMostTheTable) {
  // With kMaxProfiles at 100, the new name plus P0 to P98 fill the table, and P99 to P149 are
  // lost.
  Rows rows;
  for (int i = 0; i < 150; ++i) rows.push_back("P" + std::to_string(i));
  Rows rebuilt = RebuiltProfileRows(rows, "New", std::nullopt);
  ASSERT_EQ(rebuilt.size(), kMaxProfiles);
  EXPECT_EQ(rebuilt.front(), "New");
  EXPECT_EQ(rebuilt.back(), "P98");
}

TEST(ProfileListTest, ProfileNames) {
  struct Case {
    const char* name;
    ProfileNameProblem problem;
  };
  // Names are checked after trimming. A blank name is empty, a backslash anywhere is refused, and
  // 33 characters are too long while 32 pass.
  const Case cases[] = {
      {"Home", ProfileNameProblem::kNone},
      {"  Home  ", ProfileNameProblem::kNone},
      {"100%", ProfileNameProblem::kNone},
      {"", ProfileNameProblem::kEmpty},
      {"   ", ProfileNameProblem::kEmpty},
      {"a\\b", ProfileNameProblem::kBackslash},
      {"..\\Other", ProfileNameProblem::kBackslash},
      {"123456789012345678901234567890123", ProfileNameProblem::kTooLong},
      {"12345678901234567890123456789012", ProfileNameProblem::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckProfileName(c.name), c.problem) << '"' << c.name << '"';
}

TEST(ProfileListTest, EditedProfileNameFallsBack) {
  // The name used is the first of the typed name, the SSID and the active name that is not blank
  // once trimmed. If all are blank, the result is an empty name.
  EXPECT_EQ(EditedProfileName(" Work ", "WorkNet", "Active"), "Work");
  EXPECT_EQ(EditedProfileName("", "WorkNet", "Active"), "WorkNet");
  EXPECT_EQ(EditedProfileName("  ", " ", "Active"), "Active");
  EXPECT_EQ(EditedProfileName("", "", ""), "");
}

TEST(ProfileListTest, ImageIndexesFollowTheListsOrder) {
  // Indexes are the icons' positions in the image list, and an unknown icon gives -1.
  EXPECT_EQ(SurveyImageIndex(survey_icons::kInfrastructure), 0);
  EXPECT_EQ(SurveyImageIndex(survey_icons::kAdHoc), 9);
  EXPECT_EQ(SurveyImageIndex(survey_icons::kProfile), 13);
  EXPECT_EQ(SurveyImageIndex(survey_icons::kProfileConnected), 14);
  EXPECT_EQ(SurveyImageIndex(999), -1);
}

}  // namespace
}  // namespace wlan
