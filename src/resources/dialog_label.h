// A label a page sets from the language table on activation: its control, its language key and the English
// text the template shows before any lookup.
#pragma once

#include <span>
#include <string_view>

namespace wlan {

struct DialogLabel {
  int id;
  std::string_view key;
  std::string_view text;
};

// The English text of the label id of a table; empty for an id the table lacks.
constexpr std::string_view LabelDefault(std::span<const DialogLabel> labels, int id) {
  for (const DialogLabel& label : labels) {
    if (label.id == id) return label.text;
  }
  return {};
}

}  // namespace wlan
