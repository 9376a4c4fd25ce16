/*
 * Builds lists of icons from numbered SVG resources. Each icon is backed by an engine that renders
 * its SVG at whatever pixel size is asked for and caches the result per size and mode. ImgList1
 * and ImgList2 are function-local statics, so each list is built once, on first use, after the
 * resources are registered.
 */
#include "gui/image_lists.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library are registered by name, outside any namespace.
static void InitPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace kelvash::gui {

namespace {

// Draws the SVG at whatever size is asked for, so pictures stay sharp on any
// screen; each size and mode is drawn once.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString file) : file_(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // A 16x16 rect on a painter whose device ratio is 2.0 asks for a 32x32 pixmap. That pixmap
        // is then marked 2.0 so it fills the logical rect.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // Width goes in the high 32 bits, height is shifted by 8, and the mode sits in the low
        // byte; the state is ignored. For example, 32x32 Normal gives (32<<32)|(32<<8)|0.
        const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 8) | quint64(mode);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it.value();
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            // Disabled pictures are the same SVG drawn at 35% opacity; no separate file is used.
            if (mode == QIcon::Disabled) p.setOpacity(0.35);
            QSvgRenderer(file_).render(&p, QRectF(QPointF(0, 0), size));
        }
        cache_.insert(key, pm);
        return pm;
    }

    QIconEngine* clone() const override { return new SvgIconEngine(file_); }

private:
    QString file_;
    QHash<quint64, QPixmap> cache_;
};

}  // namespace

TImageList::TImageList(const QString& prefix, int count)
{
    InitPictureResources();
    for (int i = 0; i < count; ++i) {
        // Prefix "imglist1" with i = 3 gives ":/pictures/imglist1_03.svg", the index zero-padded
        // to two digits.
        const QString file = QStringLiteral(":/pictures/%1_%2.svg").arg(prefix).arg(i, 2, 10, QLatin1Char('0'));
        icons_.emplace_back(new SvgIconEngine(file));
    }
}

QIcon TImageList::Icon(int index) const
{
    if (index < 0 || index >= Count()) return {};
    return icons_[static_cast<size_t>(index)];
}

QPixmap TImageList::Pixmap(int index, int size, qreal devicePixelRatio) const
{
    if (index < 0 || index >= Count()) return {};
    // A 16-pixel picture at ratio 1.5 is rendered at qRound(24.0) = 24 device pixels.
    const int device = qRound(size * devicePixelRatio);
    QPixmap pm = icons_[static_cast<size_t>(index)].pixmap(QSize(device, device));
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

const TImageList& ImgList1()
{
    // Built on first call only, and C++ makes that initialisation happen once even with concurrent
    // callers.
    static const TImageList list(QStringLiteral("imglist1"), 18);
    return list;
}

const TImageList& ImgList2()
{
    static const TImageList list(QStringLiteral("imglist2"), 26);
    return list;
}

}  // namespace kelvash::gui
