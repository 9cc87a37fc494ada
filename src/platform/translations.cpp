#include "platform/translations.h"

#include <QCoreApplication>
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
    chosen() = lang;
    QTranslator* next = translatorFor(lang);
    if (installed() == next) return;
    if (installed()) QCoreApplication::removeTranslator(installed());
    installed() = next;
    if (next) QCoreApplication::installTranslator(next);
}

const std::string& currentLanguage() { return chosen(); }

std::string textIn(const std::string& lang, const char* context, const char* source) {
    if (const QTranslator* t = translatorFor(lang)) {
        const QString s = t->translate(context, source);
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
