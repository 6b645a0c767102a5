/*
 * Turns the JSON body of a page request into a PageRequest, or into a reason for refusing it,
 * without touching a setting. DecodePageRequest picks the action first and then fills in the
 * members that action uses, through helpers for a single value, a name and a map of named members.
 * The first fault ends the decoding, and its reason travels back through the one why string the
 * helpers share. Members the chosen action does not use are not looked at.
 */
#include "admin/page_request.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// The first matching type settles the kind. A number with a fraction, such as 1.5, matches no
// branch and ends in the last refusal, as null does. An array gets there too unless the caller
// sets lists.
std::optional<PageValue> decode_value(const json& v, std::string& why, bool lists = false) {
  PageValue out;
  if (v.is_boolean()) {
    out.kind = PageValue::Kind::Bool;
    out.flag = v.get<bool>();
  } else if (v.is_number_integer()) {
    // An unsigned number beyond the signed range reads as no integer at all.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
      // get<int64_t> converts an unsigned number without a check: 9223372036854775808 would come
      // out negative.
      why = "integer out of range";
      return std::nullopt;
    }
    out.kind = PageValue::Kind::Integer;
    out.number = v.get<int64_t>();
  } else if (v.is_string()) {
    out.kind = PageValue::Kind::Text;
    out.text = v.get<std::string>();
    // size() counts UTF-8 bytes, not characters, so the limit is 6141 bytes.
    if (out.text.size() > kMaxPageText) {
      why = "text too long";
      return std::nullopt;
    }
  } else if (lists && v.is_array()) {
    out.kind = PageValue::Kind::List;
    // The count is tested before a cell is copied, so an overlong list is refused without being
    // built.
    if (v.size() > kMaxPageCells) {
      why = "too many cells";
      return std::nullopt;
    }
    for (const json& cell : v) {
      if (!cell.is_string() || cell.get_ref<const std::string&>().size() > kMaxPageCell) {
        why = "a cell is a short text";
        return std::nullopt;
      }
      out.items.push_back(cell.get<std::string>());
    }
  } else {
    why = "value is neither true/false, an integer nor a text";
    return std::nullopt;
  }
  return out;
}

// A missing member, one that is no string and a malformed name share one reason, and out keeps its
// old value in all three cases.
bool name_member(const json& body, const char* member, std::string& out, std::string& why) {
  const auto it = body.find(member);
  if (it == body.end() || !it->is_string() || !IsPageName(it->get<std::string>())) {
    why = std::string(member) + " expected";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// An object of named members, each decoded by f; false with why on the first that is not.
template <class F>
bool named_members(const json& body, const char* member, F&& f, std::string& why) {
  const auto it = body.find(member);
  // An absent member passes as an empty map, which makes with, bars and values optional.
  if (it == body.end()) return true;
  if (!it->is_object() || it->size() > kMaxPageValues) {
    why = std::string(member) + " must be an object of at most " + std::to_string(kMaxPageValues) + " members";
    return false;
  }
  for (const auto& [name, v] : it->items()) {
    if (!IsPageName(name)) {
      why = std::string("bad name in ") + member;
      return false;
    }
    // No reason is set here: f must have written why itself before it returns false.
    if (!f(name, v)) return false;
  }
  return true;
}

}  // namespace

// Plain ASCII ranges keep the answer independent of the locale, and the bytes of a multi-byte
// UTF-8 character all fail.
bool IsPageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPageName) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::optional<PageRequest> DecodePageRequest(std::string_view body_text, std::string& why) {
  // With exceptions off, malformed text parses to a discarded value, which is no object either, so
  // broken JSON gets the same refusal as a wrong top-level type.
  const json body = json::parse(body_text, nullptr, false);
  if (!body.is_object()) {
    why = "JSON object expected";
    return std::nullopt;
  }
  const auto action = body.find("action");
  if (action == body.end() || !action->is_string()) {
    why = "action expected";
    return std::nullopt;
  }
  PageRequest r;
  const std::string name = action->get<std::string>();
  if (name == "set") {
    r.action = PageRequest::Action::Set;
    if (!name_member(body, "control", r.control, why)) return std::nullopt;
    const auto value = body.find("value");
    if (value == body.end()) {
      why = "value expected";
      return std::nullopt;
    }
    std::optional<PageValue> v = decode_value(*value, why);
    if (!v) return std::nullopt;
    r.value = std::move(*v);
    const bool ok = named_members(
        body, "with",
        [&](const std::string& id, const json& tick) {
          if (!tick.is_boolean()) {
            why = "with: true or false expected";
            return false;
          }
          r.with[id] = tick.get<bool>();
          return true;
        },
        why);
    if (!ok) return std::nullopt;
    const bool bars_ok = named_members(
        body, "bars",
        [&](const std::string& id, const json& bar) {
          std::array<int64_t, 3> v{};
          if (!bar.is_array() || bar.size() != 3) {
            why = "bars: [min, max, position] expected";
            return false;
          }
          // The separate unsigned test is needed because get<int64_t> wraps: 18446744073709551615
          // would read as -1 and pass the signed range.
          for (size_t i = 0; i < 3; ++i) {
            // Bars hold 32-bit numbers; anything else is no bar of a page.
            if (!bar[i].is_number_integer() || bar[i].get<int64_t>() < INT32_MIN || bar[i].get<int64_t>() > INT32_MAX ||
                (bar[i].is_number_unsigned() && bar[i].get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))) {
              why = "bars: 32-bit integers expected";
              return false;
            }
            v[i] = bar[i].get<int64_t>();
          }
          r.bars[id] = v;
          return true;
        },
        why);
    if (!bars_ok) return std::nullopt;
    return r;
  }
  if (name == "default" || name == "save") {
    r.action = name == "save" ? PageRequest::Action::Save : PageRequest::Action::Default;
    if (!name_member(body, "tab", r.tab, why)) return std::nullopt;
    const bool ok = named_members(
        body, "values",
        [&](const std::string& id, const json& v) {
          // Default and Save both decode values, but lists are accepted for Save alone; the lambda
          // reads r.action, so that has to be set before this runs.
          std::optional<PageValue> decoded = decode_value(v, why, r.action == PageRequest::Action::Save);
          if (!decoded) return false;
          r.values[id] = std::move(*decoded);
          return true;
        },
        why);
    if (!ok) return std::nullopt;
    return r;
  }
  why = "unknown action";
  return std::nullopt;
}
