#pragma once
// One configurable message text, typed by the way it is shown, so that showing code cannot put
// a text through the wrong filler: a plain text is shown as it stands, a format text only
// through its typed arguments, a template only by replacing its named tokens. The wording is
// an administrator's and may hold anything; see text_format.h for what each filler accepts.
//
// Showing code reads the text at the moment it shows it, so a reload takes effect at once.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "shared/text_format.h"

enum class TextUse : uint8_t { Plain, Format, Template };

template <TextUse U>
class MessageText {
public:
  static constexpr TextUse kUse = U;

  const std::string& text() const
    requires(U == TextUse::Plain)
  {
    return text_;
  }

  // The specifiers filled from the arguments in order: format(name), format(rate, seconds).
  template <class... A>
  std::string format(const A&... args) const
    requires(U == TextUse::Format)
  {
    if constexpr (sizeof...(A) == 0) {
      return FormatConfigText(text_, {});
    } else {
      const TextArg list[] = {TextArg(args)...};
      return FormatConfigText(text_, list);
    }
  }

  // The named tokens replaced: fill({{"%s", man}, {"%d", woman}}).
  std::string fill(std::initializer_list<TemplateToken> tokens) const
    requires(U == TextUse::Template)
  {
    return FillTemplate(text_, std::span<const TemplateToken>(tokens.begin(), tokens.size()));
  }
  // The same, each token matched whatever the case of its letters.
  std::string fill_any_case(std::initializer_list<TemplateToken> tokens) const
    requires(U == TextUse::Template)
  {
    return FillTemplateAnyCase(text_, std::span<const TemplateToken>(tokens.begin(), tokens.size()));
  }

  // The wording as configured, for the files and the configuration dialog.
  const std::string& wording() const { return text_; }
  void set_wording(std::string_view w) { text_ = std::string(w); }

private:
  friend struct MessageTextAccess;
  std::string text_;
};

using PlainText = MessageText<TextUse::Plain>;
using FormatText = MessageText<TextUse::Format>;
using TemplateText = MessageText<TextUse::Template>;
