#pragma once

#include "lang/interfacetextids.h"

#include <QStringList>
#include <span>

class QWidget;

// A control of the Options dialog, by object name, and the interface text it
// shows: a tab page's tab, a group box's title, a label's or button's text.
struct TOptionsCaption
{
    const char* Control;
    InterfaceTextId Text;
};

// Every caption LocalizeOptionsDialog sets besides the title, which shows
// "Options".
std::span<const TOptionsCaption> OptionsDialogCaptions();

// Fills the Options dialog's interface-language selector `cmbLang` with the
// 69 "English name : own name" items (each carrying its code) and sets the
// dialog's title and captions from UiStrings. Controls are found by object
// name; the names of those the dialog lacks are returned (and, in debug
// builds, warned about), so a renamed control cannot go silently unlocalized.
// The dialog keeps these texts while it is open.
QStringList LocalizeOptionsDialog(QWidget* dialog);
