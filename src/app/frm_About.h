#pragma once

#include "app/frm_Root.h"

class QGroupBox;
class QLabel;
class QPushButton;

// The About box: the product name, the version and the copyright line, in
// English whatever the interface language.
class TfrmAbout final : public TfrmRoot
{
    Q_OBJECT

public:
    static constexpr QSize DesignClientSize{359, 192};

    explicit TfrmAbout(QWidget* parent = nullptr);

    void FormCreate();

    QPushButton* btnOk = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* labProduct = nullptr;
    QLabel* labVer = nullptr;
    QLabel* labCopy = nullptr;

protected:
    // Escape presses OK, like Return.
    void keyPressEvent(QKeyEvent* event) override;
};
