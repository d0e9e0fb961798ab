// The Encryption page's rules without a window: a form and an event give a form and what the view must show.
#include <gtest/gtest.h>

#include <string>

#include "resources/encryption_template.h"
#include "store/hex_text.h"
#include "ui/pages/encryption_rules.h"

namespace wlan {
namespace {

using namespace encryption_ids;
namespace str = encryption_strings;

// The expectation for a view field the rule leaves untouched: the view's optionals stay unset
// unless a rule writes them.
constexpr std::optional<bool> kUnset;

// A main-sheet situation that carries the live WEP status. Open reads the live status to choose
// its cipher.
EncryptionSituation Live(int wep_status) {
  EncryptionSituation s;
  s.live_wep_status = wep_status;
  return s;
}

// A profile-sheet situation, where Open keeps the form's own data-encryption choice.
EncryptionSituation Sheet() {
  EncryptionSituation s;
  s.in_profile_sheet = true;
  return s;
}

TEST(EncryptionRulesTest, StoredValuesAndListPositions) {
  struct Case {
    int stored, index;
  };
  // Each stored cipher value has its own data-encryption row.
  for (const Case& c : {Case{kWepTkip, kIndexTkip}, Case{kWepAes, kIndexAes}, Case{kWepOn, kIndexWep},
                        Case{kWepOff, kIndexNoEncryption}})
    EXPECT_EQ(DataEncryptionIndexOf(c.stored), c.index) << c.stored;
  EXPECT_EQ(StoredCipherOf(kIndexTkip), kWepTkip);
  EXPECT_EQ(StoredCipherOf(kIndexAes), kWepAes);
  // Length rows 0 to 2 round-trip through their bit counts. Out of range, row 7 gives 64 bits and
  // 100 bits gives row 0.
  for (int index : {0, 1, 2}) EXPECT_EQ(LengthIndexOfBits(KeyBitsOfLengthIndex(index)), index);
  EXPECT_EQ(KeyBitsOfLengthIndex(7), 64);
  EXPECT_EQ(LengthIndexOfBits(100), 0);
}

// An authentication change: the method's controls, the cipher it implies, the commit gate.
TEST(EncryptionRulesTest, AuthenticationChange) {
  struct Case {
    const char* name;
    int authentication;
    EncryptionSituation situation;
    int data_before;
    std::string psk;
    int wpa_state, data_encryption;
    std::optional<int> data_list, caption;
    std::optional<bool> commit, eap_shown, psk_shown, key_group, data_enabled, refused;
  };
  // With a passphrase rule of 8 to 63 characters, "short" is refused and cannot commit. Sixty-four
  // characters is still refused, yet it commits, so the refusal comes at OK.
  const Case cases[] = {
      {"WPA2-PSK", kIndexWpa2Psk, Live(kWepOff), 0, "demo passphrase", kWpaPresharedKey, kIndexAes,
       str::kTkipOrAes, str::kWpa2Caption, true, false, true, false, true, false},
      {"WPA-PSK, key too short", kIndexWpaPsk, Live(kWepOff), 0, "short", kWpaPresharedKey, kIndexTkip,
       str::kTkipOrAes, str::kWpaCaption, false, false, true, false, true, true},
      {"WPA-PSK, 64 characters", kIndexWpaPsk, Sheet(), 0, std::string(64, 'k'), kWpaPresharedKey, kIndexTkip,
       str::kTkipOrAes, str::kWpaCaption, true, false, true, false, true, true},
      {"WPA", kIndexWpa, Live(kWepOff), 1, "", kWpaEap, kIndexTkip, str::kTkipOrAes, str::kWpaCaption, true,
       true, false, false, true, false},
      {"WPA2", kIndexWpa2, Sheet(), 0, "", kWpaEap, kIndexAes, str::kTkipOrAes, str::kWpa2Caption, true, true,
       false, false, true, false},
      // Shared takes WEP and keeps the list closed; the key group opens (commit waits for a key).
      {"Shared", kIndexShared, Live(kWepOff), 1, "", kWpaUnused, kIndexWep, str::kWepOrNone, kUnset, false,
       true, false, true, false, false},
      // Open in the main sheet takes the live WEP setting: none closes the keys and opens Apply.
      {"Open, live without WEP", kIndexOpen, Live(kWepOff), 0, "", kWpaUnused, kIndexNoEncryption,
       str::kWepOrNone, kUnset, true, true, false, false, true, false},
      {"Open, live WEP", kIndexOpen, Live(kWepOn), 1, "", kWpaUnused, kIndexWep, str::kWepOrNone, kUnset,
       false, true, false, true, true, false},
      {"Open, live TKIP counts as WEP", kIndexOpen, Live(kWepTkip), 1, "", kWpaUnused, kIndexWep,
       str::kWepOrNone, kUnset, false, true, false, true, true, false},
      // In the profile sheet Open keeps the form's choice.
      {"Open, sheet", kIndexOpen, Sheet(), 1, "", kWpaUnused, kIndexNoEncryption, str::kWepOrNone, kUnset,
       true, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EncryptionForm form;
    form.authentication = c.authentication;
    form.data_encryption = c.data_before;
    form.psk = c.psk;
    // Every case starts from kWpaEap, so a rule that sets the unused or pre-shared-key state shows
    // in the result.
    form.wpa_state = kWpaEap;
    EncryptionView view;
    AuthenticationChange(form, c.situation, view);
    EXPECT_EQ(form.wpa_state, c.wpa_state);
    EXPECT_EQ(form.data_encryption, c.data_encryption);
    EXPECT_EQ(view.data_list, c.data_list);
    EXPECT_EQ(view.wpa_caption, c.caption);
    EXPECT_EQ(view.commit, c.commit);
    EXPECT_EQ(view.Shown(kConfiguration), c.eap_shown);
    EXPECT_EQ(view.Shown(kPresharedKey), c.psk_shown);
    EXPECT_EQ(view.Enabled(kKeyIndex), c.key_group);
    EXPECT_EQ(view.Enabled(kDataEncryption), c.data_enabled);
    EXPECT_EQ(form.psk_refused, c.refused);
  }
}

TEST(EncryptionRulesTest, SharedKeyTakesKeysOnlyFromTheEdits) {
  EncryptionForm form;
  form.authentication = kIndexShared;
  form.key_via_8021x = 1;
  EncryptionView view;
  AuthenticationChange(form, Sheet(), view);
  // Shared clears "key via 802.1x" and disables the check box, so the keys can come only from the
  // typed edits.
  EXPECT_EQ(form.key_via_8021x, 0);
  EXPECT_EQ(view.Enabled(kKeyVia8021x), false);
  // WEP chosen: the ASCII entry is offered.
  EXPECT_EQ(form.entry_format, 1);
  EXPECT_EQ(view.Enabled(kAsciiEdit), true);
  EXPECT_EQ(view.Enabled(kHexEdit), false);

  form.authentication = kIndexAuto;
  EncryptionView automatic;
  AuthenticationChange(form, Sheet(), automatic);
  // Back on Auto, the 802.1x check box is enabled again. The form kept the values Shared set.
  EXPECT_EQ(automatic.Enabled(kKeyVia8021x), true);
}

// Apply opens only for a transmit key of its class's length; the hex edit keeps hex digits and the mask.
TEST(EncryptionRulesTest, TypedKeys) {
  struct Case {
    const char* name;
    int key_length;
    bool ascii;
    std::string typed;
    std::string hex_text, slot_hex, slot_ascii;
    std::optional<bool> commit;
  };
  // Hex text keeps only hex digits, so "01-02 03x04g05" becomes the ten digits of a 64-bit key.
  // Ten digits do not open Apply under the 128-bit class (length 1).
  const Case cases[] = {
      {"64-bit hex", 0, false, "0102030405", "0102030405", "0102030405", "", true},
      {"short hex", 0, false, "01020304", "01020304", "01020304", "", false},
      {"pasted text filtered", 0, false, "01-02 03x04g05", "0102030405", "0102030405", "", true},
      {"128-bit hex", 1, false, "0102030405060708090a0b0c0d", "0102030405060708090a0b0c0d",
       "0102030405060708090a0b0c0d", "", true},
      {"64-bit hex under 128 bits", 1, false, "0102030405", "0102030405", "0102030405", "", false},
      {"mask keeps the stored key", 0, false, "*****", "*****", "A1A2A3A4A5", "", true},
      {"ASCII", 0, true, "abcde", "6162636465", "6162636465", "abcde", true},
      {"8-bit ASCII is one byte each", 0, true,
       "\xe9t\xe9"
       "ab",
       "e974e96162", "e974e96162",
       "\xe9t\xe9"
       "ab",
       true},
      {"ASCII mask keeps the stored key", 0, true, "*****", "stale", "A1A2A3A4A5", "", kUnset},
      {"ASCII emptied", 0, true, "", "", "A1A2A3A4A5", "", kUnset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EncryptionForm form;
    form.key_length = c.key_length;
    // Slot 0 starts with a stored key, so the mask cases can show that it survives.
    form.slots[0].hex = "A1A2A3A4A5";
    (c.ascii ? form.ascii_text : form.hex_text) = c.typed;
    // ASCII cases start with stale hex text, so the checks show whether AsciiTyped rewrote it.
    if (c.ascii) form.hex_text = "stale";
    EncryptionView view;
    if (c.ascii)
      AsciiTyped(form, view);
    else
      HexTyped(form, view);
    EXPECT_EQ(form.hex_text, c.hex_text);
    EXPECT_EQ(form.slots[0].hex, c.slot_hex);
    EXPECT_EQ(form.slots[0].ascii, c.slot_ascii);
    EXPECT_EQ(view.commit, c.commit);
  }
}

// Changing the entry format, the key index or the key length: the edits show the stored key's mask.
TEST(EncryptionRulesTest, EntryFormatKeyIndexAndLength) {
  EncryptionForm form;
  form.key_length = 1;
  form.slots[1].hex = "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D";
  form.slots[1].length_index = 1;
  form.key_index = 1;

  EncryptionView ascii;
  // Switching to ASCII shows one mask character per key byte (13 for this 128-bit key), clears the
  // hex edit, and limits entry to 13 characters.
  EntryFormatChange(form, true, ascii);
  EXPECT_EQ(form.entry_format, 1);
  EXPECT_EQ(form.ascii_text, std::string(13, '*'));
  EXPECT_EQ(form.hex_text, "");
  EXPECT_EQ(ascii.Enabled(kAsciiEdit), true);
  EXPECT_EQ(ascii.Enabled(kHexEdit), false);
  EXPECT_EQ(ascii.key_chars, 13u);

  EncryptionView hex;
  EntryFormatChange(form, false, hex);
  // In hex the mask is two characters per byte, so 26.
  EXPECT_EQ(form.hex_text, std::string(26, '*'));
  EXPECT_EQ(form.ascii_text, "");
  EXPECT_EQ(hex.Enabled(kHexHint), true);

  // Another index with no key: empty edits, Apply closed; back to the key: its mask, Apply open.
  form.key_index = 2;
  EncryptionView empty;
  // Slot 2 has no key, so the edits empty and Apply closes. Coming back to slot 1 shows the mask
  // again, while the stored key is kept.
  KeyIndexChange(form, empty);
  EXPECT_EQ(form.hex_text, "");
  EXPECT_EQ(empty.commit, false);
  form.key_index = 1;
  EncryptionView back;
  KeyIndexChange(form, back);
  EXPECT_EQ(form.hex_text, std::string(26, '*'));
  EXPECT_EQ(form.slots[1].hex, "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D") << "the key itself stays";
  EXPECT_EQ(back.commit, true);

  // A new length empties every key and takes that length's hints and limits.
  form.key_length = 2;
  EncryptionView length;
  // The length change clears every slot and the edits. The hints come from the language for length
  // index 2, entry is limited to 29 characters, and Apply closes.
  KeyLengthChange(form, length);
  for (const KeySlot& slot : form.slots) EXPECT_TRUE(slot.hex.empty() && slot.ascii.empty());
  EXPECT_EQ(form.hex_text, "");
  ASSERT_TRUE(length.hints.has_value());
  EXPECT_EQ(length.hints->length_index, 2);
  EXPECT_TRUE(length.hints->from_language);
  EXPECT_EQ(length.key_chars, 29u);
  EXPECT_EQ(length.commit, false);
}

TEST(EncryptionRulesTest, PresharedKeyLengths) {
  struct Case {
    size_t length;
    int authentication;
    int rows;
    bool refused;
    std::optional<bool> commit;
  };
  // Passphrases of 8 to 63 characters are accepted. Shorter ones are refused and cannot commit; 64
  // is refused but still commits. Methods without a pre-shared key leave commit unset and clear
  // the refusal.
  const Case cases[] = {
      {0, kIndexWpaPsk, 7, true, false},
      {7, kIndexWpa2Psk, 7, true, false},
      {8, kIndexWpa2Psk, 7, false, true},
      {63, kIndexWpaPsk, 7, false, true},
      {64, kIndexWpaPsk, 7, true, true},
      {3, kIndexWpa, 7, false, kUnset},
      {3, kIndexAuto, 7, false, kUnset},
      // A method the shown list cannot hold is no selection at all.
      {3, kIndexWpa2Psk, 3, false, kUnset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " characters, method " + std::to_string(c.authentication));
    EncryptionForm form;
    form.authentication = c.authentication;
    form.authentication_rows = c.rows;
    form.psk = std::string(c.length, 'p');
    // The flag starts opposite to the expected value, so each case shows that the rule writes it.
    form.psk_refused = !c.refused;
    EncryptionView view;
    PresharedKeyRule(form, view);
    EXPECT_EQ(form.psk_refused, c.refused);
    EXPECT_EQ(view.commit, c.commit);
  }
}

TEST(EncryptionRulesTest, OfferedListsAndWhatTheControlsGiveBack) {
  EncryptionForm form;
  form.authentication = kIndexWpa2Psk;
  form.wpa_offered = false;
  EncryptionView view;
  // Without WPA on offer, a WPA2-PSK choice falls back to Auto, and both lists take their short
  // forms.
  OfferedLists(form, view);
  EXPECT_EQ(form.authentication, kIndexAuto);
  EXPECT_EQ(view.authentication_list, str::kAuthenticationWithoutWpa);
  EXPECT_EQ(view.data_list, str::kWepOrNone);
  // A method loaded afterwards that the short list cannot show reads back as its first row.
  form.authentication = kIndexWpa2;
  form.key_index = 9;
  form.entry_format = 3;
  // Bound clamps what the controls give back: a method past the short list becomes Open, key index
  // 9 becomes 3, and entry format 3 becomes 0.
  form.Bound();
  EXPECT_EQ(form.authentication, kIndexOpen);
  EXPECT_EQ(form.key_index, 3);
  EXPECT_EQ(form.entry_format, 0);

  EncryptionForm shared;
  shared.authentication = kIndexShared;
  EncryptionView offered;
  OfferedLists(shared, offered);
  EXPECT_EQ(offered.authentication_list, str::kAuthenticationWithWpa);
  // WPA is offered by default, so the full list shows. Shared still keeps data encryption
  // disabled.
  EXPECT_EQ(offered.Enabled(kDataEncryption), false);
}

TEST(EncryptionRulesTest, KeysFrom8021x) {
  struct Case {
    int key_via_8021x, data_encryption, entry_format;
    std::optional<bool> entry_edit, wpa_group;
    std::optional<int> caption;
  };
  // With WEP, keys from 802.1x disable the key edit and index, enable the WPA group, and take the
  // 802.1x caption. Unchecking reverses this. With no encryption, nothing is touched.
  const Case cases[] = {
      {1, kIndexWep, 0, false, true, str::kDot1xCaption},
      {0, kIndexWep, 1, true, false, str::kWpaCaption},
      {1, kIndexNoEncryption, 0, kUnset, kUnset, kUnset},
  };
  for (const Case& c : cases) {
    EncryptionForm form;
    form.key_via_8021x = c.key_via_8021x;
    form.data_encryption = c.data_encryption;
    form.entry_format = c.entry_format;
    EncryptionView view;
    Dot1xCheckRule(form, view);
    // The edit checked is the one matching the entry format: the hex edit for 0, the ASCII edit
    // for 1.
    EXPECT_EQ(view.Enabled(c.entry_format == 0 ? kHexEdit : kAsciiEdit), c.entry_edit);
    EXPECT_EQ(view.Enabled(kKeyIndex), c.entry_edit);
    EXPECT_EQ(view.Enabled(kWpaGroup), c.wpa_group);
    EXPECT_EQ(view.wpa_caption, c.caption);
  }
}

TEST(EncryptionRulesTest, EntryFormatDisplay) {
  // An edited profile stored in ASCII shows its key back as ASCII, masked.
  {
    EncryptionSituation sheet = Sheet();
    sheet.editing_profile = true;
    sheet.stored_entry_format = 1;
    EncryptionForm form;
    form.slots[0].hex = "61 62 63 64 65";
    EncryptionView view;
    // The stored ASCII format turns the hex slot back into its characters and shows five mask
    // characters, one per byte.
    EntryFormatDisplay(form, sheet, view);
    EXPECT_EQ(form.slots[0].ascii, "abcde");
    EXPECT_EQ(form.entry_format, 1);
    EXPECT_EQ(form.ascii_text, "*****");
    EXPECT_EQ(view.Enabled(kAsciiEdit), true);
  }
  // A key in a profile without encryption turns WEP on; a hex key of no class shows ten mask characters.
  {
    EncryptionForm form;
    form.data_encryption = kIndexNoEncryption;
    form.slots[0].hex = "0102";
    EncryptionView view;
    // A key in a profile without encryption switches the data encryption to WEP. A two-byte key
    // has no class and gets the ten-character 64-bit hex mask.
    EntryFormatDisplay(form, Sheet(), view);
    EXPECT_EQ(form.data_encryption, kIndexWep);
    EXPECT_EQ(form.hex_text, std::string(10, '*'));
    EXPECT_EQ(view.Enabled(kKeyIndex), true);
  }
  // The main sheet takes the live method: WPA2-PSK closes the keys, WEP with a stored key shows its mask in
  // the stored entry format (2: whichever the key has).
  struct Case {
    int authentication, wep, entry_format;
    std::string hex;
    int shown_format;
    std::string hex_text, ascii_text;
    std::optional<bool> key_group;
  };
  // WPA2-PSK leaves the edits empty and the key group disabled. Stored format 2 shows the key in
  // hex, as format 0. An empty slot shows no mask and disables the key group.
  const Case cases[] = {
      {kAuthWpa2Psk, kWepAes, 0, "0102030405", 0, "", "", false},
      {kAuthOpen, kWepOn, 0, "0102030405", 0, "**********", "", true},
      {kAuthOpen, kWepOn, 1, "0102030405", 1, "", "*****", true},
      {kAuthAuto, kWepOn, 2, "0102030405", 0, "**********", "", true},
      {kAuthOpen, kWepOn, 0, "", 0, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.authentication) + "/" + std::to_string(c.wep) + "/" + c.hex);
    EncryptionSituation live = Live(c.wep);
    live.repaired_authentication = c.authentication;
    live.repaired_wep_status = c.wep;
    live.stored_entry_format = c.entry_format;
    EncryptionForm form;
    form.slots[0].hex = c.hex;
    EncryptionView view;
    EntryFormatDisplay(form, live, view);
    // The page's method comes from the repaired live mode, through the same index mapping.
    EXPECT_EQ(form.authentication, AuthenticationIndexOf(c.authentication));
    EXPECT_EQ(form.entry_format, c.shown_format);
    EXPECT_EQ(form.hex_text, c.hex_text);
    EXPECT_EQ(form.ascii_text, c.ascii_text);
    EXPECT_EQ(view.Enabled(kKeyIndex), c.key_group);
  }
}

TEST(EncryptionRulesTest, AfterApplyTheEditsShowOnlyTheMask) {
  EncryptionForm form;
  form.slots[0].hex = "0102030405060708090A0B0C0D";
  form.hex_text = "0102030405060708090A0B0C0D";
  // After Apply the hex edit shows only 26 mask characters for the 13-byte key.
  MaskCommittedKey(form);
  EXPECT_EQ(form.hex_text, std::string(26, '*'));
  form.entry_format = 1;
  form.ascii_text = "typed";
  // In ASCII the mask is 13 characters, one per byte, and the hex edit is cleared.
  MaskCommittedKey(form);
  EXPECT_EQ(form.ascii_text, std::string(13, '*'));
  EXPECT_EQ(form.hex_text, "");
}

TEST(EncryptionRulesTest, SlotKeys) {
  std::vector<uint8_t> bytes;
  // An empty slot and a slot holding only the mask give no key bytes.
  EXPECT_FALSE(SlotKey(KeySlot{}, bytes));
  EXPECT_FALSE(SlotKey(KeySlot{"", "**********", 0, 0}, bytes)) << "the mask is never a key";
  // Spaced hex parses to one byte per pair.
  ASSERT_TRUE(SlotKey(KeySlot{"", "01 02 03 04 05", 0, 0}, bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // A key of a known length sets the class by itself. A two-byte key falls back to the slot's
  // stored length index, 2.
  EXPECT_EQ(LengthIndexOfSlot(KeySlot{"", "0102030405060708090A0B0C0D", 0, 0}), 1) << "the key's own class";
  EXPECT_EQ(LengthIndexOfSlot(KeySlot{"", "0102", 2, 0}), 2) << "else the class it was typed in";
}

}  // namespace
}  // namespace wlan
