// The program's fixed interface texts (dialog and menu texts, message boxes, tooltips, hints) by language
// key, so a language file can give them in its language. A text is found by its English wording, one line at
// a time: the templates, menus and messages stay written in English, one source for every language.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_lookup.h"

namespace wlan {

struct UiText {
  std::string_view key;
  std::string_view english;
};

std::span<const UiText> UiTexts();
// The key of an English line, if the catalog has one.
std::optional<std::string_view> UiTextKey(std::string_view english);
// text in the current language: each line whose English wording (without the blanks around it) has a key is
// looked up with that wording as its default; every other line, and the blanks, stay as they are.
std::string LocalizeUiText(const TextLookup& language, std::string_view text);

}  // namespace wlan
