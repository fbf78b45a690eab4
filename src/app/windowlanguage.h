#pragma once

#include "lang/langresource.h"
#include "settings/settings.h"

#include <QList>
#include <QString>

class QComboBox;
class QWidget;
struct TMainControls;

// The interface language on the main window: its texts and fonts, the
// language row, and the two language selectors with the remembered pair.
class TWindowLanguage final
{
public:
    // `wnd` takes the interface language's fonts.
    TWindowLanguage(QWidget& wnd, TMainControls& ui) : FWnd(wnd), FUi(ui) {}

    // Texts, selectors and the language row in Settings.DisplayLanguageCode;
    // keys that take their default here are stored together, in one write.
    // Returns the code of the language shown.
    QString Apply();
    void ArrangeLanguageRow();

    // Before a translation: an empty source selector detects the language, an
    // empty target takes the system language. False when there is no target.
    bool CompletePair();
    // Stores the selected pair; a failed write is reported in the status bar
    // and does not stop the translation.
    void RememberPair();
    // Exchanges the two selected languages.
    void Swap();
    // The language's name as the source selector shows it, in the interface
    // language; the code itself when the selector has no such language.
    QString LanguageName(const QString& code) const;

    static void SelectByCode(QComboBox* selector, const QString& code);
    // Empty when the selector has no selected item.
    static QString SelectedCode(const QComboBox* selector);

private:
    // Fonts that show the interface language's glyph forms (Chinese).
    void ApplyFonts(const QString& languageCode);
    void ApplyText(InterfaceTextId id, const QString& text);
    void ClearSelectors();
    // Each item shows a name and carries its code.
    void AddEntry(const QString& code, const QString& name);
    void RestoreSelection();

    QWidget& FWnd;
    TMainControls& FUi;
    // Keys that took their default during Apply.
    QList<TSettingKey> FDefaultsToStore;
};
