// The Encryption page (dialog 131): its controls, the labels it sets from the language table and the lists it
// fills from the string table.
#pragma once

#include "framework/resources.h"
#include "resources/dialog_label.h"

namespace wlan {

namespace encryption_ids {
// Apply's id, 1051, is the same one the General page's Apply uses.
inline constexpr int kAuthentication = 1037;
inline constexpr int kDataEncryption = 1038;
inline constexpr int kKeyVia8021x = 1138;
inline constexpr int kKeyIndex = 1139;
inline constexpr int kKeyLength = 1047;
inline constexpr int kEapType = 1145;
inline constexpr int kEapTypeLabel = 1146;
inline constexpr int kConfiguration = 1147;
// The hex and ASCII keys each have a radio button, a hint and an edit box; the two hint ids are
// the controls whose texts kKeyHints below gives by key length.
inline constexpr int kHexRadio = 1141;
inline constexpr int kAsciiRadio = 1039;
inline constexpr int kHexHint = 1142;
inline constexpr int kHexEdit = 1143;
inline constexpr int kAsciiHint = 1140;
inline constexpr int kAsciiEdit = 1042;
inline constexpr int kPresharedKeyLabel = 1271;
inline constexpr int kPresharedKey = 1272;
inline constexpr int kPresharedKeyHint = 1280;
inline constexpr int kWpaGroup = 1150;
inline constexpr int kApply = 1051;
inline constexpr int kCancel = 1060;
// Labels.
inline constexpr int kSecurityGroup = 1184;
inline constexpr int kAuthenticationLabel = 1185;
inline constexpr int kDataEncryptionLabel = 1156;
inline constexpr int kKeyGroup = 1101;
inline constexpr int kKeyIndexLabel = 1148;
inline constexpr int kKeyLengthLabel = 1149;
}  // namespace encryption_ids

// String-table texts of the page: its lists (items ended by "\n"), hints and captions.
namespace encryption_strings {
// The authentication list comes as two strings, 13 and 20, one named with WPA and one without.
inline constexpr int kAuthenticationWithWpa = 13;
inline constexpr int kWepOrNone = 14;
inline constexpr int kEapTypes = 16;
inline constexpr int kKeyIndexes = 17;
inline constexpr int kKeyLengths = 18;
inline constexpr int kAuthenticationWithoutWpa = 20;
// Key hints by length: hex and ASCII each come in three sizes, and the ids are not in sequence,
// since the 256 ones are 40 and 41.
inline constexpr int kAsciiHint64 = 21;
inline constexpr int kAsciiHint128 = 22;
inline constexpr int kHexHint64 = 24;
inline constexpr int kHexHint128 = 25;
inline constexpr int kHexHint256 = 40;
inline constexpr int kAsciiHint256 = 41;
inline constexpr int kTkipOrAes = 44;
// The three captions 46, 47 and 60 are in IsInterfaceString's list, so LocalizedResources
// translates them; the single words below are not, and reach the code unchanged.
inline constexpr int kWpaCaption = 46;
inline constexpr int kDot1xCaption = 47;
inline constexpr int kWpa2PskWord = 50;
inline constexpr int kWpaWord = 51;
inline constexpr int kWpaPskWord = 52;
inline constexpr int kWpa2Word = 53;
inline constexpr int kNoneWord = 54;
inline constexpr int kWepWord = 55;
inline constexpr int kTkipWord = 56;
inline constexpr int kAesWord = 57;
inline constexpr int kWpa2Caption = 60;
}  // namespace encryption_strings

// Each entry gives a label's control id, the key the language table names it by, and an English
// text.
inline constexpr DialogLabel kEncryptionLabels[] = {
    {encryption_ids::kSecurityGroup, "BS_G_Security", "Security Setting"},
    {encryption_ids::kAuthenticationLabel, "BS_G_Authentication", "Authentication Method:"},
    {encryption_ids::kDataEncryptionLabel, "BS_G_Encrypt", "Data Encryption:"},
    {encryption_ids::kKeyGroup, "BS_E_Description", "Encryption Key Setting"},
    {encryption_ids::kKeyIndexLabel, "WS_Key_Set_Key_Default_Id", "Key Index:"},
    {encryption_ids::kKeyLengthLabel, "WS_Key_Set_Key_Length", "Key Length:"},
};

// The key hints by key length index, as the language table names them.
struct KeyHint {
  DialogLabel hex;
  DialogLabel ascii;
};
// Indexed by key length, three rows. Both fields of every row point at the same two hint controls;
// only the key and the text change. The hex count is twice the ASCII count, two hex digits per
// character: row 1 asks for 26 hex values or 13 characters.
inline constexpr KeyHint kKeyHints[] = {
    {{encryption_ids::kHexHint, "WS_Key_Hexdecimal_value_1", "(10 hexadecimal values required)"},
     {encryption_ids::kAsciiHint, "S_Key_ASCII_value_1", "(5 character values required)"}},
    {{encryption_ids::kHexHint, "WS_Key_Hexdecimal_value_2", "(26 hexadecimal values required)"},
     {encryption_ids::kAsciiHint, "S_Key_ASCII_value_2", "(13 character values required)"}},
    {{encryption_ids::kHexHint, "WS_Key_Hexdecimal_value_3", "(58 hexadecimal values required)"},
     {encryption_ids::kAsciiHint, "S_Key_ASCII_value_3", "(29 character values required)"}},
};

// Called by Build in program_resources.cpp, which adds the result to the program's resource table.
DialogTemplate EncryptionTemplate();
// The page's strings, for the program's string table.
void AddEncryptionStrings(ResourceTable& table);

}  // namespace wlan
