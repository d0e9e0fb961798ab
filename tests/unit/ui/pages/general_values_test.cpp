// The General page's channel and rate rules.
#include "ui/pages/general_values.h"

#include <gtest/gtest.h>

#include <array>

namespace wlan {
namespace {

TEST(GeneralValuesTest, ChannelTableFromTheQuery) {
  // Each entry is its index plus 3, so a table taken from the buffer starts at channel 3, and a
  // first channel of 1 can only come from the 1 to 14 fallback list.
  std::array<uint8_t, kChannelTableSize> buffer{};
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i + 3);
  const std::vector<uint8_t> fallback = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  struct Case {
    const char* name;
    int32_t result, count;
    size_t size;
    uint8_t first;
  };
  // A failed result, a zero count and a negative count all give the fallback list, while a count
  // of 5000 is cut to kChannelTableSize entries of the buffer.
  const Case cases[] = {
      {"seven channels from 3", 0, 7, 7, 3},
      {"failed query", -1, 7, 14, 1},
      {"no channels", 0, 0, 14, 1},
      {"negative count", 0, -5, 14, 1},
      {"count beyond the buffer is cut", 0, 5000, kChannelTableSize, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> table = ChannelTableFrom(c.result, buffer, c.count);
    ASSERT_EQ(table.size(), c.size);
    EXPECT_EQ(table.front(), c.first);
    if (c.first == 1) {
      EXPECT_EQ(table, fallback);
    }
  }
}

TEST(GeneralValuesTest, StoredChannelsGoThroughTheTable) {
  const std::vector<uint8_t> from_one = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const std::vector<uint8_t> from_three = {3, 4, 5, 6, 7, 8, 9};
  // From channel 1 the stored form is the list position, as the pages always stored it.
  for (int index = 0; index < static_cast<int>(from_one.size()); ++index) {
    // StoredChannelAt gives the channel less one, which from channel 1 equals the position:
    // position 4 holds channel 5 and is stored as 4.
    EXPECT_EQ(StoredChannelAt(from_one, index), index);
    EXPECT_EQ(IndexOfStoredChannel(from_one, StoredChannelAt(from_one, index)), index);
  }
  // From channel 3 the position is not the channel: channel 6 is position 3 and is stored as 5.
  EXPECT_EQ(ChannelAt(from_three, 3), 6);
  EXPECT_EQ(StoredChannelAt(from_three, 3), 5);
  EXPECT_EQ(IndexOfStoredChannel(from_three, 5), 3);
  // Nothing stored, or a channel the list lacks, selects the first channel.
  EXPECT_EQ(IndexOfStoredChannel(from_three, 0), 0);
  EXPECT_EQ(IndexOfStoredChannel(from_three, -1), 0);
  EXPECT_EQ(IndexOfStoredChannel(from_three, 12), 0);
  // An index past the list's end gives the first channel, 3. ChannelIndexOf gives channel 7's
  // position, 4, and gives 0 for a channel the list lacks.
  EXPECT_EQ(ChannelAt(from_three, 40), 3);
  EXPECT_EQ(ChannelIndexOf(from_three, 7), 4);
  EXPECT_EQ(ChannelIndexOf(from_three, 1), 0);
}

TEST(GeneralValuesTest, ChannelPlan) {
  struct Case {
    uint32_t khz;
    int channel;
  };
  // 2.4 GHz values count 5000 kHz steps above 2407000 kHz, so 2437000 gives (2437000 - 2407000) /
  // 5000 = 6, and 2484000 gives 14. 5 GHz values count steps above 5000000 kHz up to 6000000,
  // which is channel 200, and 5180000 gives 36. Anything else gives 0.
  const Case cases[] = {{2412000, 1},  {2437000, 6},   {2472000, 13}, {2484000, 14},
                        {2483999, 15}, {2411999, 0},   {2484001, 0},  {5180000, 36},
                        {5000000, 0},  {6000000, 200}, {6000001, 0},  {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ChannelOfFrequency(c.khz), c.channel) << c.khz;
  // Every channel from 1 to 14 survives the round trip through its frequency, while 0 and 15 have
  // no frequency and give 0.
  for (int channel = 1; channel <= 14; ++channel)
    EXPECT_EQ(ChannelOfFrequency(FrequencyOfChannel(channel)), channel);
  EXPECT_EQ(FrequencyOfChannel(0), 0u);
  EXPECT_EQ(FrequencyOfChannel(15), 0u);
}

TEST(GeneralValuesTest, RateTexts) {
  struct Case {
    uint8_t rate;
    const char* text;
  };
  // Rates are in 500 kbps units with the top bit ignored: 0x96 loses that bit to become 0x16,
  // which is 22 units or 11 Mbps, and 0x0B, 11 units, gives 5.5.
  const Case cases[] = {
      {0x02, "1 Mbps"}, {0x0B, "5.5 Mbps"}, {0x96, "11 Mbps"}, {0x6C, "54 Mbps"}, {0x8B, "5.5 Mbps"}};
  for (const Case& c : cases) EXPECT_EQ(RateEntryText(c.rate, "Mbps"), c.text) << int{c.rate};
  // A unit from the language file is text, never a format.
  EXPECT_EQ(RateEntryText(0x16, "%s%n"), "11 %s%n");
}

TEST(GeneralValuesTest, TakenRatesLoseTheirTopBitOnly) {
  RateTable table = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12};
  // Only the first four entries are read and rewritten without their top bit, so 0x96 becomes 0x16
  // while 0x0C, past the count, stays as it was.
  std::vector<std::string> texts = TakeRateTexts(table, 4, "Mbps");
  EXPECT_EQ(texts, (std::vector<std::string>{"1 Mbps", "2 Mbps", "5.5 Mbps", "11 Mbps"}));
  EXPECT_EQ(table[3], 0x16);
  EXPECT_EQ(table[4], 0x0C);
  RateTable empty{};
  // A zero-filled table yields no texts even with a count of 16.
  EXPECT_TRUE(TakeRateTexts(empty, 16, "Mbps").empty());
}

TEST(GeneralValuesTest, RateIndexOfAStoredSet) {
  const RateTable table = {0x02, 0x04, 0x0B, 0x16, 0x0C, 0x12};
  struct Case {
    const char* name;
    std::array<uint8_t, kRateTableSize> stored;
    size_t limit;
    int index;
  };
  // The index counts Auto as 0, so 0x16 at table position 3 gives 4. Two stored rates, or one the
  // table lacks, mean Auto. With a limit of 4, the 0x0C at position 4 is out of reach.
  const Case cases[] = {
      {"one rate", {0x16}, 16, 4},
      {"one rate with its top bit", {0x96}, 16, 4},
      {"two rates: Auto", {0x02, 0x04}, 16, 0},
      {"none listed: Auto", {0x6C}, 16, 0},
      {"nothing stored: Auto", {}, 16, 0},
      {"beyond the ad hoc four", {0x0C}, 4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RateIndexForStored(c.stored, table, c.limit), c.index) << c.name;
}

TEST(GeneralValuesTest, RateSetGivenByApply) {
  const RateTable table = {0x02, 0x04, 0x0B, 0x16};
  // Index 0 is Auto and gives the whole table. Index 4 gives table[3] alone in the first slot with
  // the rest zero. An index past the rates gives the whole table again.
  EXPECT_EQ(RateSetFor(0, table), table);
  RateTable eleven{};
  eleven[0] = 0x16;
  EXPECT_EQ(RateSetFor(4, table), eleven);
  EXPECT_EQ(RateSetFor(99, table), table);
  EXPECT_TRUE(IsEmptyRateSet(RateSetFor(0, RateTable{})));
  EXPECT_FALSE(IsEmptyRateSet(table));
}

}  // namespace
}  // namespace wlan
