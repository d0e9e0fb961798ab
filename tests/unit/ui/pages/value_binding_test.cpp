/*
 * Checks that value bindings copy stored settings into page members and back, converting each
 * through its own pair of functions: a list position for power save, and range repair for the
 * fragmentation threshold and transmit power level. LoadBindings is fed either the live store,
 * which reads the record of whichever operating mode the shared atomic holds, or a ProfileSettings
 * record. SaveBindings writes members back into a record. A value a record lacks leaves its member
 * untouched. A last test ties the fragmentation and RTS edit bounds to the values that applying a
 * record keeps unchanged.
 */
#include "ui/pages/value_binding.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/portable/gcrypt_secret_box.h"
#include "platform/portable/memory_registry.h"
#include "support/temp_dir.h"
#include "ui/pages/advanced_page.h"

namespace wlan {
namespace {

// Members are built in declaration order, so the store is made after the profile, secret box and
// mode counter it is given.
class ValueBindingTest : public testing::Test {
 protected:
  test::TempDir dir_;
  MemoryRegistry reg_;
  AppProfile profile_{reg_.CurrentUser(), "WlanUtility"};
  GcryptSecretBox secrets_{dir_.path() / "secret.key"};
  // Shared with the store: the tests switch the operating mode by assigning to it, and the next
  // load reads that mode's live record.
  std::atomic<int> mode_{kStationMode};
  ProfileStore store_{profile_, secrets_, mode_};

  // As the Advanced page binds them: a list position, a repaired threshold, a live-only level.
  int power_position_ = -9;
  // Each member starts at -9, which no case expects, so a member the load forgets to write fails
  // its check.
  int fragmentation_ = -9;
  int level_ = -9;
  // Each binding pairs a stored value, the member it fills, a function from stored value to member
  // and one back; both threshold directions repair.
  const std::array<ValueBinding, 3> bindings_{{
      {stored::kPowerSaveMode, &power_position_, PowerSavePositionOfValue, PowerSaveValueOfPosition},
      {stored::kFragmentationThreshold, &fragmentation_, RepairedBy<kFragmentationRange>,
       RepairedBy<kFragmentationRange>},
      {stored::kTxPowerLevel, &level_, RepairedBy<kTxPowerLevelRange>, RepairedBy<kTxPowerLevelRange>},
  }};
};

TEST_F(ValueBindingTest, LoadsTheLiveRecordOfTheOperatingModeRepaired) {
  struct Case {
    const char* power;
    const char* fragmentation;
    const char* level;
    int power_position, fragmentation_shown, level_shown;
  };
  // Power values 1 and 2 swap to positions 2 and 1 while 0 stays 0; fragmentation 255 is out of
  // range and comes back as 2346, and level 4 as 0.
  const Case cases[] = {
      {"1", "512", "2", 2, 512, 2},
      {"2", "2346", "3", 1, 2346, 3},           // the threshold's off value stays
      {"0", "255", "4", 0, 2346, 0},            // out of range: the repair values
      {nullptr, nullptr, nullptr, 0, 2346, 0},  // absent reads -1
  };
  for (const Case& c : cases) {
    for (auto [value, text] : {std::pair{stored::kPowerSaveMode, c.power},
                               std::pair{stored::kFragmentationThreshold, c.fragmentation},
                               std::pair{stored::kTxPowerLevel, c.level}}) {
      if (text) {
        ASSERT_EQ(store_.WriteLive(kStationMode, value, std::atoi(text)), 0);
      } else {
        // An empty string written under the value's stored name makes it absent, which the last
        // row expects to read as -1 and show repaired.
        store_.WriteLiveNamed(kStationMode, Describe(value).name, "");
      }
    }
    LoadBindings(bindings_, store_);
    EXPECT_EQ(power_position_, c.power_position) << c.power;
    EXPECT_EQ(fragmentation_, c.fragmentation_shown) << c.fragmentation;
    EXPECT_EQ(level_, c.level_shown) << c.level;
  }
  // The access point's record is another one.
  ASSERT_EQ(store_.WriteLive(kAccessPointMode, stored::kFragmentationThreshold, 700), 0);
  // Only the mode changes here, so 700 can come only from the access point's record.
  mode_ = kAccessPointMode;
  LoadBindings(bindings_, store_);
  EXPECT_EQ(fragmentation_, 700);
}

TEST_F(ValueBindingTest, ARecordGivesAndTakesOnlyTheValuesProfilesKeep) {
  ProfileSettings record;
  record.PowerSaveMode = 1;
  record.FragmentationThreshold = 9999;
  level_ = 3;
  // The level set to 3 beforehand shows that a record without that value leaves the member alone;
  // 9999 repairs to 2346.
  LoadBindings(bindings_, record);
  EXPECT_EQ(power_position_, 2);
  EXPECT_EQ(fragmentation_, 2346);
  EXPECT_EQ(level_, 3) << "a live-only value keeps its member";

  power_position_ = 1;
  fragmentation_ = 300;
  ProfileSettings saved;
  saved.RTSThreshold = 1234;
  // Position 1 maps back to power save value 2, and the RTS threshold, which no binding names,
  // must survive.
  SaveBindings(bindings_, saved);
  EXPECT_EQ(saved.PowerSaveMode, 2);
  EXPECT_EQ(saved.FragmentationThreshold, 300);
  EXPECT_EQ(saved.RTSThreshold, 1234) << "an unbound field stays";
}

TEST(ValueRanges, TheAdvancedPageTakesWhatApplyingKeeps) {
  // The edits' bounds are the values that pass the record application unchanged.
  for (int value : {kMinFragmentation - 1, kMinFragmentation, kMaxFragmentation, kMaxFragmentation + 1}) {
    const bool in_page = value >= kMinFragmentation && value <= kMaxFragmentation;
    // A value counts as accepted when applying it in station mode returns it unchanged, so one
    // below the minimum or above the maximum must be altered.
    EXPECT_EQ(Describe(stored::kFragmentationThreshold).RepairedForApply(kStationMode, value) == value,
              in_page)
        << value;
  }
  for (int value : {kMinRts - 1, kMinRts, kMaxRts, kMaxRts + 1}) {
    const bool in_page = value >= kMinRts && value <= kMaxRts;
    EXPECT_EQ(Describe(stored::kRTSThreshold).RepairedForApply(kStationMode, value) == value, in_page)
        << value;
  }
  EXPECT_EQ(kMaxFragmentation, 2346);
  EXPECT_EQ(kMaxRts, 2347);
}

}  // namespace
}  // namespace wlan
