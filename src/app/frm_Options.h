#pragma once

#include "app/frm_Root.h"
#include "settings/settings.h"

#include <QList>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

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

// One setting as the Options dialog shows it: LoadOptions puts the stored
// value into its controls, SaveOptions takes it back out.
struct TOptionBinding
{
    TSettingKey Key;
    // The controls that show it, in keyboard order.
    QList<QWidget*> Controls;
    // Written at every close, as the settings of the designed pages are; any
    // other only when the user changed it, so that a file keeps the keys it
    // had.
    bool AlwaysSaved = false;
    std::function<void(const TParams&)> Show;
    // Leaves the value as it is when the controls show none (a list with
    // nothing selected).
    std::function<void(TParams&)> Take;
};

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

    // Every setting the dialog shows, in the order the keys are written.
    const std::vector<TOptionBinding>& Bindings() const { return FBindings; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsConnection = nullptr;
    // The global key that translates the selection, on a page of its own so
    // that the designed pages keep their controls where they are.
    QWidget* tsShortcut = nullptr;
    QLabel* labShortcut = nullptr;
    QKeySequenceEdit* edtShortcut = nullptr;
    QLabel* labShortcutHint = nullptr;
    // Why the last key pressed in the shortcut field was refused.
    QLabel* labShortcutRefused = nullptr;
    // Whether a word's translation brings its dictionary card.
    QWidget* tsDictionary = nullptr;
    QCheckBox* chkDictionary = nullptr;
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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    // Binds each setting to its controls; the keyboard order follows.
    void BindSettings();

    enum class TSaved
    {
        WhenChanged,
        Always,
    };
    void Bind(QCheckBox* box, bool TParams::*field, TSaved saved = TSaved::WhenChanged);
    // The first button is checked for true, the second for false.
    void Bind(QRadioButton* whenTrue, QRadioButton* whenFalse, bool TParams::*field,
              TSaved saved = TSaved::WhenChanged);
    // The slider holds the value to its range.
    void Bind(QSlider* slider, std::int32_t TParams::*field, TSaved saved = TSaved::WhenChanged);
    void Bind(QLineEdit* edit, QString TParams::*field, TSaved saved = TSaved::WhenChanged);
    // The item whose data is the value, letter case included.
    void Bind(QComboBox* list, QString TParams::*field, TSaved saved = TSaved::WhenChanged);
    // A key sequence in Qt's portable text.
    void Bind(QKeySequenceEdit* edit, QString TParams::*field, TSaved saved = TSaved::WhenChanged);
    void AddBinding(const TSettingField& field, QList<QWidget*> controls, TSaved saved,
                    std::function<void(const TParams&)> show, std::function<void(TParams&)> take);
    // Moves to page 1 and into `field`; the close is refused.
    void RefuseClose(QLineEdit* field);
    // Shows the failed save; true when the user closes without saving.
    bool ReportSaveFailure(const QString& message);

    std::vector<TOptionBinding> FBindings;
    // The settings as LoadOptions showed them: what SaveOptions starts from
    // and compares with.
    TParams FShown;
    bool FCentred = false;
};
