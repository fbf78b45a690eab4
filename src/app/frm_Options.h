#pragma once

#include "app/frm_Root.h"

#include <QSize>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

// The Options dialog: interface language, pane font size, start at log-in,
// start minimized, automatic paste and copy, and the proxy. It shows Settings
// and writes every value to the settings file when it closes, whichever way
// it is closed (OK, the title bar, Escape): there is no Cancel. Start at
// log-in is the exception and takes effect as soon as its box changes.
// Captions and the language list come from LocalizeOptionsDialog.
class TfrmOptions final : public TfrmRoot
{
    Q_OBJECT

public:
    static constexpr QSize DesignClientSize{458, 321};

    explicit TfrmOptions(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void LoadOptions();
    // Whether the dialog may close: refuses a manual proxy without address or
    // port, or with a port that is no number from 1 to 65535 (saying so in
    // labPortError), and otherwise saves. A failed save is reported; the
    // dialog then stays open unless the user chooses to close it without
    // saving.
    bool FormClose();
    // Writes every control's value to Settings.IniPath in one replacement of
    // the file; Settings itself is left alone. Throws std::runtime_error
    // "Unable to write to <path>", and then the file is as it was.
    void SaveOptions();

    void btnDefaultClick();
    void rbNoProxyClick();
    void tbFontChange();
    void chkAutoRunClick();

    // Closing by OK, the title bar or Escape all end here.
    void done(int result) override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsConnection = nullptr;
    // The global key that translates the selection, on a page of its own so
    // that the designed pages keep their controls where they are.
    QWidget* tsShortcut = nullptr;
    QLabel* labShortcut = nullptr;
    QKeySequenceEdit* edtShortcut = nullptr;
    QLabel* labShortcutHint = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnOk = nullptr;

    QGroupBox* rgLang = nullptr;
    QLabel* labLang = nullptr;
    QComboBox* cmbLang = nullptr;
    QGroupBox* rgFont = nullptr;
    QLabel* pnlTest = nullptr;
    QSlider* tbFont = nullptr;
    QCheckBox* chkAutoRun = nullptr;
    QCheckBox* chkMinimize = nullptr;
    QCheckBox* chkAutoPaste = nullptr;
    QCheckBox* chkAutoCopy = nullptr;

    QGroupBox* rgProxySettings = nullptr;
    QRadioButton* rbNoProxy = nullptr;
    QRadioButton* rbManuallyProxy = nullptr;
    QLabel* labAddress = nullptr;
    QLineEdit* edtAddress = nullptr;
    QLabel* labPort = nullptr;
    QLineEdit* edtPort = nullptr;
    QLabel* labUserName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLabel* labPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    // Shown below the fields while a refused port is in edtPort.
    QLabel* labPortError = nullptr;

    static inline const QString PortErrorText =
        QStringLiteral("The port must be a whole number from 1 to 65535.");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    // Moves to page 1 and into `field`; the close is refused.
    void RefuseClose(QLineEdit* field);
    // Shows the failed save; true when the user closes without saving.
    bool ReportSaveFailure(const QString& message);

    // The interface language the dialog was opened with, stored again when
    // the list selects nothing.
    QString FOpenedLanguageCode;
    bool FCentred = false;
};
