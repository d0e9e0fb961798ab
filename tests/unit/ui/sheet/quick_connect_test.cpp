// Quick connect's parts that need no window: the templates, the candidates gathered from the survey list or a
// scan, their order, and the cycle's decisions tick by tick.
#include "ui/sheet/quick_connect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scan_builder.h"

namespace wlan {
namespace {

// The survey list as quick connect reads it: rows of seven cells.
class FakeSurveyList final : public SurveyListView {
 public:
  // Only cells 2, 3, 4 and 6 carry data and cells 0, 1 and 5 stay empty, so anything
  // CandidatesFromList gathers here can come only from the SSID, security, channel and signal
  // cells.
  void AddRow(std::string ssid, std::string security, std::string channel, std::string signal) {
    rows.push_back({"", "", std::move(ssid), std::move(security), std::move(channel), "", std::move(signal)});
  }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  // Both lookups use at(), so a read past the last row or past the seventh cell throws
  // std::out_of_range and fails the test rather than reading stray memory.
  std::string CellText(int row, int column) const override {
    return rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
  }
  // Does nothing, so no test here depends on a survey being restarted.
  void RestartSurvey() override {}
  std::vector<std::vector<std::string>> rows;
};

// Open and Locked differ only in the third field, and both default to channel 6 so cycle tests can
// leave the channel out.
QuickCandidate Open(std::string ssid, int signal, int channel = 6) {
  return QuickCandidate{signal, channel, false, std::move(ssid)};
}
QuickCandidate Locked(std::string ssid, int signal, int channel = 6) {
  return QuickCandidate{signal, channel, true, std::move(ssid)};
}

// The SSIDs the cycle applies over ticks, "-" for a tick that skipped, "connected"/"exhausted" for an end.
std::vector<std::string> Walk(CandidateTable& table, int ticks, int connected_from_tick = -1) {
  std::vector<std::string> out;
  for (int tick = 0; tick < ticks; ++tick) {
    // NextCycleStep sets tried, and it is read only on kApply, as the table index of the candidate
    // being applied.
    size_t tried = 0;
    // The connected flag is false until connected_from_tick and true from then on; the default -1
    // keeps it false on every tick.
    switch (NextCycleStep(table, connected_from_tick >= 0 && tick >= connected_from_tick, tried)) {
      case CycleStep::kApply:
        out.push_back(table.At(tried).ssid);
        break;
      case CycleStep::kSkip:
        out.push_back("-");
        break;
      case CycleStep::kConnected:
        out.push_back("connected");
        // Both end states return at once, so the result can be shorter than ticks, e.g. {"A",
        // "connected"} out of three ticks.
        return out;
      case CycleStep::kExhausted:
        out.push_back("exhausted");
        return out;
    }
  }
  return out;
}

TEST(QuickConnectTemplateTest, FixedValues) {
  const ProfileSettings peer = PeerTemplate();
  const ProfileSettings ap = AccessPointTemplate();
  EXPECT_EQ(peer.SSID, "OSTREL");
  EXPECT_EQ(peer.NetworkType, 0);
  EXPECT_EQ(ap.SSID, "");
  EXPECT_EQ(ap.NetworkType, 1);
  for (const ProfileSettings* r : {&peer, &ap}) {
    EXPECT_EQ(r->Channel, 6);
    EXPECT_EQ(r->DesiredRate, "02 04 0B 16 00 00 00 00");
    EXPECT_EQ(r->AuthenticationMode, 2);
    EXPECT_EQ(r->WEPStatus, 1);
    EXPECT_EQ(r->WEPDefaultKeyId, 0);
    EXPECT_EQ(r->WEPKeyLength, 64);
    for (const std::string& key : r->WEPKeys) EXPECT_EQ(key, "10 11 12 13 14");
    EXPECT_EQ(r->PowerSaveMode, 0);
    EXPECT_EQ(r->FragmentationThreshold, 2346);
    EXPECT_EQ(r->RTSThreshold, 2347);
    EXPECT_EQ(r->PreambleMode, 2);
    EXPECT_EQ(r->RadioHexString + r->Dot1xProtocol + r->Dot1xPassphraseFormat + r->Dot1xRC4WEP, 0);
  }
}

// Anything at -105 or below maps to 0 and anything at -40 or above to 100; -70 is 35 of the 65
// steps above -105, and 53 is that share of 100 rounded down. The INT32 extremes must clamp
// without overflowing.
TEST(QuickConnectGatherTest, SignalOfRssiIsBounded) {
  struct Case {
    int32_t rssi;
    int signal;
  };
  const Case cases[] = {{-105, 0}, {-40, 100},     {-70, 53},       {-20, 100},
                        {-120, 0}, {INT32_MIN, 0}, {INT32_MAX, 100}};
  for (const Case& c : cases) EXPECT_EQ(SignalOfRssi(c.rssi), c.signal) << c.rssi;
}

// "None" gives an open candidate and any other security text a locked one; the unparsable channel
// "x" and signal "-" both come out as 0, and the 32-character name is kept whole.
TEST(QuickConnectGatherTest, FromTheSurveyList) {
  FakeSurveyList list;
  const std::string long_name(32, 'L');
  list.AddRow("Cafe", "None", "11", "80");
  list.AddRow("Office", "WPA-PSK-TKIP", "1", "95");
  list.AddRow(long_name, "None", "6", "40");
  list.AddRow("Odd", "WEP", "x", "-");
  EXPECT_EQ(CandidatesFromList(list),
            (std::vector<QuickCandidate>{Open("Cafe", 80, 11), Locked("Office", 95, 1),
                                         Open(long_name, 40, 6), Locked("Odd", 0, 0)}));
}

TEST(QuickConnectGatherTest, AtMostAHundredNetworks) {
  FakeSurveyList list;
  // 120 rows go in, but only the first 100 come out, in row order, so the last one kept is N99.
  for (int i = 0; i < 120; ++i) list.AddRow("N" + std::to_string(i), "None", "6", "50");
  std::vector<QuickCandidate> gathered = CandidatesFromList(list);
  ASSERT_EQ(gathered.size(), 100u);
  EXPECT_EQ(gathered.back().ssid, "N99");
}

TEST(QuickConnectGatherTest, FromAScanKeepsA32ByteName) {
  const test::EntryFields full{.ssid = std::string(32, 'S'), .rssi = -40, .frequency = 2412000};
  const test::EntryFields locked{.ssid = "Home", .privacy = 1, .rssi = -100, .frequency = 2484000};
  // The frequencies are in kHz: 2412 MHz gives channel 1 and 2484 MHz channel 14. Privacy 1 makes
  // "Home" locked, and RSSI -100 gives signal 7, which is 5 of 65 steps rounded down.
  test::Bytes buffer = test::ScanBuffer({test::EntryBytes(full), test::EntryBytes(locked)});
  EXPECT_EQ(CandidatesFromScan(buffer),
            (std::vector<QuickCandidate>{Open(std::string(32, 'S'), 100, 1), Locked("Home", 7, 14)}));
}

TEST(QuickConnectOrderTest, StrongestFirstKeepsEqualsInOrder) {
  std::vector<QuickCandidate> candidates = {Open("a", 40), Open("b", 80), Open("c", 60), Open("d", 80)};
  // The sort is stable and strongest first, so b and d, both at 80, keep their input order.
  SortStrongestFirst(candidates);
  std::vector<std::string> order;
  for (const QuickCandidate& c : candidates) order.push_back(c.ssid);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST(QuickConnectTableTest, HoldsAtMost39Candidates) {
  for (size_t n : {38u, 39u, 40u, 41u, 100u}) {
    std::vector<QuickCandidate> candidates;
    for (size_t i = 0; i < n; ++i) candidates.push_back(Open("N" + std::to_string(i), 50));
    CandidateTable table;
    table.Fill(candidates);
    // The table keeps at most 39, and they are the first ones in input order: for 40 or more, the
    // last entry is N38.
    EXPECT_EQ(table.Count(), std::min<size_t>(n, 39)) << n;
    EXPECT_EQ(table.At(table.Count() - 1).ssid, "N" + std::to_string(table.Count() - 1));
  }
}

TEST(QuickConnectCycleTest, TriesEachInTurnAndStartsAgain) {
  CandidateTable table;
  table.Fill(std::vector<QuickCandidate>{Open("80", 80), Open("60", 60), Open("40", 40)});
  // After the last candidate the cycle wraps to the first without an end step.
  EXPECT_EQ(Walk(table, 5), (std::vector<std::string>{"80", "60", "40", "80", "60"}));
}

TEST(QuickConnectCycleTest, EncryptedEntries) {
  struct Case {
    const char* name;
    std::vector<QuickCandidate> candidates;
    std::vector<std::string> walk;
  };
  // In the first case, locked L1 at the head costs no tick, but locked L2 between two open entries
  // costs a skip tick on each pass. With nothing open, the first tick already reports exhausted.
  const Case cases[] = {
      {"the strongest encrypted: the first open one at once, a later encrypted one costs a tick",
       {Locked("L1", 90), Open("O1", 70), Locked("L2", 60), Open("O2", 50)},
       {"O1", "-", "O2", "O1", "-", "O2"}},
      {"all encrypted: one pass, then the cycle ends", {Locked("L1", 90), Locked("L2", 60)}, {"exhausted"}},
      {"the only open one last", {Locked("L1", 90), Locked("L2", 60), Open("O", 10)}, {"O", "O", "O"}},
  };
  for (const Case& c : cases) {
    CandidateTable table;
    table.Fill(c.candidates);
    EXPECT_EQ(Walk(table, static_cast<int>(c.walk.size())), c.walk) << c.name;
  }
}

TEST(QuickConnectCycleTest, AHiddenNetworkDoesNotEndTheList) {
  CandidateTable table;
  // The empty SSID on channel 0 is applied in its turn like any other entry, and B after it is
  // still reached.
  table.Fill(std::vector<QuickCandidate>{Open("A", 90), Open("", 70, 0), Open("B", 50)});
  EXPECT_EQ(Walk(table, 4), (std::vector<std::string>{"A", "", "B", "A"}));
}

TEST(QuickConnectCycleTest, AConnectionEndsTheCycleOnlyAfterAnAttempt) {
  CandidateTable table;
  table.Fill(std::vector<QuickCandidate>{Open("A", 90), Open("B", 50)});
  // Already connected at the first tick: the first attempt still goes out.
  EXPECT_EQ(Walk(table, 3, 0), (std::vector<std::string>{"A", "connected"}));
  // After the attempt on A and the connected step, the table's index is back at or still at 0.
  EXPECT_EQ(table.index, 0u);
}

TEST(QuickConnectCycleTest, AnEmptyTableEnds) {
  CandidateTable table;
  // Clear leaves no entries, so the very first tick ends the cycle.
  table.Clear();
  EXPECT_EQ(Walk(table, 2), (std::vector<std::string>{"exhausted"}));
}

}  // namespace
}  // namespace wlan
