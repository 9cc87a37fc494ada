/*
 * Plays named WAV resources for QML sound objects through one shared stream, created by prepare or
 * by the first unmuted cue. Both play and playClip go through cue, which passes the item's id
 * along so that setSource can later stop what that item started. The mute flag, output factory and
 * stream are shared by all items, and shutdown drops the stream until the next prepare.
 */
#include "platform/sound_item.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "platform/audio_stream.h"
#include "platform/services.h"
#include "platform/record_failure.h"
#include "platform/engine.h"

namespace nb {

namespace {
bool allMuted = false;
uint32_t lastId = 0;
bool silenceLogged = false;
audio::OutputFactory outputFactory;
std::unique_ptr<audio::Stream>& theStream() {
    static std::unique_ptr<audio::Stream> s;
    return s;
}

// Every sound of the resources, decoded once on the stream's thread.
std::map<std::string, audio::Clip> loadClips() {
    // Keyed by file name without extension, so "SE1.wav" is found as "SE1", the form source uses.
    // A file that fails to open or decode is left out.
    std::map<std::string, audio::Clip> clips;
    const QStringList names = QDir(":/sounds").entryList({"*.wav"}, QDir::Files);
    for (const QString& file : names) {
        QFile f(":/sounds/" + file);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        std::string error;
        auto clip = audio::decodeWav(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                     static_cast<size_t>(bytes.size()), error);
        if (clip) clips.emplace(QFileInfo(file).completeBaseName().toStdString(), std::move(*clip));
    }
    return clips;
}

// The clips' own rate, so the server (not the game) resamples if the device has another.
audio::StreamFormat wantedFormat() {
    // The defaults of StreamFormat stand for rate and channels if the probe fails. A rate of 44100
    // gets 256 frames (5.8 ms), 96000 gets 512 (5.3 ms).
    audio::StreamFormat f;
    QFile probe(":/sounds/SE1.wav");
    if (probe.open(QIODevice::ReadOnly)) {
        const QByteArray head = probe.read(4096);
        std::string error;
        if (auto c = audio::decodeWav(reinterpret_cast<const uint8_t*>(head.constData()),
                                      static_cast<size_t>(head.size()), error)) {
            f.rate = c->rate;
            f.channels = std::min(c->channels, 2);
        }
    }
    // A block of about 6 ms: the cue asked on a frame is in the next block the server takes.
    f.bufferFrames = f.rate > 48000 ? 512 : 256;
    return f;
}

bool silent(audio::Stream* s) { return s && s->state() == audio::Stream::State::Unavailable; }

void logSilenceOnce(audio::Stream* s) {
    if (silenceLogged || !silent(s)) return;
    silenceLogged = true;
    log::warn("no sound output could be opened (" + s->lastError() +
              "): the game plays without sound until one appears");
}
}  // namespace

SoundItem::SoundItem(QObject* parent) : QObject(parent), id_(++lastId) {}
SoundItem::~SoundItem() = default;

void SoundItem::setMuted(bool muted) { allMuted = muted; }

bool SoundItem::soundExists(const QString& name) {
    return QFile::exists(":/sounds/" + name + ".wav");
}

// An unknown name is logged but still becomes the source.
void SoundItem::setSource(const QString& s) {
    if (s == source_) return;
    if (!s.isEmpty() && !soundExists(s))
        log::write("ERROR: missing sound resource \"" + s.toStdString() + "\"");
    if (audio::Stream* st = stream()) st->stop(id_);  // what the old source played
    source_ = s;
    emit sourceChanged();
}

// The factory is read only here, so setOutputFactory shuts the old stream down first to make a new
// factory take effect.
void SoundItem::prepare() {
    if (allMuted || theStream()) return;
    theStream() = std::make_unique<audio::Stream>(
        outputFactory ? outputFactory : audio::OutputFactory(&audio::makeSystemOutput), &loadClips,
        wantedFormat());
}

void SoundItem::shutdown() {
    theStream().reset();
    // Lets the next stream log its own silence.
    silenceLogged = false;
}

void SoundItem::setOutputFactory(audio::OutputFactory factory) {
    shutdown();
    outputFactory = std::move(factory);
}

audio::Stream* SoundItem::stream() { return theStream().get(); }

void SoundItem::tellIfSilent() {
    audio::Stream* s = allMuted ? nullptr : stream();
    // A null stream, muted or not yet prepared, does not count as silent.
    if (!silent(s)) return;
    logSilenceOnce(s);
    Engine::instance().tell(RecordError(RecordFailure::NoSoundOutput, {}, "no sound output"));
}

// Counting and signalling come before the mute check, so a muted run still shows its plays. Past
// that check prepare guarantees a stream, which is why s is used without a null test.
void SoundItem::cue(const QString& clip, bool restart) {
    ++playCount_;
    lastClip_ = clip;
    emit played();
    if (allMuted || clip.isEmpty()) return;
    prepare();
    audio::Stream* s = stream();
    s->setMasterVolume(audio::masterVolume());
    // A false result is logged only if the stream is also Unavailable, and once per stream.
    if (!s->play(clip.toStdString(), 1.0f, id_, restart)) logSilenceOnce(s);
}

void SoundItem::play() { cue(source_, true); }

void SoundItem::playClip(const QString& clip) { cue(clip, false); }

}  // namespace nb
