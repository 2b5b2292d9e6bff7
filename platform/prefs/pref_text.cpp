/*
 * Converts preference values to and from text with std::to_chars and std::from_chars, which ignore
 * the locale, so a decimal point stays a point everywhere. Both number types share one template
 * each way, and IsValid reuses the same parsers, so what it accepts is what a read can parse.
 */
#include "platform/prefs/pref_text.h"

#include <charconv>
#include <system_error>

namespace Engine::PrefText {

namespace {
template <typename T>
std::string Format(T value) {
  // Room for the longest result: -2147483648 takes 11 characters and a shortest-form float no more
  // than 15.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // "12x" stops at the x, and "" or "2147483648" as an int sets ec; each gives nullopt.
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}
}  // namespace

std::string FromInt(int32_t value) { return Format(value); }
std::string FromFloat(float value) { return Format(value); }

std::optional<int32_t> ToInt(std::string_view text) { return Parse<int32_t>(text); }
std::optional<float> ToFloat(std::string_view text) { return Parse<float>(text); }

std::optional<PrefType> TypeFromName(std::string_view name) {
  for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
    if (name == PrefTypeName(type)) return type;
  }
  return std::nullopt;
}

bool IsValid(PrefType type, std::string_view text) {
  switch (type) {
    case PrefType::Int: return ToInt(text).has_value();
    case PrefType::Float: return ToFloat(text).has_value();
    case PrefType::String: return true;
  }
  return false;
}

}  // namespace Engine::PrefText
