/*
 * Checks the survey buffer readers against bytes laid out by the scan builder: DecodeScanEntry on
 * one entry, ScanEntryWalker and DecodeScanEntries over a whole buffer whose count and entry
 * lengths may lie, ScanEntryAt by index, and ElementWalker over a tagged element block. Each case
 * states its builder fields, so the expected values follow from them. The walker cases also check
 * the malformed flag, which tells a bad length apart from a count that simply ran out.
 */
#include "survey/scan_buffer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/scan_builder.h"

namespace wlan {
namespace {

using test::Bytes;
using test::EntryBytes;
using test::EntryFields;
using test::ScanBuffer;

// Every field differs from the builder's defaults, so a field read at the wrong offset would fail;
// a privacy value of 7 must read as true, not only 1.
TEST(ScanEntryTest, DecodesEveryReadField) {
  EntryFields fields;
  fields.bssid = {0x02, 0x90, 0x4C, 0xAB, 0xCD, 0xEF};
  fields.ssid = "Cafe";
  fields.privacy = 7;
  fields.rssi = -71;
  fields.frequency = 2462000;
  fields.mode = 0;
  fields.rates = {0x82, 0x84, 0x0B, 0x16, 0x0C, 0x12, 0x18, 0x24, 0x30, 0x48, 0x60, 0x6C};
  fields.elements = test::Concat({test::SsidElement("Cafe"), test::MakeElement(3, {11})});
  const ScanEntry entry = DecodeScanEntry(EntryBytes(fields));
  EXPECT_EQ(entry.bssid, fields.bssid);
  EXPECT_EQ(entry.ssid, "Cafe");
  EXPECT_TRUE(entry.privacy);
  EXPECT_EQ(entry.rssi, -71);
  EXPECT_EQ(entry.frequency, 2462000u);
  EXPECT_EQ(entry.infrastructure_mode, 0);
  // Twelve rates were written, so index 12 is the first of the zero bytes EntryBytes leaves in the
  // rate field.
  EXPECT_EQ(Bytes(entry.rates.begin(), entry.rates.begin() + 12), fields.rates);
  EXPECT_EQ(entry.rates[12], 0);
  // Only the tagged elements, not the timestamp, interval and capability before them.
  EXPECT_EQ(entry.elements, fields.elements);
}

TEST(ScanEntryTest, SsidAndElementBlockBounds) {
  struct Case {
    const char* name;
    EntryFields fields;
    std::string ssid;
    size_t elements;
  };
  const std::string ssid32(32, 'S');
  const Bytes block = test::Concat({test::SsidElement("x"), test::RsnElement(4, 2)});  // 3 + 22 bytes
  // The IE length counts the 12 header bytes before the elements, so 12 gives none and 12 + 5
  // gives five; an SSID length over 32 keeps 32 bytes, and an IE length past the entry keeps only
  // the 25-byte block the entry holds.
  const Case cases[] = {
      {"32-byte SSID kept whole", {.ssid = ssid32}, ssid32, 0},
      {"SSID with a NUL keeps its bytes", {.ssid = std::string("a\0b", 3)}, std::string("a\0b", 3), 0},
      {"SSID length 33 keeps 32", {.ssid = ssid32, .ssid_length = 33}, ssid32, 0},
      {"SSID length huge keeps 32", {.ssid = ssid32, .ssid_length = 0xFFFFFFFF}, ssid32, 0},
      {"SSID length 0", {.ssid = "hidden", .ssid_length = 0}, "", 0},
      {"IE length covers the block", {.elements = block}, "Network", block.size()},
      {"IE length 0", {.elements = block, .ie_length = 0}, "Network", 0},
      {"IE length of the header only", {.elements = block, .ie_length = 12}, "Network", 0},
      {"IE length shorter than the block", {.elements = block, .ie_length = 12 + 5}, "Network", 5},
      {"IE length past the entry is bounded", {.elements = block, .ie_length = 500}, "Network", block.size()},
      {"IE length huge is bounded", {.elements = block, .ie_length = 0xFFFFFFFF}, "Network", block.size()},
  };
  for (const Case& c : cases) {
    EntryFields fields = c.fields;
    const ScanEntry entry = DecodeScanEntry(EntryBytes(fields));
    EXPECT_EQ(entry.ssid, c.ssid) << c.name;
    EXPECT_EQ(entry.elements.size(), c.elements) << c.name;
  }
}

TEST(ScanEntryTest, ShortSpansReadAsZeroFromTheFirstMissingField) {
  const Bytes full = EntryBytes({.ssid = "abc", .rssi = -50, .elements = test::SsidElement("abc")});
  const ScanEntry whole = DecodeScanEntry(full);
  // Each prefix of the entry, from empty to whole, is decoded: fields wholly inside the prefix
  // must match the full decode, and later ones read as zero or empty.
  for (size_t size = 0; size <= full.size(); ++size) {
    const ScanEntry part = DecodeScanEntry(std::span(full).first(size));
    if (size >= kEntryBssidOffset + 6) {
      EXPECT_EQ(part.bssid, whole.bssid) << size;
    }
    if (size < kEntryRssiOffset + 4) {
      EXPECT_EQ(part.rssi, 0) << size;
    }
    if (size < kEntryIeLengthOffset + 4) {
      EXPECT_TRUE(part.elements.empty()) << size;
    }
  }
  // With the prefix ending right after the IE length field, the RSSI before it already decodes.
  EXPECT_EQ(DecodeScanEntry(std::span(full).first(kEntryIeLengthOffset + 4)).rssi, -50);
}

// Entries as they come out of the walker, described by their SSIDs.
std::vector<std::string> WalkSsids(const Bytes& buffer, bool* malformed = nullptr) {
  std::vector<std::string> ssids;
  for (const ScanEntry& entry : DecodeScanEntries(buffer)) ssids.push_back(entry.ssid);
  // DecodeScanEntries returns only the entries, so a second walker is run to the end to read the
  // malformed flag.
  if (malformed) {
    ScanEntryWalker walker(buffer);
    while (walker.Next()) {
    }
    *malformed = walker.malformed();
  }
  return ssids;
}

TEST(ScanEntryWalkerTest, CountAndEntryLengths) {
  const Bytes a = EntryBytes({.ssid = "A"});
  const Bytes b = EntryBytes({.ssid = "B", .elements = test::WpaElement(2, 2)});
  const Bytes c = EntryBytes({.ssid = "C"});
  Bytes padded = EntryBytes({.ssid = "P"});
  padded.resize(padded.size() + 9, 0xEE);  // an entry may be longer than its fields
  // The length field is rewritten to include the padding; without it the next entry would be read
  // from inside the 0xEE bytes.
  test::PutLe32(padded, 0, static_cast<uint32_t>(padded.size()));
  struct Case {
    const char* name;
    Bytes buffer;
    std::vector<std::string> ssids;
    bool malformed;
  };
  // A short or negative count ends the walk cleanly. A length of 0, a length under the 116-byte
  // fixed part, or a length past the buffer ends it as malformed, keeping the entries before it.
  const Case cases[] = {
      {"no entries", ScanBuffer({}), {}, false},
      {"three entries", ScanBuffer({a, b, c}), {"A", "B", "C"}, false},
      {"count below the entries", ScanBuffer({a, b, c}, 2), {"A", "B"}, false},
      {"negative count", ScanBuffer({a, b, c}, -1), {}, false},
      {"most negative count", ScanBuffer({a, b}, std::numeric_limits<int32_t>::min()), {}, false},
      // The zero bytes after the last entry read as a length of 0.
      {"count above the entries", ScanBuffer({a, b}, 5), {"A", "B"}, true},
      {"huge count", ScanBuffer({a, b}, std::numeric_limits<int32_t>::max()), {"A", "B"}, true},
      {"padded entry steps by its length", ScanBuffer({padded, a}), {"P", "A"}, false},
      {"zero length ends the walk", ScanBuffer({a, EntryBytes({.ssid = "Z", .length = 0}), c}), {"A"}, true},
      {"length below the fixed part", ScanBuffer({EntryBytes({.length = 115}), a}), {}, true},
      {"length of the fixed part only", ScanBuffer({EntryBytes({.ssid = "F", .length = 116})}), {"F"}, false},
      {"length past the buffer", ScanBuffer({a, EntryBytes({.length = 12004})}), {"A"}, true},
      {"huge length", ScanBuffer({EntryBytes({.length = 0xFFFFFFFF})}), {}, true},
  };
  for (const Case& c : cases) {
    bool malformed = false;
    EXPECT_EQ(WalkSsids(c.buffer, &malformed), c.ssids) << c.name;
    EXPECT_EQ(malformed, c.malformed) << c.name;
  }
}

TEST(ScanEntryWalkerTest, EntryEndingExactlyAtTheBufferEndIsRead) {
  const Bytes a = EntryBytes({.ssid = "A"});
  // Fill the 12,000 entry bytes with one entry of a, then one that takes all the rest.
  EntryFields last{.ssid = "Last"};
  // Of the 12,000 entry bytes, a takes its own size, and the last entry's fixed part and element
  // header take kScanElementOffset. The elements fill the rest exactly, so the entry's length
  // field reaches the buffer's last byte.
  last.elements.assign(kScanBufferSize - kScanCountSize - a.size() - kScanElementOffset, 0);
  const Bytes buffer = ScanBuffer({a, EntryBytes(last)});
  EXPECT_EQ(WalkSsids(buffer), (std::vector<std::string>{"A", "Last"}));
  // One byte more and the same entry reaches past the buffer.
  last.elements.push_back(0);
  bool malformed = false;
  // ScanBuffer cuts the longer entry at the buffer end while its length field still claims the
  // extra byte, so the entry is dropped and the walk is malformed.
  EXPECT_EQ(WalkSsids(ScanBuffer({a, EntryBytes(last)}), &malformed), std::vector<std::string>{"A"});
  EXPECT_TRUE(malformed);
}

TEST(ScanEntryWalkerTest, ShortAndOversizedBuffers) {
  const Bytes a = EntryBytes({.ssid = "A"});
  Bytes buffer = ScanBuffer({a});
  // A buffer cut inside the count or the first entry gives nothing.
  for (size_t size : {0u, 3u, 4u, 8u, 4u + 115u}) {
    // Sizes 0 and 3 end inside the count, 4 holds the count only, and 8 and 119 end before the
    // first entry's 116 fixed bytes are complete.
    ScanEntryWalker walker(std::span<const uint8_t>(buffer).first(size));
    EXPECT_FALSE(walker.Next().has_value()) << size;
  }
  // Bytes beyond the 12,004 of the buffer are never part of an entry.
  buffer.resize(kScanBufferSize + 500, 0);
  test::PutLe32(buffer, 0, 2);
  // The second entry's length claims 100 bytes past the 12,004-byte buffer; those bytes exist in
  // the vector, but entries are bounded by the buffer size, so the walk is malformed.
  test::PutLe32(buffer, 4 + a.size(), static_cast<uint32_t>(kScanBufferSize - 4 - a.size() + 100));
  bool malformed = false;
  EXPECT_EQ(WalkSsids(buffer, &malformed), std::vector<std::string>{"A"});
  EXPECT_TRUE(malformed);
}

TEST(ScanEntryWalkerTest, NeverMoreEntriesThanFit) {
  // 116-byte entries are the smallest there are: 103 of them fill the buffer.
  std::vector<Bytes> entries(kMaxScanEntries + 5, EntryBytes({.ie_length = 0, .length = 116}));
  // Trimming to the fixed size drops the timestamp, interval and capability bytes EntryBytes adds,
  // so each entry is exactly its declared 116 bytes.
  for (Bytes& entry : entries) entry.resize(kScanEntryFixedSize);
  // With a count of INT32_MAX only the bytes bound the walk: 103 whole entries take 11,948 of the
  // 12,000 bytes, and the 52 bytes left cannot hold another.
  const Bytes buffer = ScanBuffer(entries, std::numeric_limits<int32_t>::max());
  ScanEntryWalker walker(buffer);
  size_t count = 0;
  while (walker.Next()) ++count;
  EXPECT_EQ(count, kMaxScanEntries);
  EXPECT_EQ(kMaxScanEntries, 103u);
  // declared_count reports the count as written, not the number of entries found.
  EXPECT_EQ(walker.declared_count(), size_t{std::numeric_limits<int32_t>::max()});
}

// Element blocks of 0, 7, 14, 21 and 28 bytes give entries of different lengths, so ScanEntryAt
// must step by each length field to agree with the walker.
TEST(ScanEntryWalkerTest, EntryAtIndexStepsOverEntryLengths) {
  std::vector<Bytes> entries;
  for (int i = 0; i < 5; ++i) {
    EntryFields fields{.ssid = "Net" + std::to_string(i), .rssi = -40 - i};
    fields.elements.assign(static_cast<size_t>(i) * 7, 0xDD);  // entries of different lengths
    entries.push_back(EntryBytes(fields));
  }
  const Bytes buffer = ScanBuffer(entries);
  const std::vector<ScanEntry> all = DecodeScanEntries(buffer);
  ASSERT_EQ(all.size(), 5u);
  for (size_t i = 0; i < all.size(); ++i) {
    std::optional<ScanEntry> at = ScanEntryAt(buffer, i);
    ASSERT_TRUE(at.has_value()) << i;
    EXPECT_EQ(*at, all[i]) << i;
    EXPECT_EQ(at->rssi, -40 - static_cast<int>(i));
  }
  EXPECT_FALSE(ScanEntryAt(buffer, 5).has_value());
  // With a declared count of 3, entries 3 and 4 are still in the bytes, but ScanEntryAt does not
  // reach them.
  EXPECT_FALSE(ScanEntryAt(ScanBuffer(entries, 3), 3).has_value());
}

TEST(ElementWalkerTest, WalksUntilTheBlockEndsOrLies) {
  struct Case {
    const char* name;
    Bytes block;
    std::vector<uint8_t> ids;
    bool malformed;
  };
  // Each element is an identifier byte, a length byte and that many body bytes. A length past the
  // block, or a single byte left where a two-byte header is needed, stops the walk as malformed
  // after the elements before it.
  const Case cases[] = {
      {"empty block", {}, {}, false},
      {"two elements", {0, 2, 'h', 'i', 3, 1, 6}, {0, 3}, false},
      {"empty body", {7, 0, 8, 0}, {7, 8}, false},
      {"body exactly to the end", {221, 3, 1, 2, 3}, {221}, false},
      {"body one byte past the end", {0, 1, 'a', 48, 4, 1, 2, 3}, {0}, true},
      {"length 255 in a short block", {48, 255, 1, 2}, {}, true},
      {"lone trailing byte", {0, 0, 5}, {0}, true},
  };
  for (const Case& c : cases) {
    ElementWalker walker(c.block);
    std::vector<uint8_t> ids;
    while (std::optional<Element> element = walker.Next()) ids.push_back(element->id);
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(walker.malformed(), c.malformed) << c.name;
    // Once the walk has ended, further calls keep returning nothing.
    EXPECT_FALSE(walker.Next().has_value()) << c.name;
  }
}

TEST(ElementWalkerTest, BodiesAreTheElementBytes) {
  const Bytes block{0, 2, 'h', 'i', 50, 3, 0x0C, 0x12, 0x18};
  ElementWalker walker(block);
  std::optional<Element> first = walker.Next();
  std::optional<Element> second = walker.Next();
  ASSERT_TRUE(first && second);
  // Bodies leave out the two header bytes.
  EXPECT_EQ(Bytes(first->body.begin(), first->body.end()), (Bytes{'h', 'i'}));
  EXPECT_EQ(second->id, 50);
  EXPECT_EQ(Bytes(second->body.begin(), second->body.end()), (Bytes{0x0C, 0x12, 0x18}));
}

}  // namespace
}  // namespace wlan
