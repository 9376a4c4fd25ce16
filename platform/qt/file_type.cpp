/*
 * Names, icons and a program test for paths, using Qt's MIME database on the path's name and
 * contents.
 */
#include "platform/qt/file_type.h"

#include <QFile>
#include <QMimeDatabase>
#include <sys/stat.h>

namespace kelvash::qt {

namespace {

QMimeType TypeOf(const std::string& path)
{
    // The file-system bytes are decoded as Qt decodes local file names, so undecodable names still
    // reach the lookup.
    const QString name = QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    return QMimeDatabase().mimeTypeForFile(name);
}

}  // namespace

QString FileTypeName(const std::string& path) { return TypeOf(path).comment(); }

QIcon FileTypeIcon(const std::string& path, const QIcon& fallback)
{
    const QMimeType type = TypeOf(path);
    // The theme's specific icon is tried first, then the generic one, then the caller's fallback.
    if (QIcon::hasThemeIcon(type.iconName())) return QIcon::fromTheme(type.iconName());
    if (QIcon::hasThemeIcon(type.genericIconName())) return QIcon::fromTheme(type.genericIconName());
    return fallback;
}

bool IsProgramFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Any execute bit is enough; otherwise the MIME type, or a type it inherits from, must be one
    // of these binary formats.
    if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
    const QMimeType type = TypeOf(path);
    for (const char* program : {"application/x-executable", "application/x-sharedlib",
                                "application/x-pie-executable", "application/x-ms-dos-executable",
                                "application/x-msdownload"}) {
        if (type.inherits(QString::fromLatin1(program))) return true;
    }
    return false;
}

}  // namespace kelvash::qt
