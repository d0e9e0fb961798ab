/*
 * Pure helpers behind the General page that touch neither a window nor the adapter. They convert
 * between channel numbers, list positions, the stored channel form and frequencies in kHz. They
 * also convert rate bytes in 500 kbit/s units into display texts, list positions and the rate set
 * Apply sends. The page composes them: a query result becomes a channel table, positions index
 * that table, and a rate list entry is 1 + its table position.
 */
#include "ui/pages/general_values.h"

#include <algorithm>
#include <cstdio>

namespace wlan {
namespace {

constexpr uint32_t kFirstChannelKhz = 2412000;
constexpr uint32_t kChannel14Khz = 2484000;
constexpr uint32_t kChannelStepKhz = 5000;
constexpr uint32_t kFiveGhzLowKhz = 5000000;
constexpr uint32_t kFiveGhzHighKhz = 6000000;
constexpr int kFallbackChannels = 14;

}  // namespace

std::vector<uint8_t> ChannelTableFrom(int32_t result, std::span<const uint8_t> buffer, int32_t count) {
  if (result == 0 && count > 0) {
    // The count is capped by the buffer and by kChannelTableSize, so a count of 120 with a
    // 100-byte buffer lists 100 channels.
    size_t n = std::min({static_cast<size_t>(count), buffer.size(), kChannelTableSize});
    return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)};
  }
  std::vector<uint8_t> table;
  for (int channel = 1; channel <= kFallbackChannels; ++channel)
    table.push_back(static_cast<uint8_t>(channel));
  return table;
}

int ChannelIndexOf(std::span<const uint8_t> table, int channel) {
  if (channel <= 0) return 0;
  auto it = std::find(table.begin(), table.end(), channel);
  return it == table.end() ? 0 : static_cast<int>(it - table.begin());
}

int ChannelAt(std::span<const uint8_t> table, int index) {
  if (table.empty()) return 1;
  // For the table {1,6,11}, index 2 gives 11 and index 5 or -1 gives 1. An empty table gives
  // channel 1.
  if (index < 0 || static_cast<size_t>(index) >= table.size()) index = 0;
  return table[static_cast<size_t>(index)];
}

int StoredChannelAt(std::span<const uint8_t> table, int index) {
  return ChannelAt(table, index) - 1;
}

int IndexOfStoredChannel(std::span<const uint8_t> table, int stored) {
  // A stored 5 means channel 6. A stored 0 or less maps to position 0 without a lookup.
  return stored <= 0 ? 0 : ChannelIndexOf(table, stored + 1);
}

int ChannelOfFrequency(uint32_t khz) {
  if (khz >= kFirstChannelKhz && khz < kChannel14Khz)
    return 1 + static_cast<int>((khz - kFirstChannelKhz) / kChannelStepKhz);
  if (khz == kChannel14Khz) return 14;
  if (khz >= kFiveGhzLowKhz && khz <= kFiveGhzHighKhz)
    return static_cast<int>((khz - kFiveGhzLowKhz) / kChannelStepKhz);
  return 0;
}

uint32_t FrequencyOfChannel(int channel) {
  if (channel == 14) return kChannel14Khz;
  if (channel >= 1 && channel <= 13)
    return kFirstChannelKhz + kChannelStepKhz * static_cast<uint32_t>(channel - 1);
  return 0;
}

std::string RateEntryText(uint8_t rate, std::string_view unit) {
  // With the top bit dropped, an odd count gives a half step: 11 gives "5.5 Mbps" and 22 gives "11
  // Mbps". The unit is cut to 32 characters.
  const int units = rate & 0x7F;
  char text[64];
  const std::string unit_text(unit.substr(0, 32));
  if (units % 2 != 0)
    std::snprintf(text, sizeof text, "%.1f %s", units / 2.0, unit_text.c_str());
  else
    std::snprintf(text, sizeof text, "%d %s", units / 2, unit_text.c_str());
  return text;
}

std::vector<std::string> TakeRateTexts(RateTable& table, size_t limit, std::string_view unit) {
  std::vector<std::string> texts;
  for (uint8_t& rate : table) {
    // Stops at the first zero byte, so later bytes are never shown, and bytes past the limit keep
    // their top bit.
    if (rate == 0 || texts.size() >= limit) break;
    rate &= 0x7F;
    texts.push_back(RateEntryText(rate, unit));
  }
  return texts;
}

int RateIndexForStored(std::span<const uint8_t, kRateTableSize> stored, const RateTable& table,
                       size_t limit) {
  int found = 0;
  int position = -1;
  for (size_t i = 0; i < stored.size() && i < limit && stored[i] != 0; ++i) {
    for (size_t j = 0; j < table.size() && j < limit && table[j] != 0; ++j) {
      if ((table[j] & 0x7F) == (stored[i] & 0x7F)) {
        ++found;
        position = static_cast<int>(j);
        break;
      }
    }
  }
  // With stored {22,0,...}, table {2,4,11,22} and limit 4, the one match at j = 3 gives entry 4.
  // Two stored rates found in the table give Auto (0).
  return found == 1 ? 1 + position : 0;
}

RateTable RateSetFor(int rate_index, const RateTable& table) {
  // Index 2 gives {table[1], 0, ...}. Index 0 or any index past the table gives the whole table.
  if (rate_index <= 0 || static_cast<size_t>(rate_index) > table.size()) return table;
  RateTable one{};
  one[0] = table[static_cast<size_t>(rate_index - 1)];
  return one;
}

bool IsEmptyRateSet(const RateTable& rates) {
  return std::all_of(rates.begin(), rates.end(), [](uint8_t rate) { return rate == 0; });
}

}  // namespace wlan
