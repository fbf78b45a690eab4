#include "app/artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QResource>
#include <cstring>

namespace {

QString ArtPath(const QString& name)
{
    return QStringLiteral(":/art/%1.svg").arg(name);
}

// Renderings made at build time (tools/rendericon --raw) for the sizes the
// window uses at scale 1 and 2, compiled in uncompressed under
// ":/artpx/<name>-<width>x<height>": a header of four 32-bit words (magic,
// width, height, bytes per line) and premultiplied ARGB32 rows, which a QImage
// wraps where they lie. Drawing them needs neither a decoder nor the SVG
// module.
constexpr quint32 RawMagic = 0x58504c50;
constexpr qsizetype RawHeaderSize = 16;

QString PrerenderedPath(const QString& name, QSize pixels)
{
    return QStringLiteral(":/artpx/%1-%2x%3").arg(name).arg(pixels.width()).arg(pixels.height());
}

QImage PrerenderedImage(const QString& name, QSize pixels)
{
    const QResource resource(PrerenderedPath(name, pixels));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < RawHeaderSize)
        return QImage();
    const uchar* data = resource.data();
    quint32 header[4];
    std::memcpy(header, data, sizeof header);
    const qsizetype bytesPerLine = header[3];
    // A rendering from a machine of the other byte order, or one cut short,
    // is not used; nor rows that are not 32-bit aligned, which QImage needs.
    if (header[0] != RawMagic || int(header[1]) != pixels.width() || int(header[2]) != pixels.height() ||
        bytesPerLine < qsizetype(pixels.width()) * 4 ||
        resource.size() < RawHeaderSize + bytesPerLine * pixels.height() ||
        reinterpret_cast<quintptr>(data + RawHeaderSize) % 4 != 0)
        return QImage();
    return QImage(data + RawHeaderSize, pixels.width(), pixels.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied);
}

// Every prerendered size of each picture, in pixels.
const QHash<QString, QList<QSize>>& PrerenderedSizes()
{
    static const QHash<QString, QList<QSize>> sizes = [] {
        QHash<QString, QList<QSize>> found;
        const QStringList entries = QDir(QStringLiteral(":/artpx")).entryList(QDir::Files);
        for (const QString& entry : entries) {
            const qsizetype dash = entry.lastIndexOf(QLatin1Char('-'));
            const QStringList wh = entry.mid(dash + 1).split(QLatin1Char('x'));
            if (dash > 0 && wh.size() == 2)
                found[entry.left(dash)].append(QSize(wh.at(0).toInt(), wh.at(1).toInt()));
        }
        return found;
    }();
    return sizes;
}

// The SVG drawn by Qt's SVG icon engine, whose plugin (and the SVG module)
// is loaded only when a scale factor without a ready rendering needs it.
QPixmap SvgPixmap(const QString& name, QSize pixels)
{
    return QIcon(ArtPath(name)).pixmap(pixels, 1.0);
}

} // namespace

QPixmap ArtPixmap(const QString& name, QSize size, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    QImage image = PrerenderedImage(name, pixels);
    QPixmap pixmap = image.isNull() ? SvgPixmap(name, pixels) : QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ArtIcon(const QString& name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return *it;
    // At scale 1 and 2 every size the window asks for is ready; elsewhere the
    // SVG icon engine renders each size on first use.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QList<QSize> sizes = PrerenderedSizes().value(name);
    QIcon icon;
    if ((ratio == 1.0 || ratio == 2.0) && !sizes.isEmpty()) {
        for (const QSize& pixels : sizes)
            icon.addPixmap(ArtPixmap(name, pixels, 1.0));
    } else {
        icon = QIcon(ArtPath(name));
    }
    return *cache.insert(name, icon);
}
