#include "store/value_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "store/profile_store.h"

namespace wlan {
namespace {

TEST(ValueSchema, NamesAreUniqueAsTheRegistryComparesThem) {
  std::set<std::string> seen;
  for (const StoredValue& value : StoredValues()) {
    std::string key(value.name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(key).second) << value.name;
    EXPECT_EQ(FindStoredValue(key), &value) << "found whatever the case";
  }
  EXPECT_EQ(FindStoredValue("NoSuchValue"), nullptr);
}

TEST(ValueSchema, EveryStoredFieldOfARecordIsDescribedOnce) {
  // Member pointers have no order: a list, searched.
  std::vector<int32_t ProfileSettings::*> integers;
  std::vector<std::string ProfileSettings::*> texts;
  auto once = [](auto& seen, auto field) {
    bool first = std::find(seen.begin(), seen.end(), field) == seen.end();
    seen.push_back(field);
    return first;
  };
  for (const StoredValue& value : StoredValues()) {
    if (value.integer) {
      EXPECT_TRUE(once(integers, value.integer)) << value.name;
    }
    if (value.text) {
      EXPECT_TRUE(once(texts, value.text)) << value.name;
    }
    EXPECT_TRUE(value.integer == nullptr || value.kind == ValueKind::kInteger) << value.name;
    EXPECT_TRUE(value.text == nullptr || value.kind != ValueKind::kInteger) << value.name;
  }
  // The record's 32-bit fields and texts, apart from the profile name (never stored) and the key set.
  EXPECT_EQ(integers.size(), 15u);
  EXPECT_EQ(texts.size(), 7u);
}

TEST(ValueSchema, TheNamesTheProgramLooksUpAreDescribed) {
  // What applying the live record and the access-point checks repair by name.
  for (const char* name :
       {"NetworkType", "AuthenticationMode", "Channel", "WEPKeyLength", "WEPDefaultKeyId", "WEPStatus",
        "MACFilterMode", "TxPowerLevel", "PreambleMode", "FragmentationThreshold", "RTSThreshold",
        "PowerSaveMode", "MultiDomainCapability", "OperationRegion", "HideSSID", "WMMQosMode"}) {
    const StoredValue* value = FindStoredValue(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_TRUE(value->on_apply_station || value->on_apply_access_point)
        << name << " has nothing to repair by";
  }
}

TEST(ValueSchema, RepairsOnReadAndOnApply) {
  struct Case {
    const char* name;
    int mode;
    int stored;
    int applied;
  };
  const Case cases[] = {
      {"Channel", kStationMode, 100, 6},
      {"Channel", kStationMode, 99, 99},
      {"Channel", kAccessPointMode, -1, 6},
      {"AuthenticationMode", kStationMode, 7, 7},
      {"AuthenticationMode", kStationMode, 8, 2},
      {"AuthenticationMode", kAccessPointMode, 2, 0},
      {"AuthenticationMode", kAccessPointMode, 1, 1},
      {"PreambleMode", kStationMode, 3, 2},
      {"FragmentationThreshold", kStationMode, 2346, 2346},
      {"FragmentationThreshold", kStationMode, 255, 2346},
      {"RTSThreshold", kStationMode, 2347, 2347},
      {"TxPowerLevel", kAccessPointMode, 4, 0},
      {"OperationRegion", kStationMode, 254, 254},
      {"OperationRegion", kStationMode, 255, 0},
      // A value without a range is applied as stored.
      {"Dot1xProtocol", kStationMode, 12, 12},
  };
  for (const Case& c : cases) {
    const StoredValue* value = FindStoredValue(c.name);
    ASSERT_NE(value, nullptr) << c.name;
    EXPECT_EQ(value->RepairedForApply(c.mode, c.stored), c.applied) << c.name << " " << c.stored;
  }
  // Reading the live record repairs the preamble to long, applying it to automatic.
  EXPECT_EQ(FindStoredValue("PreambleMode")->on_read->Repaired(-1), 0);
  EXPECT_EQ(FindStoredValue("PreambleMode")->RepairedForApply(kStationMode, -1), 2);
}

TEST(ValueSchema, SecretsAreTheKeysThePassphraseAndThePassword) {
  for (const char* name : {"Dot1xPassphrase", "dot1xpassword", "WEPKey64_0", "WEPKey256_3"})
    EXPECT_TRUE(IsSecretValueName(name)) << name;
  for (const char* name : {"Dot1xUsername", "SSID", "WEPKeyLength", "WEPDefaultKeyId"})
    EXPECT_FALSE(IsSecretValueName(name)) << name;
}

TEST(ValueSchema, DefaultsOfANewRecord) {
  ProfileSettings record;
  record.Dot1xUsername = "kept";
  record.Dot1xValidateServerCertificate = 5;
  ResetToDefaults(record);
  EXPECT_EQ(record.Channel, 6);
  EXPECT_EQ(record.NetworkType, 1);
  EXPECT_EQ(record.DesiredRate, "02 04 0B 16 00 00 00 00");
  EXPECT_EQ(record.AuthenticationMode, 2);
  EXPECT_EQ(record.WEPStatus, 1);
  EXPECT_EQ(record.WEPKeyLength, 64);
  EXPECT_EQ(record.FragmentationThreshold, 2346);
  EXPECT_EQ(record.RTSThreshold, 2347);
  EXPECT_EQ(record.PreambleMode, 2);
  EXPECT_EQ(record.WEPKeys[3], "10 11 12 13 14");
  EXPECT_EQ(record.Dot1xUsername, "kept") << "texts other than SSID and the rate set stay";
  EXPECT_EQ(record.Dot1xValidateServerCertificate, 5);
}

}  // namespace
}  // namespace wlan
