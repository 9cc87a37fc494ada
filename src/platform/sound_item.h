#pragma once
// A sound object of a layout: NSound { objectName: "stimulusSound1"; source: "SE1" } plays
// sounds/<source>.wav at the master volume. Counts its starts so tests can see them.

#include <QObject>
#include <QString>

class QQmlEngine;

namespace nb {

class SoundItem : public QObject {
    Q_OBJECT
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
    // Looks for an audio device now (loading the audio libraries), unless muted.
    static void prepare(QQmlEngine* engine);

signals:
    void sourceChanged();
    void played();

private:
    QObject* effect(const QString& name);  // a SoundEffect of Qt Multimedia's QML module
    static void start(QObject* effect, bool fromBeginning);
    QString source_;
    QString lastClip_;
    int playCount_ = 0;
    QObject* main_ = nullptr;
    QObject* clip_ = nullptr;
};

}  // namespace nb
