// The read side: each query answers the library's value, and -1 or nothing where the library has no such
// entry or the query fails, without leaving a half-filled answer.
#include "adapter/queries.h"

#include <gtest/gtest.h>

#include "support/fake_adapter.h"

namespace wlan {
namespace {

// A fresh fake library and a zeroed handle for each test.
class QueriesTest : public testing::Test {
 protected:
  test::FakeAdapter fake_;
  AdapterHandle handle_{};
};

// Each case pairs a library entry name with the AdapterReads query that calls it, reached through
// a member-function pointer. Two queued results show the query passing the library's answer
// through, first 7 and then -1. A reads object over an empty AdapterLibrary answers -1 without
// calling anything.
TEST_F(QueriesTest, IntegerQueriesAnswerTheLibraryOrMinusOne) {
  struct Case {
    const char* call;
    int (AdapterReads::*query)() const;
  };
  const Case cases[] = {
      {"QueryWL_ConnectState", &AdapterReads::ConnectState},
      {"QueryWL_NetworkType", &AdapterReads::NetworkType},
      {"QueryWL_Channel", &AdapterReads::Channel},
      {"QueryWL_CurrentLinkSpeed", &AdapterReads::CurrentLinkSpeed},
      {"QueryWL_RSSI", &AdapterReads::Rssi},
      {"QueryWL_CommQuality", &AdapterReads::CommQuality},
      {"QueryWL_OperationRegionCode", &AdapterReads::OperationRegionCode},
      {"QueryWL_DriverVersion", &AdapterReads::DriverVersion},
      {"QueryWL_CheckWZCStatus", &AdapterReads::ServiceControlState},
      {"QueryWL_KVUseKVXOidState", &AdapterReads::OidMode},
      {"KV_GetOSVersion", &AdapterReads::OSVersion},
      {"QueryWL_IsWindows2000", &AdapterReads::IsWindows2000},
      {"KVQueryWZCStatus", &AdapterReads::ServiceState},
  };
  AdapterReads reads(fake_.Table(), handle_);
  AdapterLibrary empty{};
  AdapterReads none(empty, handle_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    fake_.Queue(c.call, {7, -1});
    EXPECT_EQ((reads.*c.query)(), 7);
    EXPECT_EQ((reads.*c.query)(), -1);
    EXPECT_EQ((none.*c.query)(), -1) << "no entry: no call";
  }
}

// Record queries return an optional filled from the fake's stored BSSID, MAC, frame counts and
// rate set. Once each call defaults to -1, every optional is empty.
TEST_F(QueriesTest, RecordQueriesAnswerNothingWhenTheQueryFails) {
  AdapterReads reads(fake_.Table(), handle_);
  fake_.bssid = {0x02, 1, 2, 3, 4, 5};
  fake_.mac = {0x02, 9, 8, 7, 6, 5};
  fake_.frames_sent = 40;
  fake_.frames_received = 65;
  EXPECT_EQ(reads.BSSID(), (std::array<uint8_t, 6>{0x02, 1, 2, 3, 4, 5}));
  EXPECT_EQ(reads.MAC(), (std::array<uint8_t, 6>{0x02, 9, 8, 7, 6, 5}));
  EXPECT_EQ(reads.FrameCounts(), std::make_pair(40u, 65u));
  ASSERT_TRUE(reads.SupportedRates().has_value());
  EXPECT_EQ(reads.SupportedRates()->at(0), 0x82);
  for (const char* call : {"QueryWL_BSSID", "GetNICAdapterMAC", "GetTxRxFrameCount", "QueryWL_SupportedRate"})
    fake_.SetDefault(call, -1);
  EXPECT_FALSE(reads.BSSID().has_value());
  EXPECT_FALSE(reads.MAC().has_value());
  EXPECT_FALSE(reads.FrameCounts().has_value());
  EXPECT_FALSE(reads.SupportedRates().has_value());

  // Over an empty library, the optional queries are empty and the buffer queries return -1.
  AdapterLibrary empty{};
  AdapterReads none(empty, handle_);
  std::array<uint8_t, 64> buffer{};
  int32_t count = 0;
  EXPECT_FALSE(none.BSSID().has_value());
  EXPECT_FALSE(none.FrameCounts().has_value());
  EXPECT_EQ(none.SSID(buffer), -1);
  EXPECT_EQ(none.SupportChannels(buffer, count), -1);

  // The SSID query takes no size: a buffer too small for 32 bytes and a terminator never reaches it.
  std::array<uint8_t, 32> small{};
  fake_.calls.clear();
  // The query returns -1 before any library call, as the empty call log shows.
  EXPECT_EQ(reads.SSID(small), -1);
  EXPECT_TRUE(fake_.calls.empty());
}

}  // namespace
}  // namespace wlan
