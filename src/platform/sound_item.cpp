#include "platform/sound_item.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "platform/services.h"

namespace nb {

namespace {
bool allMuted = false;
}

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
    if (allMuted || name.isEmpty() || !soundExists(name)) return nullptr;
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
    if (allMuted) return;
    if (!clip_ || clip_->source() != QUrl("qrc:/sounds/" + clip + ".wav")) {
        delete clip_;
        clip_ = effect(clip);
    }
    if (!clip_) return;
    clip_->setVolume(audio::masterVolume());
    clip_->play();
}

}  // namespace nb
