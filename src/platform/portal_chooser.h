#pragma once
// The desktop's own save dialog through the XDG desktop portal (FileChooser.SaveFile over
// the session bus), where the session has a portal: the answer comes later, as a signal.

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace nb {

class PortalSaveChooser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A session bus of its own (never one started for the asking) with the portal on it.
    static bool available();
    // Asks for a file: the suggested name in folder, the window's id for X11 ("" for none).
    void ask(const QString& title, const QString& acceptLabel, const QString& folder,
             const QString& name, const QString& parentWindow);

signals:
    void chosen(const QString& path);  // a local file
    void cancelled();
    void failed();  // no answer the game can use: it asks in its own dialog instead

private slots:
    void onResponse(uint code, const QVariantMap& results);

private:
    void listen(const QString& handle);
    void stopListening();
    QString handle_;
};

}  // namespace nb
