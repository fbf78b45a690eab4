#include "app/busyanimation.h"

#include "app/product.h"
#include "platform/companions.h"
#include "platform/filestamp.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QResource>
#include <optional>
#include <stdexcept>

namespace {

// The last picture read, with the version of the file it came from: every
// translation starts the animation, and loading the resource file each time
// costs more than the rest of starting a job on the window's side.
struct TReadAnimation
{
    QString Library;
    TFileStamp Stamp;
    QString Name;
    QByteArray Gif;
};

QByteArray ReadAnimation(const QString& library, const QString& name)
{
    static TReadAnimation last;
    // A file that went away fails as before; one that changed is read again.
    const std::optional<TFileStamp> stamp = library.isEmpty() ? std::nullopt : FileStamp(library);
    if (stamp && !last.Gif.isEmpty() && library == last.Library && *stamp == last.Stamp && name == last.Name)
        return last.Gif;
    if (library.isEmpty() || !QResource::registerResource(library))
        throw std::runtime_error("Unable to load " + BusyAnimationFile.toStdString());
    QByteArray gif;
    {
        QFile picture(QStringLiteral(":/GIF/") + name.toUpper());
        if (picture.open(QIODevice::ReadOnly))
            gif = picture.readAll();
    }
    QResource::unregisterResource(library);
    if (gif.isEmpty())
        throw std::runtime_error("The busy animation " + name.toUpper().toStdString() + " is missing");
    if (stamp)
        last = {library, *stamp, name, gif};
    return gif;
}

} // namespace

void TBusyAnimation::Start(const QString& name)
{
    StartFrom(CompanionFilePath(BusyAnimationFile), name);
}

void TBusyAnimation::StartFrom(const QString& library, const QString& name)
{
    const QByteArray gif = ReadAnimation(library, name);
    Stop();
    auto* device = new QBuffer(FImage);
    device->setData(gif);
    FMovie = new QMovie(device, QByteArray("gif"), FImage);
    device->setParent(FMovie);
    FImage->setMovie(FMovie);
    FMovie->start();
}

void TBusyAnimation::Stop()
{
    FImage->clear();
    delete FMovie.data();
}
