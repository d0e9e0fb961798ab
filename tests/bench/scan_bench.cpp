// Decoding a site survey result as the list refill does, on a buffer filled to the last byte that fits.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/scan_builder.h"
#include "survey/scan_decode.h"

namespace wlan {
namespace {

using test::Bytes;

// Networks with SSID, rates, channel, RSN and WPA elements, as many as the buffer holds.
Bytes FullScanBuffer(size_t* networks) {
  // Entries are collected first so that none is kept unless it fits; the buffer is built from them
  // only once the loop ends.
  std::vector<Bytes> entries;
  // Counting starts with kScanCountSize already taken, so the entries plus that leading part never
  // pass kScanBufferSize.
  size_t used = kScanCountSize;
  // The loop has no bound of its own and ends only at the size check below; every entry takes some
  // bytes, so it always stops.
  for (int i = 0;; ++i) {
    const std::string ssid = "Network number " + std::to_string(i);
    // Fields cycle with i: i = 12 gives rssi -52, frequency 2412000 + 5000 * 12 = 2472000 and
    // channel element 13. Mode is 0 for every seventh entry.
    test::EntryFields fields{
        .ssid = ssid,
        .privacy = 1,
        .rssi = -40 - i % 60,
        .frequency = 2412000 + 5000 * static_cast<uint32_t>(i % 13),
        .mode = i % 7 == 0 ? 0 : 1,
        .rates = {0x82, 0x84, 0x8B, 0x96, 0x24, 0x30, 0x48, 0x6C},
        .elements = test::Concat({test::SsidElement(ssid),
                                  test::MakeElement(1, {0x82, 0x84, 0x8B, 0x96, 0x24, 0x30, 0x48, 0x6C}),
                                  test::MakeElement(3, {static_cast<uint8_t>(i % 13 + 1)}),
                                  test::RsnElement(4, 2), test::WpaElement(2, 2)})};
    Bytes entry = test::EntryBytes(fields);
    // The check comes before the add, so the first entry that would overflow is dropped and ends
    // the loop, while an exact fit is kept.
    if (used + entry.size() > kScanBufferSize) break;
    used += entry.size();
    entries.push_back(std::move(entry));
  }
  *networks = entries.size();
  return test::ScanBuffer(entries);
}

// The name passed matches entry 40's SSID whenever the buffer holds at least 41 entries.
void BM_DecodeFullScanList(benchmark::State& state) {
  size_t networks = 0;
  const Bytes buffer = FullScanBuffer(&networks);
  ScanOptions config;
  config.WPAMode = 1;
  config.WPA2Mode = 1;
  // The table and options are built once, outside the timed loop.
  NetworkRowTable table;
  for (auto _ : state) {
    ScanList list = DecodeScanList(buffer, config, "Network number 40", table);
    benchmark::DoNotOptimize(list);
  }
  state.counters["networks"] = static_cast<double>(networks);
}
BENCHMARK(BM_DecodeFullScanList)->Unit(benchmark::kMicrosecond);

void BM_WalkFullScanEntries(benchmark::State& state) {
  size_t networks = 0;
  const Bytes buffer = FullScanBuffer(&networks);
  // Only the entry walk is timed here, with no options, name or table.
  for (auto _ : state) benchmark::DoNotOptimize(DecodeScanEntries(buffer));
  state.counters["networks"] = static_cast<double>(networks);
}
BENCHMARK(BM_WalkFullScanEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wlan
