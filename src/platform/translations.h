#pragma once
// The languages of the texts. Every text is written in English in the code and the layouts;
// the other languages come from Qt's translation files (i18n/*.ts), compiled into the
// program as :/i18n/nback_<lang>.qm.

#include <QtGlobal>  // QT_TRANSLATE_NOOP, for texts named before they are shown
#include <initializer_list>
#include <string>
#include <vector>

namespace nb {

// Shows the texts of `lang` from now on ("en": the texts as written, no translator). The
// layouts read their texts when they are made, so this comes before the first layout.
// A language without a translation shows English.
void useLanguage(const std::string& lang);
const std::string& currentLanguage();

// The languages there are texts for: each compiled translation, then English.
std::vector<std::string> languages();
bool isLanguage(const std::string& lang);
// The system's language where there are texts for it, else English.
std::string systemLanguage();

// `source` (of `context`) in one named language, whichever the program shows: for texts whose
// caller names the language.
std::string textIn(const std::string& lang, const char* context, const char* source);
// `source` in the language the program shows.
std::string translate(const char* context, const char* source);

// A text built from parts: its %1, %2 ... replaced by `args` in order, wherever the
// translation puts them.
std::string withArgs(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace nb
