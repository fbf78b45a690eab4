#pragma once

#include <QStringList>

class QWidget;

// Fills the Options dialog's interface-language selector `cmbLang` with the
// 69 "English name : own name" items (each carrying its code) and sets the
// dialog's title and captions from UiStrings. Controls are found by object
// name; the names of those the dialog lacks are returned (and, in debug
// builds, warned about), so a renamed control cannot go silently unlocalized.
// The dialog keeps these texts while it is open.
QStringList LocalizeOptionsDialog(QWidget* dialog);
