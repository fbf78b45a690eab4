#include "app/windowsize.h"

bool FitOuterSize(QSize minimum, QSize current, int& width, int& height)
{
    const bool narrow = width < minimum.width();
    const bool low = height < minimum.height();
    if (!narrow && !low)
        return true;
    width = narrow ? minimum.width() : current.width();
    height = low ? minimum.height() : current.height();
    return false;
}

int HalfHeight(int clientHeight, int topHeight, int bottomHeight, int barHeight)
{
    return (clientHeight - topHeight - bottomHeight - barHeight) / 2;
}
