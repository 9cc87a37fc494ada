#include "platform/sound_item.h"

#include <QFile>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include "platform/services.h"

namespace nb {

namespace {
bool allMuted = false;

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt Multimedia comes through its QML module, so its libraries (and the audio server's) are
// loaded with the first sound, not before the first frame.
QObject* createFromQml(QQmlEngine* engine, const char* qml) {
    if (!engine) return nullptr;
    QQmlComponent component(engine);
    component.setData(qml, QUrl());
    QObject* o = component.create();
    if (!o) log::write("ERROR: no sound: " + component.errorString().toStdString());
    return o;
}

// Without a device Qt's audio backend complains on every sound made; one line says it once,
// and no sound object is made at all. A device plugged in later needs a restart.
bool audioDeviceAvailable(QQmlEngine* engine) {
    if (!engine) return false;
    static const bool available = [engine] {
        const bool verbose = QLoggingCategory("nback").isInfoEnabled();
        QtMessageHandler previous = verbose ? nullptr : qInstallMessageHandler(dropMessage);
        QObject* devices = createFromQml(
            engine, "import QtMultimedia\nMediaDevices { readonly property bool any: audioOutputs.length > 0 }");
        const bool any = devices && devices->property("any").toBool();
        delete devices;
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

void SoundItem::prepare(QQmlEngine* engine) {
    if (!allMuted) audioDeviceAvailable(engine);
}

QObject* SoundItem::effect(const QString& name) {
    if (allMuted || name.isEmpty() || !soundExists(name) || !audioDeviceAvailable(qmlEngine(this)))
        return nullptr;
    QObject* e = createFromQml(qmlEngine(this), "import QtMultimedia\nSoundEffect {}");
    if (!e) return nullptr;
    e->setParent(this);
    e->setProperty("source", QUrl("qrc:/sounds/" + name + ".wav"));
    return e;
}

void SoundItem::start(QObject* effect, bool fromBeginning) {
    if (fromBeginning) QMetaObject::invokeMethod(effect, "stop");
    effect->setProperty("volume", audio::masterVolume());
    QMetaObject::invokeMethod(effect, "play");
}

void SoundItem::play() {
    ++playCount_;
    lastClip_ = source_;
    emit played();
    if (!main_) main_ = effect(source_);
    if (main_) start(main_, true);
}

void SoundItem::playClip(const QString& clip) {
    ++playCount_;
    lastClip_ = clip;
    emit played();
    if (allMuted || !audioDeviceAvailable(qmlEngine(this))) return;
    const QUrl url("qrc:/sounds/" + clip + ".wav");
    if (!clip_ || clip_->property("source").toUrl() != url) {
        delete clip_;
        clip_ = effect(clip);
    }
    if (clip_) start(clip_, false);
}

}  // namespace nb
