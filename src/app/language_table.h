// The interface texts, looked up by key in the current language of the language file.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/profile_file.h"
#include "platform/text_lookup.h"

namespace wlan {

// The section that lists the language sections, and the program title's key with its English text.
inline constexpr char kLanguageListSection[] = "LANGUAGES";
inline constexpr char kTitleKey[] = "MP_Dialog_Title";
inline constexpr char kDefaultTitle[] = "Ostrel Brightlane Wireless Utility";

inline constexpr size_t kSectionNameBuffer = 200;
inline constexpr size_t kTextBuffer = 2048;
// An index with more languages than this is taken as its first ones; no real file comes near it, and each
// entry costs a read of the file.
inline constexpr int kMaxLanguages = 999;

class LanguageTable : public TextLookup {
 public:
  explicit LanguageTable(ProfileFile& files) : files_(files) {}

  // Reads the language list; selects language 1 when there is one.
  bool Load(std::string file, std::string index_section);
  // Makes language n (1-based) current; out of range changes nothing.
  bool Select(int n);
  // The text exactly as the file has it, or the default. The result is a text, never a format. Each text is
  // read from the file once and then kept until Refresh finds the file changed.
  std::string Lookup(std::string_view key, std::string_view default_text) const override;
  // Forgets the kept texts when the file's size or write time changed since it was last read: once a tick,
  // so an edited file shows on the next one without a read of the file per lookup.
  void Refresh();

  int Count() const { return static_cast<int>(sections_.size()); }
  int Current() const { return current_; }
  const std::string& CurrentSection() const { return current_section_; }
  const std::vector<std::string>& SectionNames() const { return sections_; }
  const std::string& File() const { return file_; }

 private:
  void Forget();

  ProfileFile& files_;
  std::vector<std::string> sections_;
  int current_ = -1;
  std::string file_;
  std::string index_section_;
  std::string current_section_;
  std::optional<FileStamp> stamp_;
  mutable std::mutex texts_mutex_;
  // By key and default, as both decide the text.
  mutable std::unordered_map<std::string, std::string> texts_;
  // The key of the lookup at hand, kept between lookups so that finding a kept text makes no key of its own.
  mutable std::string slot_;
};

}  // namespace wlan
