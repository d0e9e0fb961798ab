// What the host information, version information and country pages compute without a window: the version
// text, the country classes and list, the interface search, the address texts and the lease commands.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/program_config.h"
#include "platform/shell.h"
#include "ui/pages/country_page.h"
#include "ui/pages/host_information_page.h"
#include "ui/pages/version_page.h"

namespace wlan {
namespace {

TEST(VersionTextTest, BytesWithTheThirdMaskedToFourBits) {
  struct Case {
    uint32_t packed;
    const char* text;
  };
  // Bytes run from the highest down, with the third masked to its low four bits, so 0x1A gives 10
  // and 0xFF gives 15. Only the all-ones value gives the fallback text; 0xFFFFFFFE still prints.
  const Case cases[] = {
      {0x02030405u, "2.3.4.5"},   {0x01021A05u, "1.2.10.5"}, {0xFFFFFFFEu, "255.255.15.254"},
      {0x80000000u, "128.0.0.0"}, {0u, "0.0.0.0"},           {0xFFFFFFFFu, "N/A"},
  };
  for (const Case& c : cases) EXPECT_EQ(DriverVersionText(c.packed, "N/A"), c.text) << std::hex << c.packed;
}

TEST(CountryClassTest, ExactNamesOnly) {
  struct Case {
    const char* name;
    int code;
    const char* channels;
  };
  // Names must match exactly, including case, spacing and the full JAPAN text. So Mexico, the
  // single-spaced VIRGIN ISLANDS and the empty name all get the default 0x30 class with channels
  // 1~13.
  const Case cases[] = {
      {"MEXICO", 0x10, "1~11"},
      {"BAHAMAS", 0x10, "1~11"},
      {"TAIWAN, PROVINCE OF CHINA", 0x10, "1~11"},
      {"VIRGIN  ISLANDS (U.S.)", 0x10, "1~11"},
      {"VIRGIN ISLANDS (U.S.)", 0x30, "1~13"},
      {"Mexico", 0x30, "1~13"},
      {"JAPAN (W52 and W53 bands)", 0x40, "1~14"},
      {"JAPAN", 0x30, "1~13"},
      {"GERMANY", 0x30, "1~13"},
      {"", 0x30, "1~13"},
  };
  for (const Case& c : cases) {
    CountryRegion region = RegionOfCountry(c.name);
    EXPECT_EQ(region.code, c.code) << c.name;
    EXPECT_EQ(region.channels, c.channels) << c.name;
  }
}

class MapLookup final : public TextLookup {
 public:
  // Returns the stored text for a key, or the caller's default when the key is absent.
  std::string Lookup(std::string_view key, std::string_view default_text) const override {
    auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string(default_text) : it->second;
  }
  std::map<std::string, std::string> texts;
};

TEST(CountryListTest, EndsAtTheFirstEmptyName) {
  MapLookup language;
  // With no texts, every key gives the default, and the empty result shows the list ends at once
  // on it.
  EXPECT_TRUE(CountryNames(language).empty());
  // Names are read by number from 0. Name_2 is missing, so the list stops there and D is never
  // reached.
  language.texts = {{"AS_Country_Name_0", "A"}, {"AS_Country_Name_1", "B"}, {"AS_Country_Name_3", "D"}};
  EXPECT_EQ(CountryNames(language), (std::vector<std::string>{"A", "B"}));
  // An empty name ends the list just as a missing one does.
  language.texts["AS_Country_Name_2"] = "";
  EXPECT_EQ(CountryNames(language), (std::vector<std::string>{"A", "B"}));
}

TEST(HostAddressTest, DottedTexts) {
  struct Case {
    const char* text;
    std::optional<uint32_t> address;
  };
  const Case cases[] = {
      {"192.168.1.10", 0xC0A8010Au},    {"0.0.0.0", 0u},
      {"255.255.255.255", 0xFFFFFFFFu}, {"", std::nullopt},
      {"1.2.3", std::nullopt},          {"1.2.3.4.5", std::nullopt},
      {"1.2.3.256", std::nullopt},      {"1..3.4", std::nullopt},
      {"a.b.c.d", std::nullopt},        {"1.2.3.4 ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DottedAddress(c.text), c.address) << c.text;
}

TEST(HostInterfaceTest, FoundByItsDescriptionAnywhereInALongerOne) {
  const std::string ours = ProgramConfig().Host_Interface_Description;
  // Both {B} and {C} contain the description. {B} wins because it is listed first, even though
  // only {C} matches exactly.
  std::vector<HostInterface> interfaces = {
      {"{A}", "Loopback", "127.0.0.1", "255.0.0.0", ""},
      {"{B}", ours + " #2", "10.0.0.5", "255.255.255.0", "10.0.0.1"},
      {"{C}", ours, "10.0.0.6", "255.255.255.0", ""},
  };
  const HostInterface* found = FindAdapterInterface(interfaces, ours);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "{B}");
  // An empty text takes the first interface listed.
  EXPECT_EQ(FindAdapterInterface(interfaces, "")->name, "{A}");
  // Only the loopback interface remains, and it lacks the description, so the search finds
  // nothing.
  interfaces.erase(interfaces.begin() + 1, interfaces.end());
  EXPECT_EQ(FindAdapterInterface(interfaces, ours), nullptr);
}

TEST(HostLeaseTest, ParameterByPlatformNumber) {
  struct Case {
    bool renew;
    int os;
    const char* parameter;
  };
  // Platform numbers 6 and 7 give the single-interface parameter. 5, 8, 0 and -1 give the _all
  // form, for release and renew alike.
  const Case cases[] = {{false, 6, "/release"},      {false, 7, "/release"}, {false, 5, "/release_all"},
                        {false, -1, "/release_all"}, {true, 6, "/renew"},    {true, 7, "/renew"},
                        {true, 8, "/renew_all"},     {true, 0, "/renew_all"}};
  for (const Case& c : cases) EXPECT_EQ(LeaseParameter(c.renew, c.os), c.parameter) << c.renew << c.os;
}

TEST(RecordingShellTest, ReleaseAndRenewActOnLeasedInterfaces) {
  RecordingShell shell;
  // The flag marks an interface as leased, and only leased ones are touched by release and renew.
  shell.interfaces.push_back({{"{D}", "dhcp", "10.0.0.5", "255.255.255.0", "10.0.0.1"}, true});
  shell.interfaces.push_back({{"{S}", "static", "10.0.1.5", "255.255.255.0", "10.0.1.1"}, false});
  // Releasing all zeroes the leased interface's address and mask and clears its gateway, while the
  // static one keeps 10.0.1.5.
  shell.Execute({"open", "ipconfig", "/release_all", 0});
  std::vector<HostInterface> listed = shell.Interfaces().value();
  EXPECT_EQ(listed[0].address, "0.0.0.0");
  EXPECT_EQ(listed[0].mask, "0.0.0.0");
  EXPECT_EQ(listed[0].gateway, "");
  EXPECT_EQ(listed[1].address, "10.0.1.5");
  // Renewing restores the leased address the interface had before the release.
  shell.Execute({"open", "ipconfig", "/renew", 0});
  EXPECT_EQ(shell.Interfaces().value()[0].address, "10.0.0.5");
  // Another program, or a shell that cannot start anything, changes nothing.
  shell.Execute({"open", "hh.exe", "/release", 0});
  shell.succeed = false;
  shell.Execute({"open", "ipconfig", "/release", 0});
  EXPECT_EQ(shell.Interfaces().value()[0].address, "10.0.0.5");
  // A failing interface query gives no value rather than an empty list.
  shell.interfaces_fail = true;
  EXPECT_FALSE(shell.Interfaces().has_value());
}

}  // namespace
}  // namespace wlan
