/*
 * Drives a ScanSession over the fixture's fake adapter with a view that logs every call as a
 * string, so each test can compare the exact order of screen updates. StartScan begins the survey,
 * ScanTimerTick is called the way the scan timer would call it, and RetrieveScanResults fetches
 * the entries into the session's buffer. The tests check on which tick the fetch happens, that a
 * failed fetch leaves the view untouched, and that the buffer behind the rows already shown
 * survives a new scan followed by a failed fetch.
 */
#include "survey/scan_session.h"

#include <gtest/gtest.h>

#include "app/language_table.h"
#include "platform/portable/portable_profile_file.h"
#include "support/adapter_fixture.h"
#include "support/scan_builder.h"

namespace wlan {
namespace {

// Logs each view call as one string in events, in call order. ShowNetworks logs only the row count
// and keeps the list's current row, and CurrentSSID answers with whatever the test put in
// current_ssid.
class RecordingView : public ScanView {
 public:
  void SetNetworkGroupText(const std::string& text) override { events.push_back("group:" + text); }
  void EnableNetworkList(bool enable) override { events.push_back(enable ? "enable" : "disable"); }
  void StopScanTimer() override { events.push_back("stop timer"); }
  void ShowNetworks(const ScanList& list) override {
    events.push_back("rows:" + std::to_string(list.rows.size()));
    current_row = list.current_row;
  }
  std::string CurrentSSID() override { return current_ssid; }
  void ShowMessage(const std::string& text) override { events.push_back("message:" + text); }

  std::vector<std::string> events;
  std::string current_ssid;
  std::optional<size_t> current_row;
};

class ScanSessionTest : public test::AdapterFixture {
 protected:
  ScanOptions config_;
  PortableProfileFile files_;
  LanguageTable language_{files_};
  RecordingView view_;
  // Declared after config_, language_ and view_, so those members are built before the session
  // that receives them; access_ belongs to the fixture base, which is built first.
  ScanSession session_{access_, config_, language_, view_};
};

TEST_F(ScanSessionTest, ResultsAreFetchedOnTheFifthTick) {
  session_.StartScan();
  EXPECT_EQ(fake_.calls, std::vector<std::string>{"WL_SiteSurveyStart()"});
  // Four ticks only disable the list, so no fetch call may have reached the fake yet.
  for (int tick = 0; tick < 4; ++tick) session_.ScanTimerTick();
  EXPECT_EQ(fake_.CallsOf({"WL_RetrieveSiteSurveyData"}).size(), 0u);
  const uint64_t before = clock_.NowMs();
  // The fifth tick performs the fetch, and the fixture's clock must move by exactly 100 ms during
  // it.
  session_.ScanTimerTick();
  EXPECT_EQ(fake_.calls.back(), "WL_RetrieveSiteSurveyData(12004)");
  EXPECT_EQ(clock_.NowMs(), before + 100);
  // After the disables, the fetch re-enables the list, shows its rows (none from the default fake
  // answer), switches the group text back and stops the timer last.
  EXPECT_EQ(view_.events, (std::vector<std::string>{"group:Scanning Avaliable Network...", "disable",
                                                    "disable", "disable", "disable", "enable", "rows:0",
                                                    "group:Avaliable Network:", "stop timer"}));
  EXPECT_TRUE(session_.Pending()) << "the mark stays; the stopped timer ends the scan";
}

TEST_F(ScanSessionTest, AFailedFetchChangesNothing) {
  session_.StartScan();
  view_.events.clear();
  // The next fetch call answers -1, a failure; events were cleared after StartScan, so only what
  // the fetch itself does can show up.
  fake_.Queue("WL_RetrieveSiteSurveyData", {-1});
  EXPECT_FALSE(session_.RetrieveScanResults());
  EXPECT_TRUE(view_.events.empty()) << "the scanning text stays and no row changes";
}

// The rows the list shows are read back from the buffer (a connect takes the selected row's entry): neither a
// new scan nor a failed fetch may take the entries from under them.
TEST_F(ScanSessionTest, TheShownRowsKeepTheirEntries) {
  fake_.survey_answer = test::ScanBuffer(
      {test::EntryBytes({.ssid = "Home", .rssi = -40}), test::EntryBytes({.ssid = "Cafe", .rssi = -70})});
  // Fetched without StartScan: the two-entry buffer yields two rows. A new scan and a failed fetch
  // follow, and rows 0 and 1 must still read back Home and Cafe from session_.Buffer().
  ASSERT_TRUE(session_.RetrieveScanResults());
  ASSERT_EQ(view_.events.front(), "rows:2");
  session_.StartScan();
  fake_.Queue("WL_RetrieveSiteSurveyData", {-1});
  EXPECT_FALSE(session_.RetrieveScanResults());
  for (auto [row, ssid] : {std::pair<size_t, const char*>{0, "Home"}, {1, "Cafe"}}) {
    std::optional<ScanEntry> entry = ScanEntryAt(session_.Buffer(), row);
    ASSERT_TRUE(entry.has_value()) << row;
    EXPECT_EQ(entry->ssid, ssid);
  }
  EXPECT_FALSE(ScanEntryAt(session_.Buffer(), 2).has_value()) << "a row beyond the entries";
}

}  // namespace
}  // namespace wlan
