#pragma once

#include <QSize>

// The main window's size rule, in outer sizes (frame included): a proposal
// below the minimum in either dimension is refused as a whole, and the window
// keeps its current size except for the dimensions that were too small.
// Returns whether the proposal stands; otherwise `width` and `height` hold
// the size to take instead.
bool FitOuterSize(QSize minimum, QSize current, int& width, int& height);

// The client height left to the two halves of the window, split equally
// between the source and the result half.
int HalfHeight(int clientHeight, int topHeight, int bottomHeight, int barHeight);
