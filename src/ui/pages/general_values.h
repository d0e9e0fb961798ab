// The General page's rules for channels and rates, apart from its window: the channel list and the stored
// channel form, the 802.11 channel plan, the rate texts and the rate set Apply gives the adapter.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wlan {

inline constexpr size_t kChannelTableSize = 100;
inline constexpr size_t kRateTableSize = 16;
using RateTable = std::array<uint8_t, kRateTableSize>;

// The channel list from a support-channel query: its channels when the query succeeded with a count the
// buffer holds (a larger count is cut to the buffer), else 1..14.
std::vector<uint8_t> ChannelTableFrom(int32_t result, std::span<const uint8_t> buffer, int32_t count);
// The list position of a channel number; 0 when it is not listed.
int ChannelIndexOf(std::span<const uint8_t> table, int channel);
// The channel number at a list position; the first channel for a position outside the list.
int ChannelAt(std::span<const uint8_t> table, int index);
// A profile's stored channel as the pages write it: the channel number minus one, which for a list that
// starts at channel 1 is the list position.
int StoredChannelAt(std::span<const uint8_t> table, int index);
// The list position of a stored channel: the position of the channel it stands for, 0 when it is not
// listed or the stored value is 0 or less.
int IndexOfStoredChannel(std::span<const uint8_t> table, int stored);

// The 802.11 channel of a frequency in kHz: 1..13 from 2412000, 14 at 2484000, (f - 5 GHz) / 5 MHz on 5 GHz;
// 0 for anything else.
int ChannelOfFrequency(uint32_t khz);
// The frequency of a 2.4 GHz channel (1..14) in kHz; 0 for another number.
uint32_t FrequencyOfChannel(int channel);

// "5.5 Mbps", "11 Mbps": a rate byte in 500 kbit/s units, its top bit ignored.
std::string RateEntryText(uint8_t rate, std::string_view unit);
// The rate texts of the rate list after "Auto": each table byte from the first while it is not zero and
// fewer than limit are taken; clears the top bit of each byte taken.
std::vector<std::string> TakeRateTexts(RateTable& table, size_t limit, std::string_view unit);
// The list entry that shows a stored rate set: one rate of the table (1 + its position) when exactly one of
// the stored rates is among the table's first limit rates, else Auto (0).
int RateIndexForStored(std::span<const uint8_t, kRateTableSize> stored, const RateTable& table, size_t limit);
// What Apply gives the adapter: the whole table for Auto, else the chosen rate followed by zero bytes.
RateTable RateSetFor(int rate_index, const RateTable& table);
bool IsEmptyRateSet(const RateTable& rates);

}  // namespace wlan
