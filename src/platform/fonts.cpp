/*
 * Hands the packaged font faces to Qt's font database and keeps the list of paths that failed,
 * which later calls return again.
 */
#include "platform/fonts.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QResource>

namespace nb {

QStringList gameFontFiles() {
    return {QStringLiteral(":/fonts/NBackSans-Regular.otf"), QStringLiteral(":/fonts/NBackSans-Bold.otf"),
            QStringLiteral(":/fonts/NBackSansMono-Regular.otf")};
}

QStringList loadGameFonts() {
    static QStringList failed;
    static bool loaded = false;
    if (loaded) return failed;
    loaded = true;
    for (const QString& path : gameFontFiles()) {
        // Stored uncompressed, the face is read where the program holds it: no copy.
        const QResource res(path);
        QByteArray data;
        // An invalid or compressed resource goes through QFile instead, which unpacks it into
        // memory of its own.
        if (res.isValid() && res.compressionAlgorithm() == QResource::NoCompression)
            data = QByteArray::fromRawData(reinterpret_cast<const char*>(res.data()), res.size());
        else if (QFile f(path); f.open(QIODevice::ReadOnly))
            data = f.readAll();
        // addApplicationFontFromData gives -1 on failure; a file that did not open leaves data
        // empty and counts too.
        if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) failed << path;
    }
    return failed;
}

}  // namespace nb
