/*
 * Asks the desktop portal for a save file over D-Bus without blocking and turns its answer into
 * one of three signals. ask() subscribes to the request's Response signal first and then sends the
 * call; the call's own reply only names the request or reports an error, while the player's choice
 * arrives later in onResponse(). handle_ holds the path now subscribed to, and listen() and
 * stopListening() keep it in step with the bus.
 */
#include "platform/portal_chooser.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>

namespace nb {

namespace {
const char* const kService = "org.freedesktop.portal.Desktop";
const char* const kPath = "/org/freedesktop/portal/desktop";
}  // namespace

bool PortalSaveChooser::available() {
    // Without an address libdbus may start a bus of its own (autolaunch): only a session's
    // bus counts, named or at its usual place.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
        (runtime.isEmpty() || !QFileInfo::exists(runtime + "/bus")))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    // The portal often starts only when first called.
    return bus.interface()->isServiceRegistered(kService).value() ||
           bus.interface()->activatableServiceNames().value().contains(kService);
}

void PortalSaveChooser::ask(const QString& title, const QString& acceptLabel, const QString& folder,
                            const QString& name, const QString& parentWindow) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A random token gives each request a path of its own.
    const QString token = QString("nback%1").arg(QRandomGenerator::global()->generate());
    // The request's path is known before the call, so its answer cannot come unheard.
    QString sender = bus.baseService().mid(1);
    // The portal builds the path from the caller's bus name without its colon and with dots as
    // underscores: ":1.42" becomes "1_42".
    sender.replace('.', '_');
    listen(QString("%1/request/%2/%3").arg(kPath, sender, token));

    QVariantMap options;
    options["handle_token"] = token;
    options["current_name"] = name;
    options["accept_label"] = acceptLabel;
    options["modal"] = true;
    // A QByteArray travels as a D-Bus byte array, where a QString would go as a string.
    QByteArray folderBytes = QFile::encodeName(folder);
    folderBytes.append('\0');  // a byte string ending in NUL, as the portal takes it
    options["current_folder"] = folderBytes;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.portal.FileChooser",
                                                       "SaveFile");
    call << parentWindow << title << options;
    // The watcher is a child of this chooser, so a chooser destroyed early takes the pending reply
    // with it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            // No request was made, so no Response will follow: the subscription goes and the
            // caller hears of it at once.
            stopListening();
            emit failed();
            return;
        }
        // An older portal names a path of its own.
        if (reply.value().path() != handle_) listen(reply.value().path());
    });
}

void PortalSaveChooser::listen(const QString& handle) {
    // One request is heard at a time; a new path drops the one before.
    stopListening();
    handle_ = handle;
    QDBusConnection::sessionBus().connect(kService, handle_, "org.freedesktop.portal.Request", "Response",
                                          this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalSaveChooser::stopListening() {
    if (handle_.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(kService, handle_, "org.freedesktop.portal.Request", "Response",
                                             this, SLOT(onResponse(uint, QVariantMap)));
    handle_.clear();
}

void PortalSaveChooser::onResponse(uint code, const QVariantMap& results) {
    // Unsubscribed before any signal goes out, so a slot that calls ask() again keeps its new
    // subscription.
    stopListening();
    const QStringList uris = results.value("uris").toStringList();
    const QUrl url = uris.isEmpty() ? QUrl() : QUrl(uris.first());
    // Code 0 is success and 1 the player's cancel. A success without a local file, such as an
    // empty list or a remote URI, ends in failed().
    if (code == 0 && url.isLocalFile())
        emit chosen(url.toLocalFile());
    else if (code == 1)
        emit cancelled();
    else
        emit failed();
}

}  // namespace nb
