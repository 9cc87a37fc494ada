#pragma once
// A sound object of a layout: NSound { objectName: "stimulusSound1"; source: "SE1" } plays
// sounds/<source>.wav at the master volume. Counts its starts so tests can see them. Every
// sound object plays into the game's one mixed stream (platform/audio_stream.h).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

#include "platform/audio_output.h"

namespace nb {

namespace audio {
class Stream;
}

class SoundItem : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NSound)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int playCount READ playCount NOTIFY played)
    Q_PROPERTY(QString lastClip READ lastClip NOTIFY played)
public:
    explicit SoundItem(QObject* parent = nullptr);
    ~SoundItem() override;

    QString source() const { return source_; }
    void setSource(const QString& s);
    int playCount() const { return playCount_; }
    QString lastClip() const { return lastClip_; }

    Q_INVOKABLE void play();                        // from its beginning
    Q_INVOKABLE void playClip(const QString& clip);  // a clip once, over what it plays

    static void setMuted(bool muted);  // tests and screenshots play nothing
    static bool soundExists(const QString& name);
    // Begins decoding the clips and opening the output, off the frame thread, unless muted.
    static void prepare();
    // Closes the output (the app's end).
    static void shutdown();
    // The output the next prepare opens (tests and benchmarks); none: the system's.
    static void setOutputFactory(audio::OutputFactory factory);
    static audio::Stream* stream();  // null until prepared, or when muted
    // Tells the player once on this screen that no sound output could be opened, if so.
    static void tellIfSilent();

signals:
    void sourceChanged();
    void played();

private:
    void cue(const QString& clip, bool restart);
    QString source_;
    QString lastClip_;
    int playCount_ = 0;
    uint32_t id_ = 0;  // the owner of its voices in the mixer
};

}  // namespace nb
