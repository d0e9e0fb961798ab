// The fixed texts in another language: the catalog's line-by-line lookup, the program's resources through it,
// and every text of those resources either in the catalog, set by its page from the language table, or a name
// that reads the same in every language.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "resources/advanced_template.h"
#include "resources/encryption_template.h"
#include "resources/general_template.h"
#include "resources/localized_resources.h"
#include "resources/pictures.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/site_survey_template.h"
#include "resources/status_template.h"
#include "resources/ui_texts.h"
#include "resources/version_template.h"

namespace wlan {
namespace {

// A language that has the texts it is given, by key.
class FakeLanguage final : public TextLookup {
 public:
  // std::less<> lets find take a string_view directly, without building a std::string.
  explicit FakeLanguage(std::map<std::string, std::string, std::less<>> texts) : texts_(std::move(texts)) {}
  std::string Lookup(std::string_view key, std::string_view default_text) const override {
    auto found = texts_.find(key);
    // A missing key gives the caller's default, as a language without that key does.
    return std::string(found == texts_.end() ? default_text : std::string_view(found->second));
  }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

// Built once and shared. It covers only a few keys, so the English fallback is exercised as well.
const FakeLanguage& German() {
  static const FakeLanguage language({{"UI_Configuration", "Konfiguration"},
                                      {"UI_General", "Allgemein"},
                                      {"UI_Apply", "Ü&bernehmen"},
                                      {"UI_Open", "Öffnen"},
                                      {"UI_Exit", "Beenden"},
                                      {"UI_Ad_Hoc_Mode", "Ad-hoc-Modus"},
                                      {"UI_Infrastructure_Mode", "Infrastruktur-Modus"},
                                      {"UI_Radio_Hint_1", "Mit dieser Taste schalten Sie"},
                                      {"WM_Connect_Running", "Verbindungsversuch läuft...."},
                                      {"WM_Dont_Press_Again", "Bitte nicht erneut drücken."},
                                      {"WM_Fragment_Range", "Warnung! Fragmentierung 256 bis 2346"}});
  return language;
}

// Wordings must also be unique, because a line of text is mapped back to a single key. Lines are
// matched whole and trimmed of blanks, hence the newline and edge-blank rules.
TEST(UiTextsTest, KeysAndWordingsAreUnique) {
  // Keys of an initialisation file are found regardless of case.
  std::set<std::string> keys;
  std::set<std::string_view> wordings;
  for (const UiText& text : UiTexts()) {
    std::string folded(text.key);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(keys.insert(folded).second) << text.key << " twice";
    EXPECT_TRUE(wordings.insert(text.english).second) << "\"" << text.english << "\" twice";
    EXPECT_TRUE(text.key.starts_with("UI_") || text.key.starts_with("WM_")) << text.key;
    EXPECT_EQ(text.english.find('\n'), std::string_view::npos) << text.key << ": a line is a text of its own";
    EXPECT_FALSE(text.english.starts_with(' ') || text.english.ends_with(' ')) << text.key;
  }
}

// Lines are split on '\n' and trimmed of blanks before the lookup, and those blanks are put back
// afterwards: " Warning ! ..." keeps its leading blank, and "Attempt to connect.... " keeps its
// trailing one.
TEST(UiTextsTest, LocalizesLineByLine) {
  const struct {
    const char* name;
    std::string_view text;
    std::string_view localized;
  } cases[] = {
      {"one known line", "&Apply", "Ü&bernehmen"},
      {"an unknown line stays", "Home network", "Home network"},
      {"blanks around a line stay", " Warning ! Fragment Threshold must be in 256 - 2346",
       " Warnung! Fragmentierung 256 bis 2346"},
      {"each line of a message", "Attempt to connect.... \nPlease don't press again.",
       "Verbindungsversuch läuft.... \nBitte nicht erneut drücken."},
      {"known and unknown lines", "You can press this button to\n(ask a friend)",
       "Mit dieser Taste schalten Sie\n(ask a friend)"},
      {"a list ended by a line feed", "Ad hoc Mode\nInfrastructure Mode\n",
       "Ad-hoc-Modus\nInfrastruktur-Modus\n"},
      {"only whole lines", "Open the door", "Open the door"},
      {"empty", "", ""},
      {"blank lines", "\n \n", "\n \n"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizeUiText(German(), c.text), c.localized) << c.name;
}

TEST(LocalizedResourcesTest, DialogsMenusAndInterfaceStringsComeInTheLanguage) {
  LocalizedResources resources(ProgramResources(), German());
  const DialogTemplate* general = resources.FindDialog(res::kDlgGeneral);
  ASSERT_NE(general, nullptr);
  // The caption's tree levels each.
  EXPECT_EQ(general->caption, "Konfiguration::Allgemein");
  // Gives "(none)" for an id the dialog lacks, so a failure shows the missing control clearly.
  auto item = [&](int id) {
    for (const DialogItem& i : general->items)
      if (i.id == id) return i.text;
    return std::string("(none)");
  };
  EXPECT_EQ(item(general_ids::kApply), "Ü&bernehmen");
  EXPECT_EQ(item(general_ids::kCancel), "&Cancel") << "a text the language lacks keeps its English";
  // Pointer equality: the second lookup returns the same localized copy, while ProgramResources
  // keeps its English caption.
  EXPECT_EQ(resources.FindDialog(res::kDlgGeneral), general) << "a localized dialog is kept";
  EXPECT_EQ(ProgramResources().FindDialog(res::kDlgGeneral)->caption, "Configuration::General");

  const MenuTemplate* tray = resources.FindMenu(res::kMenuTray);
  ASSERT_NE(tray, nullptr);
  std::set<std::string> texts;
  // at(0) is the tray menu's popup; its children are the items that are shown.
  for (const MenuTemplateItem& entry : tray->items.at(0).children) texts.insert(entry.text);
  EXPECT_TRUE(texts.contains("Öffnen") && texts.contains("Beenden")) << "the popup's items";

  // The trailing line feed survives; the last line is empty and stays empty.
  EXPECT_EQ(resources.FindString(kStrWirelessModes), "Ad-hoc-Modus\nInfrastruktur-Modus\n");
  // Names the program compares or shows as they are stay, though "Open" is a catalog text.
  EXPECT_EQ(resources.FindString(encryption_strings::kAuthenticationWithWpa),
            ProgramResources().FindString(encryption_strings::kAuthenticationWithWpa));
  EXPECT_EQ(resources.FindString(res::kStrMakerWeb), std::string(kMakerWebAddress));
  // An id with no dialog gives nullptr rather than a localized copy.
  EXPECT_EQ(resources.FindDialog(4999), nullptr);
  // Pictures have no language: the program's own, whichever the language (the Win32 backend draws from them).
  for (const PictureDefinition& picture : AllPictures())
    EXPECT_EQ(resources.FindPicture(picture.id), &picture) << "picture " << picture.id;
  EXPECT_EQ(resources.Localize("Attempt to connect.... \nPlease don't press again."),
            "Verbindungsversuch läuft.... \nBitte nicht erneut drücken.");
}

// The labels each page sets from the language table as it is shown, by control id.
std::set<std::pair<int, std::string_view>> LabelsSetByPages() {
  // Holds pairs of id and text, so a control is skipped only when its text is the one its page
  // sets.
  std::set<std::pair<int, std::string_view>> labels;
  using Table = std::span<const DialogLabel>;
  for (Table table : {Table(kStatusLabels), Table(kGeneralLabels), Table(kSurveyLabels),
                      Table(kEncryptionLabels), Table(kAdvancedLabels), Table(kVersionLabels)})
    for (const DialogLabel& label : table) labels.insert({label.id, label.text});
  for (const KeyHint& hint : kKeyHints) {
    labels.insert({hint.hex.id, hint.hex.text});
    labels.insert({hint.ascii.id, hint.ascii.text});
  }
  return labels;
}

// Numbers, names and addresses that read the same in every language.
bool SameInEveryLanguage(std::string_view text) {
  static const std::set<std::string_view> kept = {"100%",
                                                  "100",
                                                  "0",
                                                  "Hex",
                                                  "ASCII",
                                                  "PC->PC",
                                                  "PC->AP",
                                                  "2.4MHz 54Mbps",
                                                  kMakerWebAddress,
                                                  kSupportMailAddress};
  return text.empty() || kept.contains(text);
}

// Returns the offending lines, each quoted, so an empty result means every line is acceptable. "Ad
// hoc Mode\nInfrastructure Mode\n" yields three lines, the last of them empty and therefore
// accepted.
std::string Untranslatable(std::string_view text) {
  std::string out;
  // Uses <= so that the empty line after a trailing '\n' is visited too. For the last line, find
  // returns npos, and min turns that into the text's length.
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    while (line.starts_with(' ')) line.remove_prefix(1);
    while (line.ends_with(' ')) line.remove_suffix(1);
    // UiTextKey finding a key means the line has a catalog entry and can be translated.
    if (!SameInEveryLanguage(line) && !UiTextKey(line)) out += "\"" + std::string(line) + "\" ";
    start = end + 1;
  }
  return out;
}

void CheckMenuItems(const std::vector<MenuTemplateItem>& items, const std::string& where) {
  for (const MenuTemplateItem& item : items) {
    EXPECT_EQ(Untranslatable(item.text), "") << where;
    // Recurses, so nested popups are checked at every depth.
    CheckMenuItems(item.children, where);
  }
}

// Scans ids 0 to 999, and the counts at the end pin how many dialogs, menus and interface strings
// were found in that range.
TEST(LocalizedResourcesTest, EveryResourceTextHasAKeyOrIsSetByItsPage) {
  const ResourceSource& resources = ProgramResources();
  const std::set<std::pair<int, std::string_view>> set_by_pages = LabelsSetByPages();
  int dialogs = 0, menus = 0, strings = 0;
  for (int id = 0; id < 1000; ++id) {
    if (const DialogTemplate* dialog = resources.FindDialog(id)) {
      ++dialogs;
      const std::string where = "dialog " + std::to_string(id);
      // Checks the caption one tree level at a time. For "Configuration::General", "::" is found
      // at 13, giving "Configuration". The next level starts at 15, where find gives npos, so
      // substr takes "General" to the end and the loop stops.
      for (size_t level = 0, next; level != std::string::npos;
           level = next == std::string::npos ? next : next + 2) {
        next = dialog->caption.find("::", level);
        EXPECT_EQ(Untranslatable(dialog->caption.substr(level, next - level)), "") << where << " caption";
      }
      for (const DialogItem& item : dialog->items) {
        // A label whose page replaces it from the language table needs no catalog entry.
        if (set_by_pages.contains({item.id, item.text})) continue;
        EXPECT_EQ(Untranslatable(item.text), "") << where << " control " << item.id;
      }
    }
    if (const MenuTemplate* menu = resources.FindMenu(id)) {
      ++menus;
      // A menu's top level only holds its popup, which is never shown by its name.
      for (const MenuTemplateItem& popup : menu->items)
        CheckMenuItems(popup.children, "menu " + std::to_string(id));
    }
    if (IsInterfaceString(id)) {
      ++strings;
      // A listed string that is missing shows as "(none)" and fails, instead of passing as empty
      // text.
      EXPECT_EQ(Untranslatable(resources.FindString(id).value_or("(none)")), "") << "string " << id;
    }
  }
  EXPECT_EQ(dialogs, 11);
  EXPECT_EQ(menus, 3);
  EXPECT_EQ(strings, 6);
}

}  // namespace
}  // namespace wlan
