#include "platform/sound_item.h"

#include <QAudioDevice>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "platform/services.h"

namespace nb {

namespace {
bool allMuted = false;

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Without a device Qt's audio backend complains on every sound made; one line says it once,
// and no sound object is made at all. A device plugged in later needs a restart.
bool audioDeviceAvailable() {
    static const bool available = [] {
        const bool verbose = QLoggingCategory("nback").isInfoEnabled();
        QtMessageHandler previous = verbose ? nullptr : qInstallMessageHandler(dropMessage);
        const bool any = !QMediaDevices::audioOutputs().isEmpty();
        if (!verbose) qInstallMessageHandler(previous);
        if (!any) log::warn("no audio device found: the game plays without sound");
        return any;
    }();
    return available;
}
}  // namespace

SoundItem::SoundItem(QObject* parent) : QObject(parent) {}
SoundItem::~SoundItem() = default;

void SoundItem::setMuted(bool muted) { allMuted = muted; }

bool SoundItem::soundExists(const QString& name) {
    return QFile::exists(":/sounds/" + name + ".wav");
}

void SoundItem::setSource(const QString& s) {
    if (s == source_) return;
    if (!s.isEmpty() && !soundExists(s))
        log::write("ERROR: missing sound resource \"" + s.toStdString() + "\"");
    source_ = s;
    delete main_;
    main_ = nullptr;
    emit sourceChanged();
}

QSoundEffect* SoundItem::effect(const QString& name) {
    if (allMuted || name.isEmpty() || !soundExists(name) || !audioDeviceAvailable()) return nullptr;
    auto* e = new QSoundEffect(this);
    e->setSource(QUrl("qrc:/sounds/" + name + ".wav"));
    return e;
}

void SoundItem::play() {
    ++playCount_;
    lastClip_ = source_;
    emit played();
    if (!main_) main_ = effect(source_);
    if (!main_) return;
    main_->stop();
    main_->setVolume(audio::masterVolume());
    main_->play();
}

void SoundItem::playClip(const QString& clip) {
    ++playCount_;
    lastClip_ = clip;
    emit played();
    if (allMuted || !audioDeviceAvailable()) return;
    if (!clip_ || clip_->source() != QUrl("qrc:/sounds/" + clip + ".wav")) {
        delete clip_;
        clip_ = effect(clip);
    }
    if (!clip_) return;
    clip_->setVolume(audio::masterVolume());
    clip_->play();
}

}  // namespace nb
