#include "survey/survey_strings.h"

#include <utility>

namespace wlan {
namespace {

// Kept as one table so the resource layer can take it over unchanged.
constexpr std::pair<int, std::string_view> kSurveyStrings[] = {
    {kIdsAuthAuto, "Auto"},   {kIdsEncryptionWep, "WEP"}, {kIdsAuthWpa2Psk, "WPA2PSK"},
    {kIdsAuthWpa, "WPA"},     {kIdsAuthWpaPsk, "WPAPSK"}, {kIdsAuthWpa2, "WPA2"},
    {kIdsCipherNone, "None"}, {kIdsCipherWep, "WEP"},     {kIdsCipherTkip, "TKIP"},
    {kIdsCipherAes, "AES"},
};

}  // namespace

std::string_view SurveyString(int id) {
  for (const auto& [number, text] : kSurveyStrings) {
    if (number == id) return text;
  }
  return {};
}

}  // namespace wlan
