/*
 * Checks LoadProgramConfig, which reads the program's INI file through a portable profile-file
 * port into a ProgramConfig with one field per key, using built-in defaults for anything absent.
 * The fixture writes WlanUtility.INI into a temporary folder. It passes a base path ending in a
 * dot, to which ConfigFilePath appends INI. The tests cover the defaults, each key of the
 * MAIN_INFO, ADAPTER_INFORMATION and SECURITY sections, the gap and count limits of the device
 * identifier list, string length limits, and input that does not parse.
 */
#include "app/program_config.h"

#include <gtest/gtest.h>

#include "platform/portable/portable_profile_file.h"
#include "support/temp_dir.h"

namespace wlan {
namespace {

class ProgramConfigTest : public testing::Test {
 protected:
  // Each call overwrites the file, so a test sees only the text it passes.
  ProgramConfig Load(std::string_view ini) {
    dir_.Write("WlanUtility.INI", ini);
    return LoadProgramConfig(files_, base_);
  }

  test::TempDir dir_;
  // dir_ is declared above, so its path exists when this member is initialized.
  std::string base_ = (dir_.path() / "WlanUtility.").string();
  PortableProfileFile files_;
};

TEST_F(ProgramConfigTest, NoFileGivesTheDefaults) {
  // No file has been written yet, so every field must take its default.
  ProgramConfig config = LoadProgramConfig(files_, base_);
  EXPECT_EQ(ConfigFilePath(base_), base_ + "INI");
  EXPECT_EQ(config.Company_Abbrev, "OSTREL");
  EXPECT_EQ(config.Show_BSSID, 0);
  EXPECT_EQ(config.Show_dBm, 0);
  EXPECT_EQ(config.Main_Page_Update_Time_ms, 1000);
  EXPECT_EQ(config.PseudoIBSSSupport, 1);
  EXPECT_EQ(config.ML_SBCS_File, "KVMLa.INI");
  EXPECT_EQ(config.ML_Unicode_File, "KVMLu.INI");
  EXPECT_EQ(config.KVXOidMode, 0);
  EXPECT_EQ(config.WPAMode, 0);
  EXPECT_EQ(config.WPA2Mode, 0);
  EXPECT_EQ(config.RC4WEPSupport, 0);
  EXPECT_EQ(config.FallbackPassphrase, "90817263");
  EXPECT_EQ(config.PrivateKeyPassword, "Torqa");
  EXPECT_EQ(config.DefaultKey, "Tidewaterfens");
  // With no ADAPTER_INFORMATION section, every identifier slot is empty.
  for (const std::string& id : config.MatchingDeviceId) EXPECT_EQ(id, "");
}

TEST_F(ProgramConfigTest, EveryKeyIsRead) {
  ProgramConfig config = Load(
      "[MAIN_INFO]\r\n"
      "Company_Abbrev=ACME\r\nShow_BSSID=1\r\nShow_dBm=1\r\nMain_Page_Update_Time_ms=250\r\n"
      "PseudoIBSSSupport=0\r\nML_SBCS_File=lang_a.ini\r\nML_Unicode_File=lang_u.ini\r\nKVXOidMode=2\r\n"
      "WPAMode=1\r\nWPA2Mode=1\r\nRC4WEPSupport=1\r\n"
      "[ADAPTER_INFORMATION]\r\nMatchingDeviceId0=USB\\VID_F1E4&PID_F1C1\r\n"
      "[SECURITY]\r\nFallbackPassphrase=another one\r\nPrivateKeyPassword=key file\r\n"
      "DefaultKey=Lindenmoorage\r\n");
  EXPECT_EQ(config.Company_Abbrev, "ACME");
  EXPECT_EQ(config.Show_BSSID, 1);
  EXPECT_EQ(config.Show_dBm, 1);
  EXPECT_EQ(config.Main_Page_Update_Time_ms, 250);
  EXPECT_EQ(config.PseudoIBSSSupport, 0);
  EXPECT_EQ(config.ML_SBCS_File, "lang_a.ini");
  EXPECT_EQ(config.ML_Unicode_File, "lang_u.ini");
  EXPECT_EQ(config.KVXOidMode, 2);
  EXPECT_EQ(config.WPAMode, 1);
  EXPECT_EQ(config.WPA2Mode, 1);
  EXPECT_EQ(config.RC4WEPSupport, 1);
  // The backslash and ampersand are kept exactly as written.
  EXPECT_EQ(config.MatchingDeviceId[0], "USB\\VID_F1E4&PID_F1C1");
  EXPECT_EQ(config.MatchingDeviceId[1], "");
  EXPECT_EQ(config.FallbackPassphrase, "another one");
  EXPECT_EQ(config.PrivateKeyPassword, "key file");
  EXPECT_EQ(config.DefaultKey, "Lindenmoorage");
}

TEST_F(ProgramConfigTest, IdentifierListEndsAtAGapAndAtTwenty) {
  // MatchingDeviceId1 is missing, so reading stops there and MatchingDeviceId2 is never read.
  ProgramConfig gap = Load("[ADAPTER_INFORMATION]\nMatchingDeviceId0=A\nMatchingDeviceId2=C\n");
  EXPECT_EQ(gap.MatchingDeviceId[0], "A");
  EXPECT_EQ(gap.MatchingDeviceId[1], "");
  EXPECT_EQ(gap.MatchingDeviceId[2], "") << "nothing after the first gap is read";

  std::string many = "[ADAPTER_INFORMATION]\n";
  // Writes 25 numbered keys, more than the list takes.
  for (int i = 0; i < 25; ++i)
    many += "MatchingDeviceId" + std::to_string(i) + "=ID" + std::to_string(i) + "\n";
  ProgramConfig full = Load(many);
  EXPECT_EQ(full.MatchingDeviceId[19], "ID19");
  // Slots 0 through 19 are filled from the file; reading stops there, so slot 20 stays empty.
  EXPECT_EQ(full.MatchingDeviceId[20], "") << "the last slot always ends the list";
}

TEST_F(ProgramConfigTest, StringsAreCutToTheBufferAndTakenVerbatim) {
  ProgramConfig config =
      Load("[MAIN_INFO]\nCompany_Abbrev=" + std::string(300, 'c') + "\nML_SBCS_File=100%s%d.ini\n");
  // The 300 characters come back as 255.
  EXPECT_EQ(config.Company_Abbrev, std::string(255, 'c'));
  // Percent signs stay as written, since the value is not used as a format.
  EXPECT_EQ(config.ML_SBCS_File, "100%s%d.ini");
}

TEST_F(ProgramConfigTest, BadInputGivesDefaults) {
  // The explicit length of 15 keeps the leading NUL and ends the text right after the second NUL.
  // The buffer therefore holds only the unclosed header [MAIN_INFO and no key, and every field
  // keeps its default.
  ProgramConfig binary = Load(std::string("\0\xff\xfe[MAIN_INFO\n\0=\n", 15));
  EXPECT_EQ(binary.Company_Abbrev, "OSTREL");
  EXPECT_EQ(binary.Main_Page_Update_Time_ms, 1000);
  ProgramConfig junk = Load("[MAIN_INFO]\nMain_Page_Update_Time_ms=fast\n");
  // A non-numeric value yields 0, not the default 1000.
  EXPECT_EQ(junk.Main_Page_Update_Time_ms, 0) << "a number that is not one reads as the API reads it";
}

}  // namespace
}  // namespace wlan
