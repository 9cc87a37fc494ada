/*
 * Works out where an export can be saved: a dated file name, the folders on offer, the full path
 * for typed text, and a shorter form of a path for display. Paths are held as encoded byte strings
 * and become QString only for Qt's calls. Offered folders, typed paths and home pass through the
 * same cleaning, so they can be compared as plain text.
 */
#include "export/export_place.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace nb {

namespace {
std::string home() { return QFile::encodeName(QDir::homePath()).toStdString(); }

bool isFolder(const std::string& path) {
    return !path.empty() && QFileInfo(QFile::decodeName(path.c_str())).isDir();
}

std::string clean(const std::string& path) {
    return QFile::encodeName(QDir::cleanPath(QFile::decodeName(path.c_str()))).toStdString();
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

std::string suggestedExportName(const Date& day) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "nback-plays-%04d-%02d-%02d.csv", day.y, day.m, day.d);
    return buf;
}

std::vector<std::string> exportFolders() {
    const auto location = [](QStandardPaths::StandardLocation where) {
        return QFile::encodeName(QStandardPaths::writableLocation(where)).toStdString();
    };
    std::vector<std::string> folders;
    const auto add = [&](const std::string& f) {
        if (!isFolder(f)) return;
        const std::string c = clean(f);
        // Compared after cleaning, so a desktop or documents location that is home itself is
        // listed once.
        if (std::find(folders.begin(), folders.end(), c) == folders.end()) folders.push_back(c);
    };
    add(location(QStandardPaths::DocumentsLocation));
    add(home());
    add(location(QStandardPaths::DesktopLocation));
    add(location(QStandardPaths::DownloadLocation));
    // Home goes in unchecked here, so the list is never empty.
    if (folders.empty()) folders.push_back(clean(home()));
    return folders;
}

std::string exportPath(const std::string& folder, const std::string& name) {
    std::string n = trimmed(name);
    if (n.empty() || n.back() == '/' || n == "~") return {};
    // Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole name is taken.
    const std::string typedLast = n.substr(n.rfind('/') + 1);
    if (typedLast == "." || typedLast == "..") return {};
    std::string path;
    if (n.front() == '/') path = n;
    else if (n.rfind("~/", 0) == 0) path = home() + n.substr(1);
    else path = folder + "/" + n;
    // Cleaned before the suffix test, which needs the real last part: "a/../march" in /tmp becomes
    // /tmp/march, then /tmp/march.csv.
    path = clean(path);
    const std::string last = path.substr(path.rfind('/') + 1);
    // A leading dot marks a hidden file, not a suffix.
    if (last.find('.', 1) == std::string::npos) path += ".csv";
    return path;
}

std::string shownPath(const std::string& path) {
    const std::string h = clean(home());
    // Home itself stays whole: a lone "~" reads as no folder at all.
    if (h != "/" && path.rfind(h + "/", 0) == 0) return "~" + path.substr(h.size());
    return path;
}

}  // namespace nb
