/*
 * Reads the language section names listed in a file's index section, selects one and looks texts
 * up in it, keeping each text until Load, Select or a changed file stamp clears the cache.
 */
#include "app/language_table.h"

namespace wlan {

bool LanguageTable::Load(std::string file, std::string index_section) {
  file_ = std::move(file);
  index_section_ = std::move(index_section);
  sections_.clear();
  current_ = -1;
  current_section_.clear();
  Forget();
  // Taken before the reads: a change while they run shows at the next refresh.
  stamp_ = files_.Stamp(file_);
  for (int n = 1; n <= kMaxLanguages; ++n) {
    std::string name = files_.GetString(file_, index_section_, "Language_" + std::to_string(n) + "_Section",
                                        "", kSectionNameBuffer);
    // Names are read up to kMaxLanguages, stopping at the first empty one.
    if (name.empty()) break;
    sections_.push_back(std::move(name));
  }
  if (sections_.empty()) return false;
  Select(1);
  return true;
}

bool LanguageTable::Select(int n) {
  if (n < 1 || n > Count()) return false;
  current_ = n;
  current_section_ = sections_[n - 1];
  Forget();
  return true;
}

std::string LanguageTable::Lookup(std::string_view key, std::string_view default_text) const {
  if (sections_.empty()) return std::string(default_text);
  std::lock_guard lock(texts_mutex_);
  // The length prefix keeps key and default apart: key ab with default c gives 2:abc, while key
  // abc with no default gives 3:abc.
  slot_.assign(std::to_string(key.size())).append(1, ':').append(key).append(default_text);
  auto kept = texts_.find(slot_);
  if (kept != texts_.end()) return kept->second;
  std::string text = files_.GetString(file_, current_section_, key, default_text, kTextBuffer);
  texts_.emplace(slot_, text);
  return text;
}

void LanguageTable::Refresh() {
  if (sections_.empty()) return;
  std::optional<FileStamp> now = files_.Stamp(file_);
  if (now == stamp_) return;
  stamp_ = now;
  Forget();
}

void LanguageTable::Forget() {
  std::lock_guard lock(texts_mutex_);
  texts_.clear();
}

}  // namespace wlan
