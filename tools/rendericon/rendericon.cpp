// rendericon: renders the program's SVG icon into the PNG sizes of the hicolor
// theme, with the same SVG renderer the window uses for its artwork.
//   rendericon <icon.svg> <output folder> <name> <size>...
// writes <output folder>/<size>x<size>/apps/<name>.png for each size.
//   rendericon --raw <picture.svg> <output file> <width> <height>
// writes the picture stretched to width by height as the window's ready-to-draw
// artwork: a header of four 32-bit words in the machine's byte order (the
// magic "PLPX", width, height, bytes per line) and premultiplied ARGB32 rows.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

int RenderRaw(const QStringList& args, QTextStream& err)
{
    bool okWidth = false;
    bool okHeight = false;
    const int width = args.value(4).toInt(&okWidth);
    const int height = args.value(5).toInt(&okHeight);
    if (args.size() != 6 || !okWidth || !okHeight || width < 1 || height < 1 || width > 4096 ||
        height > 4096) {
        err << "usage: rendericon --raw <picture.svg> <output file> <width> <height>\n";
        return 2;
    }
    QSvgRenderer renderer(args.at(2));
    if (!renderer.isValid()) {
        err << "rendericon: cannot read " << args.at(2) << '\n';
        return 1;
    }
    // Drawn as the window draws the SVG where no rendering is ready.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    const quint32 header[4] = {0x58504c50u, quint32(width), quint32(height), quint32(image.bytesPerLine())};
    QFile out(args.at(3));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(header), sizeof header) != qint64(sizeof header) ||
        out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) !=
            image.sizeInBytes() ||
        !out.flush()) {
        err << "rendericon: cannot write " << args.at(3) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // A build machine has no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--raw"))
        return RenderRaw(args, err);
    if (args.size() < 5) {
        err << "usage: rendericon <icon.svg> <output folder> <name> <size>...\n";
        return 2;
    }

    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        err << "rendericon: cannot read " << args.at(1) << '\n';
        return 1;
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);

    for (const QString& arg : args.mid(4)) {
        bool ok = false;
        const int size = arg.toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            err << "rendericon: bad size " << arg << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
        const QString file = folder + QLatin1Char('/') + args.at(3) + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            err << "rendericon: cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
