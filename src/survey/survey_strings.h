// Texts the survey takes from the program's string table by number, not from the language file.
#pragma once

#include <string_view>

namespace wlan {

inline constexpr int kIdsAuthAuto = 48;
inline constexpr int kIdsEncryptionWep = 49;
inline constexpr int kIdsAuthWpa2Psk = 50;
inline constexpr int kIdsAuthWpa = 51;
inline constexpr int kIdsAuthWpaPsk = 52;
inline constexpr int kIdsAuthWpa2 = 53;
inline constexpr int kIdsCipherNone = 54;
inline constexpr int kIdsCipherWep = 55;
inline constexpr int kIdsCipherTkip = 56;
inline constexpr int kIdsCipherAes = 57;

// The text of a string-table entry; empty for a number the survey does not own.
std::string_view SurveyString(int id);

}  // namespace wlan
