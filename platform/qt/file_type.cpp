#include "platform/qt/file_type.h"

#include <QFile>
#include <QMimeDatabase>

namespace kelvash::qt {

namespace {

QMimeType TypeOf(const std::string& path)
{
    const QString name = QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    return QMimeDatabase().mimeTypeForFile(name);
}

}  // namespace

QString FileTypeName(const std::string& path) { return TypeOf(path).comment(); }

QIcon FileTypeIcon(const std::string& path, const QIcon& fallback)
{
    const QMimeType type = TypeOf(path);
    if (QIcon::hasThemeIcon(type.iconName())) return QIcon::fromTheme(type.iconName());
    if (QIcon::hasThemeIcon(type.genericIconName())) return QIcon::fromTheme(type.genericIconName());
    return fallback;
}

}  // namespace kelvash::qt
