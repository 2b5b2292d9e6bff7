/*
 * Serves the player's texts from the table of one current language. That language is a single
 * process-wide string, which Get reads on each call, so a SetLanguage shows from the next lookup
 * on and texts already fetched stay as they are. Get asks the content system for the table, and
 * Format fills the pattern that Get returned.
 */
#include "platform/ui/text_table.h"

#include <cstdlib>

namespace Engine::UI {

const std::string* TextTable::Find(std::string_view key) const {
  const auto it = texts_.find(std::string(key));
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace Engine::UI

namespace Engine::Texts {

namespace {
std::string& Current() {
  // Built on first use, so a call made during static initialisation elsewhere still finds the
  // default language.
  static std::string language{kDefaultLanguage};
  return language;
}
}  // namespace

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> languages{std::string(kDefaultLanguage), "en"};
  return languages;
}

bool IsLanguage(std::string_view language) {
  for (const std::string& known : Languages())
    if (known == language) return true;
  return false;
}

void SetLanguage(std::string_view language) {
  if (IsLanguage(language)) Current() = std::string(language);
}

const std::string& Language() { return Current(); }

std::string LanguageFromLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable set to the empty string counts as unset.
    if (!value || !*value) continue;
    // "en_GB.UTF-8" asks for "en"; "C" and "POSIX" ask for nothing in particular.
    const std::string_view locale(value);
    // Without a separator the search gives npos and substr keeps the whole value: "en" stays "en".
    const std::string language(locale.substr(0, locale.find_first_of("_.@")));
    // The first non-empty variable decides alone: with LC_ALL "C" and LANG "en" the result is the
    // default.
    return IsLanguage(language) ? language : std::string(kDefaultLanguage);
  }
  return std::string(kDefaultLanguage);
}

std::string TablePath(std::string_view language) { return "texts/" + std::string(language); }

std::string Get(std::string_view key) {
  ContentErrors errors;
  const auto* table = Content::Load<UI::TextTable>(TablePath(Language()), errors);
  const std::string* text = table ? table->Find(key) : nullptr;
  return text ? *text : std::string(key);
}

std::string Format(std::string_view key, std::string_view value) {
  std::string text = Get(key);
  // The search resumes behind the inserted value, so a value that holds "{0}" itself is not
  // expanded again and the loop ends. "{0}/{0}" with "12" becomes "12/{0}", then "12/12".
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

}  // namespace Engine::Texts
