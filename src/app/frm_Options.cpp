#include "app/frm_Options.h"

#include "app/fittext.h"
#include "app/messagebox.h"
#include "app/shortcutedit.h"
#include "app/shortcutrefusal.h"
#include "lang/programtexts.h"
#include "lang/uistrings.h"
#include "platform/autostart.h"
#include "platform/dbusservice.h"
#include "platform/programfolder.h"
#include "settings/settings.h"
#include "translate/proxy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <span>
#include <utility>

namespace {

template <typename T> T* Placed(T* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel* RightLabel(QWidget* parent, const char* name, const QRect& geometry, QWidget* buddy)
{
    auto* label = Placed(new QLabel(parent), name, geometry);
    // Absolute: a text in a right-to-left script stays against its field.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TfrmOptions::TfrmOptions(QWidget* parent) : TfrmRoot(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    // A dialog border: a title bar with a close button only, fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DesignClientSize);
    setModal(true);
    BuildControls();
    BindSettings();
    FormCreate();
}

void TfrmOptions::BuildControls()
{
    PageControl1 = Placed(new QTabWidget(this), "PageControl1", QRect(8, 7, 441, 270));
    tsGeneral = new QWidget(PageControl1);
    tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
    tsConnection = new QWidget(PageControl1);
    tsConnection->setObjectName(QStringLiteral("tsConnection"));
    PageControl1->addTab(tsGeneral, QString());
    PageControl1->addTab(tsConnection, QString());
    tsShortcut = new QWidget(PageControl1);
    tsShortcut->setObjectName(QStringLiteral("tsShortcut"));
    PageControl1->addTab(tsShortcut, ProgramText(ProgramTextId::ShortcutTab));
    tsDictionary = new QWidget(PageControl1);
    tsDictionary->setObjectName(QStringLiteral("tsDictionary"));
    PageControl1->addTab(tsDictionary, ProgramText(ProgramTextId::DictionaryTab));
    btnDefault = Placed(new QPushButton(this), "btnDefault", QRect(12, 286, 75, 25));
    btnOk = Placed(new QPushButton(QStringLiteral("&OK"), this), "btnOk", QRect(371, 286, 75, 25));
    btnOk->setDefault(true);

    rgLang = Placed(new QGroupBox(tsGeneral), "rgLang", QRect(10, 10, 413, 59));
    cmbLang = Placed(new QComboBox(rgLang), "cmbLang", QRect(132, 23, 265, 22));
    labLang = RightLabel(rgLang, "labLang", QRect(23, 27, 99, 14), cmbLang);

    rgFont = Placed(new QGroupBox(tsGeneral), "rgFont", QRect(10, 78, 413, 59));
    pnlTest = Placed(new QLabel(QStringLiteral("A"), rgFont), "pnlTest", QRect(18, 15, 57, 40));
    pnlTest->setAlignment(Qt::AlignCenter);
    tbFont = Placed(new QSlider(Qt::Horizontal, rgFont), "tbFont", QRect(85, 18, 318, 31));
    tbFont->setRange(MinFontSize, MaxFontSize);
    tbFont->setTickPosition(QSlider::TicksAbove);
    tbFont->setTickInterval(1);
    tbFont->setPageStep(2);
    tbFont->setValue(DefaultFontSize);
    tbFont->setAccessibleName(ProgramText(ProgramTextId::FontSizeSlider));

    chkAutoRun = Placed(new QCheckBox(tsGeneral), "chkAutoRun", QRect(10, 148, 407, 17));
    chkMinimize = Placed(new QCheckBox(tsGeneral), "chkMinimize", QRect(10, 168, 407, 17));
    chkAutoPaste = Placed(new QCheckBox(tsGeneral), "chkAutoPaste", QRect(10, 196, 407, 17));
    chkAutoCopy = Placed(new QCheckBox(tsGeneral), "chkAutoCopy", QRect(10, 215, 407, 17));

    rgProxySettings = Placed(new QGroupBox(tsConnection), "rgProxySettings", QRect(10, 10, 414, 219));
    rbNoProxy = Placed(new QRadioButton(rgProxySettings), "rbNoProxy", QRect(29, 32, 218, 17));
    rbManuallyProxy = Placed(new QRadioButton(rgProxySettings), "rbManuallyProxy", QRect(29, 53, 218, 17));
    rbNoProxy->setChecked(true);
    edtAddress = Placed(new QLineEdit(rgProxySettings), "edtAddress", QRect(84, 80, 121, 22));
    edtPort = Placed(new QLineEdit(rgProxySettings), "edtPort", QRect(284, 80, 121, 22));
    edtUserName = Placed(new QLineEdit(rgProxySettings), "edtUserName", QRect(84, 116, 121, 22));
    edtPassword = Placed(new QLineEdit(rgProxySettings), "edtPassword", QRect(284, 116, 121, 22));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    labAddress = RightLabel(rgProxySettings, "labAddress", QRect(29, 83, 51, 14), edtAddress);
    labPort = RightLabel(rgProxySettings, "labPort", QRect(251, 83, 31, 14), edtPort);
    labUserName = RightLabel(rgProxySettings, "labUserName", QRect(14, 120, 66, 14), edtUserName);
    labPassword = RightLabel(rgProxySettings, "labPassword", QRect(223, 120, 59, 14), edtPassword);
    labPortError = Placed(new QLabel(ProgramText(ProgramTextId::PortError), rgProxySettings), "labPortError",
                          QRect(84, 150, 321, 14));
    labPortError->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    labPortError->hide();

    auto* shortcut = new TShortcutEdit(tsShortcut);
    edtShortcut = Placed(shortcut, "edtShortcut", QRect(10, 34, 200, 22));
    edtShortcut->setClearButtonEnabled(true);
    labShortcutRefused = Placed(new QLabel(tsShortcut), "labShortcutRefused", QRect(10, 60, 407, 54));
    labShortcutRefused->setWordWrap(true);
    labShortcutRefused->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(shortcut, &TShortcutEdit::Refused, labShortcutRefused, &QLabel::setText);
    // The stored key could not be had; the first key pressed here replaces
    // this with its own word.
    if (const TShortcutRefusal& refusal = LastShortcutRefusal();
        !refusal.Reason.isEmpty() && refusal.Setting == Settings.TranslateShortcut) {
        QString reason = refusal.Reason;
        while (reason.endsWith(u'.'))
            reason.chop(1);
        labShortcutRefused->setText(
            ProgramText(ProgramTextId::ShortcutTaken).arg(ProgramTextForEnglish(reason)));
    }
    labShortcut = Placed(new QLabel(ProgramText(ProgramTextId::ShortcutLabel), tsShortcut), "labShortcut",
                         QRect(10, 12, 407, 16));
    labShortcut->setBuddy(edtShortcut);
    labShortcutHint =
        Placed(new QLabel(ProgramText(ProgramTextId::ShortcutHint)
                              .arg(TDBusService::InterfaceName + QStringLiteral(".TranslateSelection")),
                          tsShortcut),
               "labShortcutHint", QRect(10, 118, 407, 108));
    labShortcutHint->setWordWrap(true);
    labShortcutHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chkDictionary = Placed(new QCheckBox(ProgramText(ProgramTextId::DictionaryCheck), tsDictionary),
                           "chkDictionary", QRect(10, 12, 407, 17));

    // How the controls follow the dialog when it grows to its texts: the
    // pages and their boxes widen with it, the buttons keep to their corners.
    constexpr Qt::Edges across = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge;
    for (QWidget* w : std::initializer_list<QWidget*>{rgLang, cmbLang, rgFont, tbFont})
        SetFitAnchors(w, across);
    SetFitAnchors(PageControl1, across | Qt::BottomEdge);
    SetFitAnchors(rgProxySettings, across | Qt::BottomEdge);
    SetFitAnchors(btnDefault, Qt::LeftEdge | Qt::BottomEdge);
    SetFitAnchors(btnOk, Qt::RightEdge | Qt::BottomEdge);

    connect(btnDefault, &QPushButton::clicked, this, &TfrmOptions::btnDefaultClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmOptions::accept);
    connect(rbNoProxy, &QRadioButton::toggled, this, &TfrmOptions::rbNoProxyClick);
    connect(rbManuallyProxy, &QRadioButton::toggled, this, &TfrmOptions::rbNoProxyClick);
    connect(tbFont, &QSlider::valueChanged, this, &TfrmOptions::tbFontChange);
    // The message is about the port that was refused, not the one typed since.
    connect(edtPort, &QLineEdit::textEdited, labPortError, &QWidget::hide);
    // Also when LoadOptions ticks the box, so that the entry is written again
    // with the program's current path.
    connect(chkAutoRun, &QCheckBox::toggled, this, &TfrmOptions::chkAutoRunClick);
}

void TfrmOptions::BindSettings()
{
    // The designed settings, in the order their keys are written at every
    // close.
    constexpr TSaved always = TSaved::Always;
    Bind(chkAutoRun, &TParams::AutoRun, always);
    Bind(chkMinimize, &TParams::Minimize, always);
    Bind(chkAutoPaste, &TParams::AutoPaste, always);
    Bind(chkAutoCopy, &TParams::AutoCopy, always);
    Bind(cmbLang, &TParams::DisplayLanguageCode, always);
    Bind(tbFont, &TParams::FontSize, always);
    Bind(rbNoProxy, rbManuallyProxy, &TParams::NoProxy, always);
    // Written whether or not the proxy is in use.
    Bind(edtAddress, &TParams::Address, always);
    Bind(edtPort, &TParams::Port, always);
    Bind(edtUserName, &TParams::UserName, always);
    Bind(edtPassword, &TParams::Password, always);
    // The pages beyond the designed ones.
    Bind(edtShortcut, &TParams::TranslateShortcut);
    Bind(chkDictionary, &TParams::Dictionary);

    // The keyboard order: the page tabs, each page's controls as they stand
    // on it (top to bottom, then left to right; the bindings keep the order
    // the keys are written in), then the buttons.
    QList<QWidget*> order{PageControl1};
    for (int index = 0; index < PageControl1->count(); ++index) {
        QWidget* page = PageControl1->widget(index);
        QList<QWidget*> controls;
        for (const TOptionBinding& binding : FBindings) {
            for (QWidget* control : binding.Controls) {
                if (page->isAncestorOf(control))
                    controls << control;
            }
        }
        std::stable_sort(controls.begin(), controls.end(), [page](const QWidget* a, const QWidget* b) {
            const QPoint at = a->mapTo(page, QPoint());
            const QPoint bt = b->mapTo(page, QPoint());
            return std::pair(at.y(), at.x()) < std::pair(bt.y(), bt.x());
        });
        order += controls;
    }
    order << btnDefault << btnOk;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfrmOptions::AddBinding(const TSettingField& field, QList<QWidget*> controls, TSaved saved,
                             std::function<void(const TParams&)> show, std::function<void(TParams&)> take)
{
    FBindings.push_back(TOptionBinding{SettingKeyOf(field), std::move(controls), saved == TSaved::Always,
                                       std::move(show), std::move(take)});
}

void TfrmOptions::Bind(QCheckBox* box, bool TParams::*field, TSaved saved)
{
    AddBinding(
        field, {box}, saved, [box, field](const TParams& p) { box->setChecked(p.*field); },
        [box, field](TParams& p) { p.*field = box->isChecked(); });
}

void TfrmOptions::Bind(QRadioButton* whenTrue, QRadioButton* whenFalse, bool TParams::*field, TSaved saved)
{
    // A checked radio button of a group cannot be cleared; checking the other
    // one clears it.
    AddBinding(
        field, {whenTrue, whenFalse}, saved,
        [=](const TParams& p) { (p.*field ? whenTrue : whenFalse)->setChecked(true); },
        [whenTrue, field](TParams& p) { p.*field = whenTrue->isChecked(); });
}

void TfrmOptions::Bind(QSlider* slider, std::int32_t TParams::*field, TSaved saved)
{
    AddBinding(
        field, {slider}, saved, [slider, field](const TParams& p) { slider->setValue(p.*field); },
        [slider, field](TParams& p) { p.*field = slider->value(); });
}

void TfrmOptions::Bind(QLineEdit* edit, QString TParams::*field, TSaved saved)
{
    AddBinding(
        field, {edit}, saved, [edit, field](const TParams& p) { edit->setText(p.*field); },
        [edit, field](TParams& p) { p.*field = edit->text(); });
}

void TfrmOptions::Bind(QComboBox* list, QString TParams::*field, TSaved saved)
{
    AddBinding(
        field, {list}, saved,
        [list, field](const TParams& p) {
            list->setCurrentIndex(
                list->findData(p.*field, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        },
        // A stored value that the list does not know is kept as it was.
        [list, field](TParams& p) {
            if (list->currentIndex() >= 0)
                p.*field = list->currentData().toString();
        });
}

void TfrmOptions::Bind(QKeySequenceEdit* edit, QString TParams::*field, TSaved saved)
{
    AddBinding(
        field, {edit}, saved,
        [edit, field](const TParams& p) {
            edit->setKeySequence(QKeySequence::fromString(p.*field, QKeySequence::PortableText));
        },
        [edit, field](TParams& p) { p.*field = edit->keySequence().toString(QKeySequence::PortableText); });
}

void TfrmOptions::FormCreate()
{
    PageControl1->setCurrentIndex(0);
    tbFontChange();
}

void TfrmOptions::showEvent(QShowEvent* event)
{
    TfrmRoot::showEvent(event);
    if (event->spontaneous())
        return;
    // Over the main window when it is on screen; TfrmRoot centred it on the
    // screen, which is where it stays when the window is hidden in the tray.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!FCentred && owner && owner->isVisible()) {
        FCentred = true;
        QRect r = frameGeometry();
        r.moveCenter(owner->frameGeometry().center());
        if (const QScreen* s = owner->screen()) {
            const QRect avail = s->availableGeometry();
            r.moveLeft(std::clamp(r.left(), avail.left(), std::max(avail.left(), avail.right() - r.width())));
            r.moveTop(std::clamp(r.top(), avail.top(), std::max(avail.top(), avail.bottom() - r.height())));
        }
        move(r.topLeft());
    }
    FormShow();
}

void TfrmOptions::FormShow()
{
    LoadOptions();
}

void TfrmOptions::LoadOptions()
{
    for (const TOptionBinding& binding : FBindings)
        binding.Show(Settings);
    // The stored proxy is not shown while it is not in use.
    if (Settings.NoProxy) {
        for (QLineEdit* field : {edtAddress, edtPort, edtUserName, edtPassword})
            field->clear();
    }
    tbFontChange();
    rbNoProxyClick();
    FShown = Settings;
    for (const TOptionBinding& binding : FBindings)
        binding.Take(FShown);
}

void TfrmOptions::rbNoProxyClick()
{
    // Read-only rather than disabled: the text stays selectable and the
    // fields stay in the keyboard order.
    const bool noProxy = rbNoProxy->isChecked();
    if (noProxy)
        labPortError->hide();
    const QColor background = palette().color(noProxy ? QPalette::Window : QPalette::Base);
    for (QLineEdit* field : {edtAddress, edtPort, edtUserName, edtPassword}) {
        field->setReadOnly(noProxy);
        QPalette p = field->palette();
        p.setColor(QPalette::Base, background);
        field->setPalette(p);
    }
}

void TfrmOptions::tbFontChange()
{
    rgFont->setTitle(UiStrings[InterfaceTextId::FontSize] + QStringLiteral(" (%1px)").arg(tbFont->value()));
    // The sample keeps a font of its own: the size the panes will use.
    QFont sample(QStringLiteral("Tahoma"));
    sample.setPointSize(tbFont->value());
    pnlTest->setFont(sample);
}

void TfrmOptions::chkAutoRunClick()
{
    // When the entry cannot be changed, Settings.AutoRun keeps its value while
    // the box keeps the user's choice; the next opening tries again.
    const bool on = chkAutoRun->isChecked();
    const QString program = ProgramPathText();
    const bool changed = on ? WriteAutostartEntry(program) : RemoveAutostartEntry();
    if (changed) {
        Settings.AutoRun = on;
        return;
    }
    // Not silent: the ticked box would otherwise promise a start at log-in
    // that will not happen. The entry is text: a path that is not valid UTF-8
    // has no spelling there.
    using enum ProgramTextId;
    const ProgramTextId text = !on                 ? AutostartNotRemoved
                               : program.isEmpty() ? AutostartPathNotUtf8
                                                   : AutostartNotWritten;
    ShowErrorReport(ProgramText(text).arg(AutostartEntryPath()));
}

void TfrmOptions::btnDefaultClick()
{
    chkAutoPaste->setChecked(false);
    chkAutoCopy->setChecked(false);
    cmbLang->setCurrentIndex(
        cmbLang->findData(QStringLiteral("en"), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    tbFont->setValue(DefaultFontSize);
    tbFontChange();
    // The typed proxy values stay; they are saved as they are.
    rbNoProxy->setChecked(true);
    rbNoProxyClick();
}

bool TfrmOptions::FormClose()
{
    if (rbManuallyProxy->isChecked() && edtAddress->text().isEmpty()) {
        RefuseClose(edtAddress);
        return false;
    }
    if (rbManuallyProxy->isChecked() && edtPort->text().isEmpty()) {
        RefuseClose(edtPort);
        return false;
    }
    // Refused here rather than when the proxy is applied after the dialog
    // has closed, which would send the user back into it.
    if (rbManuallyProxy->isChecked() && !IsProxyPort(edtPort->text())) {
        labPortError->show();
        RefuseClose(edtPort);
        edtPort->selectAll();
        return false;
    }
    try {
        SaveOptions();
    } catch (const std::exception& error) {
        return ReportSaveFailure(QString::fromUtf8(error.what()));
    }
    return true;
}

void TfrmOptions::RefuseClose(QLineEdit* field)
{
    PageControl1->setCurrentWidget(tsConnection);
    field->setFocus();
}

bool TfrmOptions::ReportSaveFailure(const QString& message)
{
    // Every way out of the dialog saves; with a settings file that cannot be
    // written the user would be shut in without this second button.
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    ErrorReportText(message), QMessageBox::Ok | QMessageBox::Discard, this);
    box.setObjectName(QStringLiteral("ParlinoMessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Discard)->setText(ProgramText(ProgramTextId::CloseWithoutSaving));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Discard;
}

void TfrmOptions::SaveOptions()
{
    TParams p = FShown;
    for (const TOptionBinding& binding : FBindings)
        binding.Take(p);
    QList<TSettingKey> keys{TSettingKey::Translator};
    for (const TOptionBinding& binding : FBindings) {
        if (binding.AlwaysSaved || !SameSetting(p, FShown, binding.Key))
            keys.append(binding.Key);
    }
    WriteSettings(Settings.IniPath, p, std::span<const TSettingKey>(keys));
}

void TfrmOptions::done(int result)
{
    if (FormClose())
        TfrmRoot::done(result);
}
