/*
 * Checks ByteReader, a cursor over a byte span: little- and big-endian integer reads, Copy, Bytes,
 * Seek and Skip. A read past the end sets a failure that stays set. From then on reads return zero
 * or an empty span, and remaining() reports zero.
 */
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace wlan {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ByteReaderTest, ReadsLittleEndianFields) {
  // Worked bytes: 34 12 read little-endian gives 0x1234, and FE FF FF FF as a signed 32-bit value
  // is two's complement -2.
  const Bytes data{0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};
  ByteReader reader(data);
  EXPECT_EQ(reader.U8(), 0x01);
  EXPECT_EQ(reader.U16(), 0x1234);
  EXPECT_EQ(reader.U32(), 0x12345678u);
  EXPECT_EQ(reader.I32(), -2);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteReaderTest, ReadsBigEndianFields) {
  const Bytes data{0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  ByteReader reader(data);
  EXPECT_EQ(reader.U16Be(), 0x1234);
  EXPECT_EQ(reader.U64Be(), 0x0102030405060708u);
  EXPECT_TRUE(reader.ok());
  // All ten bytes are consumed, so a two-byte read fails and yields 0.
  EXPECT_EQ(reader.U16Be(), 0);
  EXPECT_FALSE(reader.ok());
}

TEST(ByteReaderTest, CopyFillsWholeOrNothing) {
  const Bytes data{1, 2, 3};
  std::array<uint8_t, 2> two{};
  std::array<uint8_t, 2> past{9, 9};
  ByteReader reader(data);
  reader.Copy(std::span(two));
  // Only one byte is left for a two-byte target, so past keeps its 9s rather than taking a partial
  // copy.
  reader.Copy(std::span(past));
  EXPECT_EQ(two, (std::array<uint8_t, 2>{1, 2}));
  EXPECT_EQ(past, (std::array<uint8_t, 2>{9, 9}));
  EXPECT_FALSE(reader.ok());
}

TEST(ByteReaderTest, FailedReadIsStickyAndReadsZero) {
  const Bytes data{0xAA, 0xBB, 0xCC};
  ByteReader reader(data);
  EXPECT_EQ(reader.U32(), 0u);
  EXPECT_FALSE(reader.ok());
  // Even reads that would fit the bytes left must not resume after a failure.
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_TRUE(reader.Bytes(1).empty());
  // Seeking back to the start does not clear the failure: the next read still gives 0.
  reader.Seek(0);
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteReaderTest, BoundsOfSeekSkipAndBytes) {
  const Bytes data{1, 2, 3, 4};
  struct Case {
    const char* name;
    size_t seek;
    size_t skip;
    size_t take;
    bool ok;
    Bytes taken;
  };
  // In the last case, position 1 plus SIZE_MAX overflows size_t to 0, so a bound test on that sum
  // would pass. The expected result is a failure with nothing taken.
  const Case cases[] = {
      {"all bytes", 0, 0, 4, true, {1, 2, 3, 4}},
      {"seek to the end, take none", 4, 0, 0, true, {}},
      {"seek past the end", 5, 0, 0, false, {}},
      {"skip then take the rest", 1, 1, 2, true, {3, 4}},
      {"take one too many", 2, 0, 3, false, {}},
      {"skip past the end", 0, 5, 0, false, {}},
      {"huge count does not wrap", 1, 0, std::numeric_limits<size_t>::max(), false, {}},
  };
  for (const Case& c : cases) {
    ByteReader reader(data);
    reader.Seek(c.seek);
    reader.Skip(c.skip);
    std::span<const uint8_t> taken = reader.Bytes(c.take);
    EXPECT_EQ(reader.ok(), c.ok) << c.name;
    EXPECT_EQ(Bytes(taken.begin(), taken.end()), c.taken) << c.name;
  }
}

}  // namespace
}  // namespace wlan
