#include "lang/localizeoptions.h"

#include "lang/uistrings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

bool SetCaption(QWidget* dialog, const char* name, InterfaceTextId id)
{
    QWidget* control = dialog->findChild<QWidget*>(QLatin1String(name));
    if (!control)
        return false;
    const QString& text = UiStrings[id];
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else {
        // A tab page: its caption is the tab's.
        for (QWidget* w = control->parentWidget(); w && w != dialog->parentWidget(); w = w->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                tabs->setTabText(tabs->indexOf(control), text);
                return true;
            }
        }
        return false;
    }
    return true;
}

} // namespace

std::span<const TOptionsCaption> OptionsDialogCaptions()
{
    using enum InterfaceTextId;
    static const TOptionsCaption captions[] = {
        {"tsGeneral", Preferences},  {"tsConnection", Connection},
        {"chkAutoRun", AutoRun},     {"chkMinimize", Minimize},
        {"rgFont", FontSize},        {"chkAutoPaste", AutoPaste},
        {"chkAutoCopy", AutoCopy},   {"rgLang", InterfaceLanguage},
        {"labLang", SelectLanguage}, {"rgProxySettings", ProxySettings},
        {"rbNoProxy", NoProxy},      {"rbManuallyProxy", ManuallyProxy},
        {"labAddress", Address},     {"labPort", Port},
        {"labUserName", Username},   {"labPassword", Password},
        {"btnDefault", Default},
    };
    return captions;
}

QStringList LocalizeOptionsDialog(QWidget* dialog)
{
    QStringList missing;
    if (auto* cmbLang = dialog->findChild<QComboBox*>(QStringLiteral("cmbLang"))) {
        cmbLang->clear();
        for (const InterfaceLanguage& language : ReadInterfaceLanguageList())
            cmbLang->addItem(language.text, QString::fromLatin1(language.code));
    } else {
        missing << QStringLiteral("cmbLang");
    }
    dialog->setWindowTitle(UiStrings[InterfaceTextId::Options]);
    for (const TOptionsCaption& caption : OptionsDialogCaptions()) {
        if (!SetCaption(dialog, caption.Control, caption.Text))
            missing << QLatin1String(caption.Control);
    }
#ifndef NDEBUG
    if (!missing.isEmpty())
        qWarning("Options dialog controls not localized: %s", qPrintable(missing.join(QLatin1String(", "))));
#endif
    return missing;
}
