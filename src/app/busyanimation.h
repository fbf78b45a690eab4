#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QMovie;

// The animation shown while a translation runs. Its GIF lives in the
// companion resource file, which is loaded only to read the picture and
// unloaded again at once; the picture is kept while the file stays the same.
class TBusyAnimation final
{
public:
    explicit TBusyAnimation(QLabel* image) : FImage(image) {}

    // Reads the GIF named `name` (":/GIF/<NAME>") and plays it in the label.
    // Throws std::runtime_error when the resource file or the picture is
    // missing, also after an earlier start read it; the label then stays as
    // it was.
    void Start(const QString& name);
    // The same from the resource file `library` (none when empty).
    void StartFrom(const QString& library, const QString& name);
    // Clears the label; harmless when nothing runs.
    void Stop();

private:
    QLabel* FImage;
    QPointer<QMovie> FMovie;
};
