#pragma once
// The texts the player reads, one table per language in `texts/<language>`
// of the content folder:
//   {"type": "TextTable", "fields": {"texts": {"TapToPlay": "点击开始", ...}}}
// The shipped texts are the default table's; every other table holds the
// same keys. A `Text` names its entry by `key`; code that builds a text from
// numbers takes a pattern with "{0}" through `Texts::Format`.
#include "platform/engine/content.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

class TextTable : public Asset {
  TW_REFLECT(TextTable, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("texts", texts_);
  }
  const std::map<std::string, std::string>& texts() const { return texts_; }
  // Null when the table has no such key.
  const std::string* Find(std::string_view key) const;

 private:
  std::map<std::string, std::string> texts_;
};

}  // namespace Engine::UI

namespace Engine::Texts {

// The language of the shipped texts, and every language a table exists for.
inline constexpr std::string_view kDefaultLanguage = "zh";
const std::vector<std::string>& Languages();
bool IsLanguage(std::string_view language);

// The table texts are read from; a language without a table is refused.
void SetLanguage(std::string_view language);
const std::string& Language();
// The language the system locale asks for (LC_ALL, LC_MESSAGES, LANG: the
// first one set): its table when there is one, else the default.
std::string LanguageFromLocale();

// The content path of a language's table ("texts/en").
std::string TablePath(std::string_view language);
// The entry of the current language's table; the key itself when the table
// or the entry is missing (check-content reports both before a run).
std::string Get(std::string_view key);
// Get with every "{0}" replaced by `value`.
std::string Format(std::string_view key, std::string_view value);

}  // namespace Engine::Texts
