// The driver's binding of the stand-in's control interface: calls are taken once each, none is lost when the
// driver clears the stand-in's log to keep it below its bound, and control commands give their reply.
#include <gtest/gtest.h>

#include "sim_library.h"
#include "support/sim_libraries.h"

namespace wlan::automation {
namespace {

class SimLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::LoadedSimLibraries().adapter) << test::LoadedSimLibraries().error;
    std::string error;
    sim_ = SimLibrary::Open(WLAN_SIM_ADAPTER_LIBRARY, error);
    ASSERT_TRUE(sim_) << error;
    ASSERT_TRUE(sim_->LoadScenario("", error)) << error;
    sim_->ClearCalls();
  }
  const AdapterLibrary& Lib() { return test::LoadedSimLibraries().adapter->table; }

  std::unique_ptr<SimLibrary> sim_;
};

TEST_F(SimLibraryTest, EachCallIsTakenOnce) {
  Lib().KV_GetOSVersion();
  Lib().QueryWL_IsWindows95();
  EXPECT_EQ(sim_->TakeCalls(), (std::vector<std::string>{"KV_GetOSVersion", "QueryWL_IsWindows95"}));
  Lib().KVQueryWZCStatus();
  EXPECT_EQ(sim_->TakeCalls(), std::vector<std::string>{"KVQueryWZCStatus"});
  EXPECT_TRUE(sim_->TakeCalls().empty());
  Lib().KV_GetOSVersion();
  sim_->ClearCalls();
  EXPECT_TRUE(sim_->TakeCalls().empty());
}

TEST_F(SimLibraryTest, CallsAreTakenWithTheirArguments) {
  AdapterHandle h{};
  h.handle = -1;
  Lib().SetWL_KVRadioState(&h, 1);
  EXPECT_EQ(sim_->TakeCalls(), std::vector<std::string>{"SetWL_KVRadioState 1"});
}

TEST_F(SimLibraryTest, ManyCallsAreAllTakenAcrossTheLogsClearing) {
  size_t taken = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 10000; ++i) Lib().KV_GetOSVersion();
    std::vector<std::string> calls = sim_->TakeCalls();
    EXPECT_EQ(calls.size(), 10000u) << round;
    taken += calls.size();
  }
  EXPECT_EQ(taken, 50000u);
}

TEST_F(SimLibraryTest, CommandsAndScenariosAnswerWithTheirReasons) {
  std::string reply;
  EXPECT_TRUE(sim_->Command("wzc service", reply)) << reply;
  EXPECT_FALSE(sim_->Command("explode now", reply));
  EXPECT_FALSE(reply.empty());
  std::string error;
  EXPECT_FALSE(sim_->LoadScenario("[adapter]\nname = x\n", error));
  EXPECT_NE(error.find("line"), std::string::npos) << error;
  EXPECT_TRUE(sim_->LoadScenario("[adapter]\ninstance = 0007\nname = {A}\nmatching-device-id = X\n", error));
  EXPECT_NE(sim_->DriverKeysReg().find("\"MatchingDeviceId\"=\"X\""), std::string::npos)
      << sim_->DriverKeysReg();
}

TEST(SimLibraryOpen, AFileWithoutTheControlExportsIsRefused) {
  std::string error;
  EXPECT_FALSE(SimLibrary::Open("/nonexistent/libDUDIVO.so", error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // A library that loads but is not the stand-in (the 802.1X stand-in would do: it finds the exports through
  // the adapter stand-in it links).
  EXPECT_FALSE(SimLibrary::Open("libm.so.6", error));
  EXPECT_NE(error.find("DudivoSim_LoadScenario"), std::string::npos) << error;
}

}  // namespace
}  // namespace wlan::automation
