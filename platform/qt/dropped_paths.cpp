#include "platform/qt/dropped_paths.h"

#include <QMimeData>
#include <QUrl>

namespace kelvash::qt {

std::vector<std::string> LocalPathsOf(const QMimeData& data)
{
    std::vector<std::string> paths;
    if (!data.hasUrls()) return paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString host = url.host();
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
            continue;
        // QUrl::toLocalFile decodes to text, which cannot hold bytes that are
        // no UTF-8; the encoded path keeps them.
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!bytes.isEmpty()) paths.emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return paths;
}

}  // namespace kelvash::qt
