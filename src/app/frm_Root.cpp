#include "app/frm_Root.h"

#include "app/fittext.h"
#include "lang/languagefonts.h"

#include <QScreen>
#include <QShowEvent>

TfrmRoot::TfrmRoot(QWidget* parent) : QDialog(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    setFont(WithLanguageFonts(font, InterfaceFontLanguage()));
}

void TfrmRoot::showEvent(QShowEvent* event)
{
    if (!FPlaced && !event->spontaneous()) {
        FPlaced = true;
        // A dialog placed by fixed rectangles grows to its texts, which are
        // in place by now. The main window fits its own when the interface
        // language changes them.
        if (!layout())
            FitFormTexts(this);
        const QScreen* s = screen();
        if (s && !FKeepPlace) {
            QRect r = rect();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QDialog::showEvent(event);
}
