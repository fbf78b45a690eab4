#pragma once

#include "lang/langresource.h"
#include "lang/uistrings.h"

// The interface texts of a language into UiStrings, as the main window
// applies them, for tests of what reads them without a main window (the
// window's own step also sets its captions and fonts).
inline void ApplyInterfaceTexts(QByteArrayView code)
{
    ApplyInterfaceTexts(ReadLanguageBlock(code));
}
