/*
 * Chooses the language of the program's texts and looks texts up in it. useLanguage swaps the one
 * installed translator, which translate then reads through Qt, while textIn asks a cached
 * translator directly and leaves the installed one alone. English has no translator: a null
 * pointer stands for it throughout.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <map>
#include <memory>
#include <vector>

namespace nb {

namespace {

std::string& chosen() {
    static std::string lang = "en";
    return lang;
}

// One translator per language, loaded when first asked for and kept: tests switch languages
// between programs in one process.
QTranslator* translatorFor(const std::string& lang) {
    static std::map<std::string, std::unique_ptr<QTranslator>> loaded;
    if (lang == "en") return nullptr;
    auto it = loaded.find(lang);
    if (it == loaded.end()) {
        auto t = std::make_unique<QTranslator>();
        // A failed load is cached as null, so that language is not tried again and falls back to
        // the source text.
        if (!t->load(":/i18n/nback_" + QString::fromStdString(lang) + ".qm")) t.reset();
        it = loaded.emplace(lang, std::move(t)).first;
    }
    return it->second.get();
}

QTranslator*& installed() {
    static QTranslator* t = nullptr;
    return t;
}

}  // namespace

void useLanguage(const std::string& lang) {
    // Kept even when no translation loads, so currentLanguage returns the language asked for, not
    // necessarily the one shown.
    chosen() = lang;
    QTranslator* next = translatorFor(lang);
    if (installed() == next) return;
    if (installed()) QCoreApplication::removeTranslator(installed());
    installed() = next;
    if (next) QCoreApplication::installTranslator(next);
}

const std::string& currentLanguage() { return chosen(); }

// A translation is one resource, so a language is added by its .ts alone.
std::vector<std::string> languages() {
    std::vector<std::string> out;
    const QStringList files = QDir(":/i18n").entryList({"nback_*.qm"}, QDir::Files, QDir::Name);
    // Cuts the 6 characters of "nback_" and the 3 of ".qm": "nback_ja.qm" has 11, leaving 2, "ja".
    for (const QString& f : files) out.push_back(f.mid(6, f.size() - 9).toStdString());
    out.push_back("en");
    return out;
}

bool isLanguage(const std::string& lang) {
    for (const std::string& l : languages())
        if (l == lang) return true;
    return false;
}

std::string systemLanguage() {
    if (QLocale::system().language() == QLocale::Japanese) return "ja";
    const std::string code = QLocale::languageToCode(QLocale::system().language()).toStdString();
    return isLanguage(code) ? code : "en";
}

std::string textIn(const std::string& lang, const char* context, const char* source) {
    if (const QTranslator* t = translatorFor(lang)) {
        const QString s = t->translate(context, source);
        // Null means no translation was found, so the source text is returned.
        if (!s.isNull()) return s.toStdString();
    }
    return source;
}

std::string translate(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

// In one pass, so that a part holding "%2" (a path may) is never replaced itself.
std::string withArgs(const std::string& pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> parts(args);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // Only one digit is read, so "%12" is argument 1 followed by "2". With args {"a", "b"},
        // "%2 of %1" gives "b of a", while "%3" has no argument and stays as written.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && size_t(next - '1') < parts.size()) {
            out += parts[size_t(next - '1')];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace nb
