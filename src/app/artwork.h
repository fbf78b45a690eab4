#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, drawn as SVG and compiled into the program under
// ":/art/<name>.svg". The sizes the window uses are rendered at build time for
// scale 1 and 2; other sizes and scales are drawn from the SVG when asked for.
QIcon ArtIcon(const QString& name);

// `name` at `size` logical pixels for a screen of `devicePixelRatio`.
QPixmap ArtPixmap(const QString& name, QSize size, qreal devicePixelRatio);
