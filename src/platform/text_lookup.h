// Interface texts looked up by key, with the English text to show where the lookup finds none.
#pragma once

#include <string>
#include <string_view>

namespace wlan {

class TextLookup {
 public:
  virtual ~TextLookup() = default;
  virtual std::string Lookup(std::string_view key, std::string_view default_text) const = 0;
};

}  // namespace wlan
