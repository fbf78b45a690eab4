#pragma once

#include "lang/langresource.h"
#include "lang/uistrings.h"

// The interface texts of a language block into UiStrings, as the main window
// does when it applies the language, for tests of what reads them without a
// main window (the window's own step also sets its captions and fonts).
inline void ApplyInterfaceTexts(QByteArrayView code)
{
    for (const LanguageItem& item : ReadLanguageBlock(code)) {
        if (const std::optional<InterfaceTextId> id = InterfaceTextIdFromName(item.id))
            UiStrings[*id] = item.text;
    }
}
