#pragma once

#include <QSize>
#include <Qt>

class QWidget;
struct TMainControls;

// The forms keep the places and sizes they were designed with, which were
// measured for a smaller font than the fonts that draw the 69 interface
// languages here. A control whose text does not fit grows to it: keeping the
// edge its text is aligned to, moving what follows it to the right and below,
// and growing its parents and the form with it. Controls whose text fits
// keep their designed rectangles.

// The smallest size at which the text of a label, push button, check box or
// radio button shows whole in the control's font, glyph outlines included,
// where its style draws the text; an invalid size for other controls.
QSize TextFitSize(const QWidget* control);

// The edges of its parent that `control` keeps its distance to when the
// parent grows, as a form designer's anchors do; left and top unless set.
void SetFitAnchors(QWidget* control, Qt::Edges anchors);

// Fits every text of `form`, a window whose controls sit at fixed places
// without a layout. May be called again after texts change: each call starts
// from the rectangles the first call found.
void FitFormTexts(QWidget* form);

// Records the current rectangle of a main-window control as its designed one.
void KeepDesignGeometry(QWidget* control);

// The main window's texts that follow the interface language: the language
// labels grow to the right, the Help label and the Translate button to the
// left, each from its designed height, centred on it. Run after the texts
// are set and before the language row is arranged, which moves what follows
// the labels.
void FitMainWindowTexts(const TMainControls& ui);
