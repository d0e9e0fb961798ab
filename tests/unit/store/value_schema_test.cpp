/*
 * Checks the table of stored values. StoredValues holds one entry per ValueId, in ValueId order,
 * each with a name, a kind, the record field it fills if any, and range rules used on read and on
 * apply. FindStoredValue looks names up regardless of case, and Describe maps a typed handle from
 * stored to its entry. ResetToDefaults fills in the defaults of a new record.
 */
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

// Uppercasing makes names that differ only in case collide in the set, and the lookup of the
// uppercased name must return this same entry.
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

TEST(ValueSchema, EveryHandleNamesItsValueOfItsKind) {
  // Entries are indexed by ValueId, so an id picks its entry directly.
  ASSERT_EQ(StoredValues().size(), static_cast<size_t>(ValueId::kCount));
  for (size_t i = 0; i < StoredValues().size(); ++i)
    EXPECT_EQ(static_cast<size_t>(StoredValues()[i].id), i)
        << StoredValues()[i].name << " out of ValueId's order";
  const std::pair<IntegerValue, std::string_view> integers[] = {
      {stored::kChannel, "Channel"},
      {stored::kNetworkType, "NetworkType"},
      {stored::kAuthenticationMode, "AuthenticationMode"},
      {stored::kWEPStatus, "WEPStatus"},
      {stored::kWEPDefaultKeyId, "WEPDefaultKeyId"},
      {stored::kWEPKeyLength, "WEPKeyLength"},
      {stored::kPowerSaveMode, "PowerSaveMode"},
      {stored::kFragmentationThreshold, "FragmentationThreshold"},
      {stored::kRTSThreshold, "RTSThreshold"},
      {stored::kPreambleMode, "PreambleMode"},
      {stored::kDot1xProtocol, "Dot1xProtocol"},
      {stored::kDot1xPassphraseFormat, "Dot1xPassphraseFormat"},
      {stored::kDot1xRC4WEP, "Dot1xRC4WEP"},
      {stored::kDot1xValidateServerCertificate, "Dot1xValidateServerCertificate"},
      {stored::kRadioHexString, "RadioHexString"},
      {stored::kTxPowerLevel, "TxPowerLevel"},
      {stored::kWMMQosMode, "WMMQosMode"},
      {stored::kHideSSID, "HideSSID"},
      {stored::kMACFilterMode, "MACFilterMode"},
      {stored::kMultiDomainCapability, "MultiDomainCapability"},
      {stored::kOperationRegion, "OperationRegion"},
      {stored::kCountrySelection, "CountrySelection"},
  };
  for (auto [handle, name] : integers) {
    EXPECT_EQ(Describe(handle).name, name);
    EXPECT_EQ(Describe(handle).kind, ValueKind::kInteger) << name;
  }
  const std::pair<TextValue, std::string_view> texts[] = {
      {stored::kSSID, "SSID"},
      {stored::kDesiredRate, "DesiredRate"},
      {stored::kDot1xPassphrase, "Dot1xPassphrase"},
      {stored::kDot1xUsername, "Dot1xUsername"},
      {stored::kDot1xPassword, "Dot1xPassword"},
      {stored::kDot1xCertSubject, "Dot1xCertSubject"},
      {stored::kDot1xCertIssuer, "Dot1xCertIssuer"},
      {stored::kProfileLink, "ProfileLink"},
  };
  for (auto [handle, name] : texts) {
    EXPECT_EQ(Describe(handle).name, name);
    EXPECT_TRUE(Describe(handle).kind == ValueKind::kText || Describe(handle).kind == ValueKind::kSecret)
        << name;
  }
  EXPECT_EQ(NumberedValueName(ValueId::kMACFilterAddr, 3), "MACFilterAddr3");
  EXPECT_EQ(WEPKeyValueName(128, 2), "WEPKey128_2");
}

// Each listed value has a range for applying in at least one mode.
TEST(ValueSchema, WhatTheProgramRepairsByHasARange) {
  // What applying the live record and the access-point checks repair.
  for (IntegerValue handle :
       {stored::kNetworkType, stored::kAuthenticationMode, stored::kChannel, stored::kWEPKeyLength,
        stored::kWEPDefaultKeyId, stored::kWEPStatus, stored::kMACFilterMode, stored::kTxPowerLevel,
        stored::kPreambleMode, stored::kFragmentationThreshold, stored::kRTSThreshold, stored::kPowerSaveMode,
        stored::kMultiDomainCapability, stored::kOperationRegion, stored::kHideSSID, stored::kWMMQosMode}) {
    const StoredValue& value = Describe(handle);
    EXPECT_TRUE(value.on_apply_station || value.on_apply_access_point)
        << value.name << " has nothing to repair by";
  }
}

// Applying uses the mode's own range, so a stored value kept in one mode can change in the other:
// AuthenticationMode 7 stays for a station, while 2 becomes 0 for an access point. Channel 99
// stays and 100 becomes 6.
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

// The fields are set first to show which ones the reset leaves alone. Key 3 gets the placeholder,
// and Dot1xValidateServerCertificate keeps its 5.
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
