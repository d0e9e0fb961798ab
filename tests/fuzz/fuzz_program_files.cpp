// Arbitrary bytes as the configuration file beside the program and as the language file (split at the first
// zero byte), read as the program reads them at start-up: every setting, the language list, a language
// chosen by the input and texts looked up by keys the input names. A text longer than its buffer allows, a
// device id list with a gap, a kept text that differs from the file's, or any crash is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/language_table.h"
#include "app/program_config.h"
#include "platform/portable/portable_profile_file.h"

namespace {

constexpr char kConfigPath[] = "WlanUtility.INI";
constexpr char kLanguagePath[] = "KVMLa.INI";

// Two files held in memory; any other path is a missing file.
class BytesProfileFile final : public wlan::ProfileFile {
 public:
  BytesProfileFile(std::span<const uint8_t> config, std::span<const uint8_t> language)
      : config_(config), language_(language) {}

  std::string GetString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view default_text, size_t buffer_size) override {
    return wlan::ProfileStringFromBytes(Bytes(path), section, key, default_text, buffer_size);
  }
  int GetInt(const std::string& path, std::string_view section, std::string_view key,
             int default_value) override {
    return wlan::ProfileIntFromBytes(Bytes(path), section, key, default_value);
  }
  std::optional<wlan::FileStamp> Stamp(const std::string& path) override {
    return wlan::FileStamp{Bytes(path).size(), 0};
  }

 private:
  std::span<const uint8_t> Bytes(const std::string& path) const {
    if (path == kConfigPath) return config_;
    if (path == kLanguagePath) return language_;
    return {};
  }
  std::span<const uint8_t> config_;
  std::span<const uint8_t> language_;
};

void Check(bool holds) {
  if (!holds) abort();
}

// Up to four key-like names of the file: the words before '=' at line starts.
std::vector<std::string> KeysOf(std::string_view text) {
  std::vector<std::string> keys;
  size_t line = 0;
  while (line < text.size() && keys.size() < 4) {
    size_t end = text.find('\n', line);
    std::string_view row =
        text.substr(line, end == std::string_view::npos ? std::string_view::npos : end - line);
    size_t equals = row.find('=');
    if (equals != std::string_view::npos) keys.emplace_back(row.substr(0, equals));
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  size_t split = 0;
  while (split < size && data[split] != 0) ++split;
  std::span<const uint8_t> config_bytes = input.first(split);
  std::span<const uint8_t> language_bytes = split < size ? input.subspan(split + 1) : input.last(0);
  BytesProfileFile files(config_bytes, language_bytes);

  wlan::ProgramConfig config = wlan::LoadProgramConfig(files, "WlanUtility.");
  for (const std::string* text : {&config.Company_Abbrev, &config.ML_SBCS_File, &config.ML_Unicode_File,
                                  &config.Host_Interface_Description, &config.FallbackPassphrase,
                                  &config.PrivateKeyPassword, &config.DefaultKey}) {
    Check(text->size() < wlan::kProfileStringBuffer);
  }
  bool ended = false;
  for (const std::string& id : config.MatchingDeviceId) {
    Check(id.size() < wlan::kProfileStringBuffer);
    if (id.empty()) ended = true;
    Check(!ended || id.empty());
  }
  Check(config.MatchingDeviceId.back().empty());

  wlan::LanguageTable language(files);
  bool loaded = language.Load(kLanguagePath, wlan::kLanguageListSection);
  Check(loaded == (language.Count() > 0));
  Check(language.Count() <= wlan::kMaxLanguages);
  for (const std::string& name : language.SectionNames())
    Check(!name.empty() && name.size() < wlan::kSectionNameBuffer);
  if (!loaded) return 0;
  std::string_view language_text(reinterpret_cast<const char*>(language_bytes.data()), language_bytes.size());
  int chosen = 1 + (size > 0 ? data[size - 1] : 0) % language.Count();
  Check(language.Select(chosen));
  Check(!language.Select(0) && !language.Select(language.Count() + 1));
  Check(language.Current() == chosen);
  std::vector<std::string> keys = KeysOf(language_text);
  keys.push_back(wlan::kTitleKey);
  for (const std::string& key : keys) {
    std::string text = language.Lookup(key, wlan::kDefaultTitle);
    Check(text.size() < wlan::kTextBuffer);
    Check(language.Lookup(key, wlan::kDefaultTitle) == text);
    Check(text == files.GetString(kLanguagePath, language.CurrentSection(), key, wlan::kDefaultTitle,
                                  wlan::kTextBuffer));
  }
  return 0;
}
