#pragma once
#include <QString>
#include <QStringList>

namespace nb {

// The faces the game carries (assets/fonts): one family with a regular and a bold face, and
// a fixed-width one for columns of figures. The layouts name them by these families.
inline const QString kGameFontFamily = QStringLiteral("NBack Sans");
inline const QString kGameMonoFontFamily = QStringLiteral("NBack Sans Mono");

// The resource paths of the carried faces.
QStringList gameFontFiles();

// Registers the carried faces with Qt once per process; later calls do nothing. Returns the
// files that could not be registered (the text then falls back to the system's fonts).
QStringList loadGameFonts();

}  // namespace nb
