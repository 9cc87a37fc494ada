#include "state/record_notice.h"

#include <QJSEngine>

#include "platform/engine.h"
#include "platform/services.h"

namespace nb {

namespace {

// "The file /x/nback.db" when the path is known, else the words alone.
std::string named(const std::string& words, const std::string& path, bool japanese) {
    if (path.empty()) return words;
    return japanese ? words + " " + path + " " : words + " " + path;
}

// The settings file that cannot be kept, and the steps a start had to finish.
std::string stepMessage(RecordFailure kind, const std::string& path, bool japanese) {
    if (japanese) {
        switch (kind) {
            case RecordFailure::PrefsUnkept:
                return "設定を保存できませんでした。" + named("ファイル", path, true) +
                       "にゲームが書き込めません（ファイルでない、4 MiB より大きい、"
                       "またはファイルかフォルダが読み取り専用です）。スイッチ、連続日数、前回の設定は"
                       "ゲームを閉じるまでしか保たれません。ファイルを別の場所に動かすか、"
                       "書き込みを許可してください。";
            case RecordFailure::PlayFinished:
                return "前回、プレイの保存中にゲームが閉じられました。保存されていたプレイに合わせて、"
                       "連続日数と前回の設定を今回の起動で保存しました。";
            case RecordFailure::DeleteFinished:
                return "前回、すべての記録の削除中にゲームが閉じられました。"
                       "削除を今回の起動ですべて行いました。";
            default:
                return {};
        }
    }
    switch (kind) {
        case RecordFailure::PrefsUnkept:
            return "Your settings could not be saved. " + named("The file", path, false) +
                   " cannot be replaced by the game: it is not a plain file, is larger than "
                   "4 MiB, or it or its folder is read-only. Switches, the streak and the last "
                   "settings last only until the game ends. Move the file away or allow writing.";
        case RecordFailure::PlayFinished:
            return "The game ended while a play was being saved. The play had been stored; its "
                   "streak day and settings were saved now.";
        case RecordFailure::DeleteFinished:
            return "The game ended while all records were being deleted. The deletion was "
                   "finished now.";
        default:
            return {};
    }
}

}  // namespace

std::string RecordNotice::heading(bool japanese) {
    return japanese ? "記録について" : "Your records";
}

// No sound output: not a record failure, but told on the same card.
std::string RecordNotice::heading(RecordFailure kind, bool japanese) {
    if (kind == RecordFailure::NoSoundOutput) return japanese ? "サウンドについて" : "Sound";
    return heading(japanese);
}

namespace {
std::string noSoundMessage(bool japanese) {
    return japanese ? "音を出せる出力がありません。ゲームは音なしで続きます。"
                      "スピーカーかヘッドホンをつなぐか、サウンドサーバーを起動すると、"
                      "次の音から出ます（ゲームの再起動は要りません）。"
                    : "No sound output could be found, so the game plays on without sound. "
                      "Connect speakers or headphones, or start the sound server: the next "
                      "sound then plays, without restarting the game.";
}
}  // namespace

std::string RecordNotice::message(RecordFailure kind, const std::string& path, bool japanese,
                                  int64_t count) {
    const std::string plays = std::to_string(count);
    if (kind == RecordFailure::NoSoundOutput) return noSoundMessage(japanese);
    if (japanese) {
        switch (kind) {
            case RecordFailure::Unreadable:
                return "記録を読み込めませんでした。" +
                       named(path.empty() ? "記録ファイル" : "ファイル", path, true) +
                       "が壊れている可能性があります。ゲームはこのファイルを変更しません。"
                       "修復するか取り除くまで、プレイは保存されません。";
            case RecordFailure::Unwritable:
                return "記録を保存できませんでした。" + named("ファイル", path, true) +
                       "に書き込めません（ファイルかフォルダが読み取り専用か、ディスクがいっぱいです）。"
                       "書き込みを許可するか空き容量を作ってください。それまでプレイは保存されません。";
            case RecordFailure::Busy:
                return "記録が別のプログラムで使われています。" + named("ファイル", path, true) +
                       "がロックされているため、この操作は行わず、何も変更していません。"
                       "別のプログラム（またはゲームの別のウィンドウ）を閉じてから、もう一度お試しください。";
            case RecordFailure::FolderUnusable:
                return named("データフォルダ", path, true) +
                       "を使えないため、記録の読み込みも保存もできません。"
                       "書き込みができて空き容量のあるフォルダか確かめてから、ゲームを起動し直してください。";
            case RecordFailure::ExportFailed:
                return named("書き出し先のファイル", path, true) +
                       "に書き込めませんでした。別の場所を選ぶか空き容量を作ってから、"
                       "もう一度書き出してください。記録は変わっていません。";
            case RecordFailure::NoSoundOutput:
                break;
            case RecordFailure::ImpossiblePlays:
                return named("ファイル", path, true) + "の" + plays +
                       "回のプレイには、プレイでは記録されない値（ない日、0未満の時間、"
                       "0から100でない正答率など）があるため、ここには表示していません。"
                       "ファイルと書き出しには入ったままで、何も変更していません。";
            case RecordFailure::PrefsUnkept:
            case RecordFailure::PlayFinished:
            case RecordFailure::DeleteFinished:
                return stepMessage(kind, path, true);
        }
    }
    switch (kind) {
        case RecordFailure::Unreadable:
            return "Your records could not be read. " +
                   named(path.empty() ? "A record file" : "The file", path, false) +
                   " may be damaged; the game keeps it untouched. Plays are not saved until it "
                   "is fixed or removed.";
        case RecordFailure::Unwritable:
            return "Your records could not be saved. " + named("The file", path, false) +
                   " cannot be written: it or its folder is read-only, or the disk is full. "
                   "Allow writing or free some space; until then plays are not saved.";
        case RecordFailure::Busy:
            return "Your records are in use by another program. " + named("The file", path, false) +
                   " is locked, so this step was skipped and nothing was changed. Close the "
                   "other program (or the game's other window) and try again.";
        case RecordFailure::FolderUnusable:
            return named("The data folder", path, false) +
                   " cannot be used, so no records can be read or saved. Make sure it is a "
                   "folder you can write to, with free space, then start the game again.";
        case RecordFailure::ExportFailed:
            return named("The export file", path, false) +
                   " could not be written. Choose another place or free some space, then "
                   "export again. Your records are unchanged.";
        case RecordFailure::NoSoundOutput:
            break;
        case RecordFailure::ImpossiblePlays:
            return plays + (count == 1 ? " stored play holds" : " stored plays hold") +
                   " values no play can produce (a day that does not exist, a negative time, a "
                   "percentage outside 0 to 100), so this screen leaves " +
                   (count == 1 ? "it" : "them") + " out. " + named("The file", path, false) +
                   " and the export still hold " + (count == 1 ? "it" : "them") +
                   "; nothing was changed.";
        case RecordFailure::PrefsUnkept:
        case RecordFailure::PlayFinished:
        case RecordFailure::DeleteFinished:
            return stepMessage(kind, path, false);
    }
    return {};
}

RecordNotice& RecordNotice::instance() {
    static RecordNotice* notice = [] {
        auto* n = new RecordNotice();
        QJSEngine::setObjectOwnership(n, QJSEngine::CppOwnership);
        return n;
    }();
    return *notice;
}

void RecordNotice::tell(const RecordError& error) {
    if (!Engine::instance().currentScene()) return;
    RecordNotice& n = instance();
    if (!n.told_.insert(error.kind).second) return;
    const bool japanese = locale::isJapanese();
    // A second kind met while the first is still shown joins it rather than replacing it.
    const QString line = QString::fromStdString(message(error.kind, error.path, japanese, error.count));
    n.text_ = n.shown_ && !n.text_.isEmpty() ? n.text_ + "\n\n" + line : line;
    n.heading_ = QString::fromStdString(heading(error.kind, japanese));
    n.shown_ = true;
    emit n.changed();
}

void RecordNotice::close() {
    if (!shown_) return;
    shown_ = false;
    emit changed();
}

void RecordNotice::newVisit() {
    RecordNotice& n = instance();
    if (n.told_.empty() && !n.shown_) return;
    n.told_.clear();
    n.shown_ = false;
    n.text_.clear();
    n.heading_.clear();
    emit n.changed();
}

namespace {
NB_REGISTER_VISIT_RESET([] { RecordNotice::newVisit(); });
}  // namespace

}  // namespace nb
