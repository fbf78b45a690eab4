#include "app/artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

// The artwork rendered at build time against the SVG it comes from, and the
// fallback to the SVG for sizes and scales without a rendering.
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void prerenderedMatchesSvg_data();
    void prerenderedMatchesSvg();
    void pixmapAtScale_data();
    void pixmapAtScale();
    void windowIconSizesReady();
};

namespace {

QImage SvgImage(const QString& name, QSize pixels)
{
    QSvgRenderer renderer(QStringLiteral(":/art/%1.svg").arg(name));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The largest difference of any channel of any pixel.
int MaxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

} // namespace

void TestArtwork::prerenderedMatchesSvg_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pixels");
    const QStringList entries = QDir(QStringLiteral(":/artpx")).entryList(QDir::Files);
    QVERIFY(entries.contains(QStringLiteral("banner-520x120")));
    for (const QString& entry : entries) {
        const qsizetype dash = entry.lastIndexOf(QLatin1Char('-'));
        const QStringList wh = entry.mid(dash + 1).split(QLatin1Char('x'));
        QTest::newRow(qPrintable(entry)) << entry.left(dash) << QSize(wh.at(0).toInt(), wh.at(1).toInt());
    }
}

void TestArtwork::prerenderedMatchesSvg()
{
    QFETCH(QString, name);
    QFETCH(QSize, pixels);
    const QPixmap pixmap = ArtPixmap(name, pixels, 1.0);
    QCOMPARE(pixmap.size(), pixels);
    const QImage ready = pixmap.toImage();
    const QImage drawn = SvgImage(name, pixels);
    QVERIFY2(MaxDifference(ready, drawn) <= 1, qPrintable(name));
}

void TestArtwork::pixmapAtScale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("banner 1x") << QStringLiteral("banner") << QSize(260, 60) << 1.0;
    QTest::newRow("banner 2x") << QStringLiteral("banner") << QSize(260, 60) << 2.0;
    QTest::newRow("help 2x") << QStringLiteral("help") << QSize(16, 16) << 2.0;
    // Not rendered in advance: drawn from the SVG.
    QTest::newRow("help 1.5x") << QStringLiteral("help") << QSize(16, 16) << 1.5;
    QTest::newRow("banner 1.25x") << QStringLiteral("banner") << QSize(260, 60) << 1.25;
    QTest::newRow("globe 20") << QStringLiteral("globe") << QSize(20, 20) << 1.0;
}

void TestArtwork::pixmapAtScale()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    const QPixmap pixmap = ArtPixmap(name, size, ratio);
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    QCOMPARE(pixmap.size(), pixels);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QVERIFY2(MaxDifference(pixmap.toImage(), SvgImage(name, pixels)) <= 1, qPrintable(name));
}

void TestArtwork::windowIconSizesReady()
{
    const QList<QSize> sizes = ArtIcon(QStringLiteral("globe")).availableSizes();
    for (const int side : {16, 32, 48})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
