/*
 * Turns an enumeration into a constant table of value and name pairs, and answers lookups in both
 * directions from that table. The macro at the end builds the table and an overload of
 * TwEnumEntries that returns it. The templates reach the table through that overload, chosen by
 * the enumeration's type alone, so they need no registration at run time and share no mutable
 * state. Lookups are linear scans in listing order.
 */
#pragma once
// Enumerations that carry their value names. Value names are data in this
// game (animation parameters, sound keys, pool keys, preference keys), so an
// enumeration is declared as usual and then listed once with TW_ENUM:
//
//   enum class GameState { Init = 0, TapToPlay = 1 };
//   TW_ENUM(GameState, Init, TapToPlay)
//
// TW_ENUM must stand in the enumeration's namespace (it is found by ADL).
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

template <class E>
struct EnumEntry {
  E value;
  // Views the string literal made by TW_ENUM_ENTRY, which lives as long as the program, so copying
  // an entry or keeping its name is fine.
  std::string_view name;
};

// Satisfied only once TW_ENUM has been seen for E. List an enumeration right after declaring it,
// before any template here is used with it, because a compiler may remember an earlier negative
// answer.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { TwEnumEntries(e); };

// Returns the array itself by reference, not a pointer, so callers can still use std::size and
// range-for on it.
template <NamedEnum E>
constexpr const auto& EnumEntries() {
  // E{} only selects the overload; its value is never read, so it doesn't matter whether the
  // enumeration has a zero value.
  return TwEnumEntries(E{});
}

// Counts the listed names, not the highest value plus one: values 0 and 5 give 2. It is not a
// bound for casting integers to E.
template <NamedEnum E>
constexpr size_t EnumCount() {
  return std::size(EnumEntries<E>());
}

// The value's name; for a value with no name, its number as text.
template <NamedEnum E>
std::string EnumName(E value) {
  // The first match wins, so when two names share a value, the one listed first is returned.
  for (const auto& entry : EnumEntries<E>())
    if (entry.value == value) return std::string(entry.name);
  // An enumerator left out of its TW_ENUM list also ends here. EnumParse does not read such
  // numbers back: 7 without a name becomes "7", which parses to nullopt.
  return std::to_string(static_cast<long long>(value));
}

// Matches the whole name exactly, including case; an empty or unknown name gives nullopt rather
// than a default value.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view name) {
  for (const auto& entry : EnumEntries<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// "A, B or C": for error messages.
template <NamedEnum E>
std::string EnumNameList() {
  std::string out;
  const auto& entries = EnumEntries<E>();
  const size_t n = std::size(entries);
  for (size_t i = 0; i < n; ++i) {
    // The last entry gets " or " and the middle ones a comma; a single entry gets neither. With
    // GameState above, the result is "Init" or "TapToPlay", each name in its own quotes.
    if (i > 0) out += i + 1 == n ? " or " : ", ";
    out += '"';
    out += entries[i].name;
    out += '"';
  }
  return out;
}

}  // namespace Engine

// Forces one more scan, for preprocessors that pass __VA_ARGS__ on as a single argument; without
// it they would not split the list again.
#define TW_ENUM_EXPAND(x) x
// The comma at the end separates the array's initializers. Both the value and its text come from
// v, so the list takes bare enumerator names, without "= 0".
#define TW_ENUM_ENTRY(E, v) ::Engine::EnumEntry<E>{E::v, #v},
// Recursion by hand, since a macro cannot expand itself: each step emits one entry and hands the
// rest to the step below, ending here.
#define TW_ENUM_FE_1(E, a) TW_ENUM_ENTRY(E, a)
#define TW_ENUM_FE_2(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_1(E, __VA_ARGS__))
#define TW_ENUM_FE_3(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_2(E, __VA_ARGS__))
#define TW_ENUM_FE_4(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_3(E, __VA_ARGS__))
#define TW_ENUM_FE_5(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_4(E, __VA_ARGS__))
#define TW_ENUM_FE_6(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_5(E, __VA_ARGS__))
#define TW_ENUM_FE_7(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_6(E, __VA_ARGS__))
#define TW_ENUM_FE_8(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_7(E, __VA_ARGS__))
#define TW_ENUM_FE_9(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_8(E, __VA_ARGS__))
#define TW_ENUM_FE_10(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_9(E, __VA_ARGS__))
#define TW_ENUM_FE_11(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_10(E, __VA_ARGS__))
#define TW_ENUM_FE_12(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_11(E, __VA_ARGS__))
#define TW_ENUM_FE_13(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_12(E, __VA_ARGS__))
#define TW_ENUM_FE_14(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_13(E, __VA_ARGS__))
#define TW_ENUM_FE_15(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_14(E, __VA_ARGS__))
#define TW_ENUM_FE_16(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_15(E, __VA_ARGS__))
#define TW_ENUM_FE_17(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_16(E, __VA_ARGS__))
#define TW_ENUM_FE_18(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_17(E, __VA_ARGS__))
#define TW_ENUM_FE_19(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_18(E, __VA_ARGS__))
#define TW_ENUM_FE_20(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_19(E, __VA_ARGS__))
#define TW_ENUM_FE_21(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_20(E, __VA_ARGS__))
#define TW_ENUM_FE_22(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_21(E, __VA_ARGS__))
#define TW_ENUM_FE_23(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_22(E, __VA_ARGS__))
#define TW_ENUM_FE_24(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_23(E, __VA_ARGS__))
#define TW_ENUM_FE_25(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_24(E, __VA_ARGS__))
#define TW_ENUM_FE_26(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_25(E, __VA_ARGS__))
#define TW_ENUM_FE_27(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_26(E, __VA_ARGS__))
#define TW_ENUM_FE_28(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_27(E, __VA_ARGS__))
#define TW_ENUM_FE_29(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_28(E, __VA_ARGS__))
#define TW_ENUM_FE_30(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_29(E, __VA_ARGS__))
#define TW_ENUM_FE_31(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_30(E, __VA_ARGS__))
#define TW_ENUM_FE_32(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_31(E, __VA_ARGS__))
#define TW_ENUM_FE_33(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_32(E, __VA_ARGS__))
#define TW_ENUM_FE_34(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_33(E, __VA_ARGS__))
#define TW_ENUM_FE_35(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_34(E, __VA_ARGS__))
#define TW_ENUM_FE_36(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_35(E, __VA_ARGS__))
#define TW_ENUM_FE_37(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_36(E, __VA_ARGS__))
#define TW_ENUM_FE_38(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_37(E, __VA_ARGS__))
#define TW_ENUM_FE_39(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_38(E, __VA_ARGS__))
#define TW_ENUM_FE_40(E, a, ...) TW_ENUM_ENTRY(E, a) TW_ENUM_EXPAND(TW_ENUM_FE_39(E, __VA_ARGS__))
// Yields its 41st argument. The enumerators come first and push the list of step macros to the
// right, so their count decides which macro lands in that place.
#define TW_ENUM_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                     _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,   \
                     _39, _40, NAME, ...)                                                                          \
  NAME
// Two names push the list by two, so the 41st argument is its 39th item, TW_ENUM_FE_2. The list
// must therefore run downwards without gaps. Forty names is the limit; raising it takes a new step
// macro, a new placeholder in TW_ENUM_PICK and a new head of this list together.
#define TW_ENUM_FOR_EACH(E, ...)                                                                                    \
  TW_ENUM_EXPAND(TW_ENUM_PICK(__VA_ARGS__, TW_ENUM_FE_40, TW_ENUM_FE_39, TW_ENUM_FE_38, TW_ENUM_FE_37,          \
                              TW_ENUM_FE_36, TW_ENUM_FE_35, TW_ENUM_FE_34, TW_ENUM_FE_33, TW_ENUM_FE_32,        \
                              TW_ENUM_FE_31, TW_ENUM_FE_30, TW_ENUM_FE_29, TW_ENUM_FE_28, TW_ENUM_FE_27,        \
                              TW_ENUM_FE_26, TW_ENUM_FE_25, TW_ENUM_FE_24, TW_ENUM_FE_23, TW_ENUM_FE_22,        \
                              TW_ENUM_FE_21, TW_ENUM_FE_20, TW_ENUM_FE_19, TW_ENUM_FE_18, TW_ENUM_FE_17,        \
                              TW_ENUM_FE_16, TW_ENUM_FE_15, TW_ENUM_FE_14, TW_ENUM_FE_13, TW_ENUM_FE_12,        \
                              TW_ENUM_FE_11, TW_ENUM_FE_10, TW_ENUM_FE_9, TW_ENUM_FE_8, TW_ENUM_FE_7,           \
                              TW_ENUM_FE_6, TW_ENUM_FE_5, TW_ENUM_FE_4, TW_ENUM_FE_3, TW_ENUM_FE_2,             \
                              TW_ENUM_FE_1)(E, __VA_ARGS__))

// E is pasted into the table's name, so it must be a plain identifier, not a qualified one. The
// table is inline so that every source file including the header shares one definition.
#define TW_ENUM(E, ...)                                                                           \
  inline constexpr ::Engine::EnumEntry<E> TwEnumTable_##E[] = {TW_ENUM_FOR_EACH(E, __VA_ARGS__)}; \
  [[maybe_unused]] constexpr const auto& TwEnumEntries(E) { return TwEnumTable_##E; }
