// Arbitrary bytes as an initialisation file, looked up with names and buffer sizes the program uses and a few
// taken from the input itself. A result longer than the buffer allows is a fault, as is any crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "platform/portable/portable_profile_file.h"

namespace {

// The first header-like name and key-like name of the input, so lookups also hit what the fuzzer built.
void NamesFromInput(std::string_view text, std::string& section, std::string& key) {
  size_t open = text.find('[');
  if (open != std::string_view::npos) {
    size_t close = text.find(']', open);
    section = std::string(text.substr(open + 1, close == std::string_view::npos ? 16 : close - open - 1));
  }
  size_t equals = text.find('=');
  if (equals != std::string_view::npos) {
    size_t start = text.rfind('\n', equals);
    start = start == std::string_view::npos ? 0 : start + 1;
    key = std::string(text.substr(start, equals - start));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string own_section;
  std::string own_key;
  NamesFromInput(text, own_section, own_key);

  const std::string_view sections[] = {"", "S", "Language", "LastSetting", own_section};
  const std::string_view keys[] = {"", "K", "Key", ";c", own_key};
  // Buffer sizes around the quote and truncation edges, picked by the input so each run stays quick.
  const size_t sizes[] = {0, 1, 2, 3, 7, 30, 256, SIZE_MAX};
  size_t pick = size > 0 ? data[size - 1] : 0;
  for (std::string_view section : sections) {
    for (std::string_view key : keys) {
      size_t buffer_size = sizes[pick++ % std::size(sizes)];
      std::string value = wlan::ProfileStringFromBytes(file, section, key, " 'default' ", buffer_size);
      if (buffer_size == 0 ? !value.empty() : value.size() > buffer_size - 1) abort();
      wlan::ProfileIntFromBytes(file, section, key, -1);
    }
  }
  return 0;
}
