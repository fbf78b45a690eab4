#include "app/busyanimation.h"

#include "app/product.h"
#include "platform/companions.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QResource>
#include <stdexcept>

namespace {

QByteArray ReadAnimation(const QString& name)
{
    const QString library = CompanionFilePath(BusyAnimationFile);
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
    return gif;
}

} // namespace

void TBusyAnimation::Start(const QString& name)
{
    const QByteArray gif = ReadAnimation(name);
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
