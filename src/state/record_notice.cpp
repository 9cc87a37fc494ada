/*
 * Turns a failure reported through the engine into translated text on a card that layouts can
 * show. The engine's failure hook calls tell, which builds the text with the helpers below, stores
 * it in the one shared object and signals the change. Each kind of failure is told once per visit;
 * closing the card hides it but keeps that memory, and the visit reset clears both. The static
 * heading and message functions use the same helpers with a language given by the caller and leave
 * the card alone.
 */
#include "state/record_notice.h"

#include <QJSEngine>

#include "platform/engine.h"
#include "platform/services.h"
#include "platform/translations.h"

namespace nb {

namespace {

// The notices name their language: a test asks for either, the screen for the one shown.
std::string in(const std::string& lang, const char* source) { return textIn(lang, "RecordNotice", source); }

// "The file /x/nback.db" when the path is known, else the words alone.
std::string named(const char* words, const std::string& path, const std::string& lang) {
    // The words are looked up in both branches, so callers pass the untranslated source text. The
    // joining pattern is translated too, which lets a language set its own order or spacing.
    if (path.empty()) return in(lang, words);
    // %1 what it is ("The file"), %2 its path
    return withArgs(in(lang, QT_TRANSLATE_NOOP("RecordNotice", "%1 %2")), {in(lang, words), path});
}

// Marked here, where the literal stands, because Qt's text extraction cannot follow a string that
// reaches the lookup through a variable.
const char* const kTheFile = QT_TRANSLATE_NOOP("RecordNotice", "The file");

std::string headingIn(RecordFailure kind, const std::string& lang) {
    // No sound output: not a record failure, but told on the same card.
    if (kind == RecordFailure::NoSoundOutput) return in(lang, QT_TRANSLATE_NOOP("RecordNotice", "Sound"));
    return in(lang, QT_TRANSLATE_NOOP("RecordNotice", "Your records"));
}

// The path may be empty: the text then names the file or folder in words alone. Kinds whose text
// has no placeholder ignore it, and only ImpossiblePlays uses the count.
std::string messageIn(RecordFailure kind, const std::string& path, const std::string& lang,
                      int64_t count) {
    const std::string plays = std::to_string(count);
    switch (kind) {
        // Without a path the sentence says "A record file may be damaged", since "The file" would
        // point at nothing; with one it reads "The file /x/nback.db may be damaged".
        case RecordFailure::Unreadable:
            return withArgs(in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                "Your records could not be read. %1 may be damaged; the game keeps it "
                                "untouched. Plays are not saved until it is fixed or removed.")),
                            {named(path.empty() ? QT_TRANSLATE_NOOP("RecordNotice", "A record file") : kTheFile,
                                   path, lang)});
        case RecordFailure::Unwritable:
            return withArgs(in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                "Your records could not be saved. %1 cannot be written: it or its folder "
                                "is read-only, or the disk is full. Allow writing or free some space; "
                                "until then plays are not saved.")),
                            {named(kTheFile, path, lang)});
        case RecordFailure::Busy:
            return withArgs(in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                "Your records are in use by another program. %1 is locked, so this step "
                                "was skipped and nothing was changed. Close the other program (or the "
                                "game's other window) and try again.")),
                            {named(kTheFile, path, lang)});
        case RecordFailure::FolderUnusable:
            return withArgs(in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                "%1 cannot be used, so no records can be read or saved. Make sure it is "
                                "a folder you can write to, with free space, then start the game again.")),
                            {named(QT_TRANSLATE_NOOP("RecordNotice", "The data folder"), path, lang)});
        case RecordFailure::ExportFailed:
            return withArgs(in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                "%1 could not be written. Choose another place or free some space, then "
                                "export again. Your records are unchanged.")),
                            {named(QT_TRANSLATE_NOOP("RecordNotice", "The export file"), path, lang)});
        case RecordFailure::NoSoundOutput:
            return in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                          "No sound output could be found, so the game plays on without sound. "
                          "Connect speakers or headphones, or start the sound server: the next "
                          "sound then plays, without restarting the game."));
        // Singular and plural are separate source texts, chosen by the count: 1 takes the first,
        // while 0, 2 and above take the second. Both keep the same placeholder order, so one
        // argument list serves them.
        case RecordFailure::ImpossiblePlays:
            // %1 the number of plays, %2 the file
            return withArgs(count == 1
                                ? in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                      "%1 stored play holds values no play can produce (a day that does "
                                      "not exist, a negative time, a percentage outside 0 to 100), so this "
                                      "screen leaves it out. %2 and the export still hold it; nothing was "
                                      "changed."))
                                : in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                      "%1 stored plays hold values no play can produce (a day that does "
                                      "not exist, a negative time, a percentage outside 0 to 100), so this "
                                      "screen leaves them out. %2 and the export still hold them; nothing "
                                      "was changed.")),
                            {plays, named(kTheFile, path, lang)});
        case RecordFailure::PrefsUnkept:
            return withArgs(in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                                "Your settings could not be saved. %1 cannot be replaced by the game: it "
                                "is not a plain file, is larger than 4 MiB, or it or its folder is "
                                "read-only. Switches, the streak and the last settings last only until "
                                "the game ends. Move the file away or allow writing.")),
                            {named(kTheFile, path, lang)});
        case RecordFailure::PlayFinished:
            return in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                          "The game ended while a play was being saved. The play had been stored; its "
                          "streak day and settings were saved now."));
        case RecordFailure::DeleteFinished:
            return in(lang, QT_TRANSLATE_NOOP("RecordNotice",
                          "The game ended while all records were being deleted. The deletion was "
                          "finished now."));
    }
    // Reached only by a kind that has no case above; it gets an empty text.
    return {};
}

std::string languageOf(bool japanese) {
    if (japanese) return "ja";
    return "en";
}

}  // namespace

// Unreadable stands in for the record failures here: every kind except NoSoundOutput has this same
// heading.
std::string RecordNotice::heading(bool japanese) {
    return headingIn(RecordFailure::Unreadable, languageOf(japanese));
}

std::string RecordNotice::heading(RecordFailure kind, bool japanese) {
    return headingIn(kind, languageOf(japanese));
}

std::string RecordNotice::message(RecordFailure kind, const std::string& path, bool japanese,
                                  int64_t count) {
    return messageIn(kind, path, languageOf(japanese), count);
}

// Created on the first call and never deleted, so the hooks registered below can reach it at any
// time. C++ ownership keeps the QML engine's garbage collector from deleting an object that this
// pointer still refers to.
RecordNotice& RecordNotice::instance() {
    static RecordNotice* notice = [] {
        auto* n = new RecordNotice();
        QJSEngine::setObjectOwnership(n, QJSEngine::CppOwnership);
        return n;
    }();
    return *notice;
}

// Adds one failure to the card in the language now shown. The fields are all set before the single
// signal, so a layout that reads them in response sees heading, text and visibility that belong
// together.
void RecordNotice::tell(const RecordError& error) {
    // Leaves before the kind is marked as told, so a failure met while there is no scene can still
    // be told once a screen is up.
    if (!Engine::instance().currentScene()) return;
    RecordNotice& n = instance();
    // The insert both tests and marks: a kind already told in this visit returns here, even after
    // the player closed the card, so a failure that repeats does not keep reopening it.
    if (!n.told_.insert(error.kind).second) return;
    const std::string& lang = currentLanguage();
    // A second kind met while the first is still shown joins it rather than replacing it.
    const QString line = QString::fromStdString(messageIn(error.kind, error.path, lang, error.count));
    // Unreadable followed by Busy on an open card gives two paragraphs with an empty line between
    // them. If the card was closed in between, the old text is still stored but not shown, so Busy
    // replaces it.
    n.text_ = n.shown_ && !n.text_.isEmpty() ? n.text_ + "\n\n" + line : line;
    n.heading_ = QString::fromStdString(headingIn(error.kind, lang));
    n.shown_ = true;
    emit n.changed();
}

// Hides the card but leaves the told kinds and the text: the kinds must stay known until the visit
// ends, and the next notice overwrites the text.
void RecordNotice::close() {
    if (!shown_) return;
    shown_ = false;
    emit changed();
}

// Forgets what was told, so a failure that persists is told again on the next screen, and takes
// down a card left open on the last one.
void RecordNotice::newVisit() {
    RecordNotice& n = instance();
    // A visit in which nothing was told sends no signal. A closed card still gets past this check,
    // because its kinds are remembered and must be cleared.
    if (n.told_.empty() && !n.shown_) return;
    n.told_.clear();
    n.shown_ = false;
    n.text_.clear();
    n.heading_.clear();
    emit n.changed();
}

namespace {
NB_REGISTER_VISIT_RESET([] { RecordNotice::newVisit(); });
// The constant exists for its initialiser, which hands tell to the engine during static
// initialisation; code that reports a failure then needs no call into this class.
const bool tellsFailures = [] {
    Engine::instance().setFailureNotice([](const RecordError& e) { RecordNotice::tell(e); });
    return true;
}();
}  // namespace

}  // namespace nb
