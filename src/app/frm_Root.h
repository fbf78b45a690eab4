#pragma once

#include <QDialog>

// The common base of the program's windows: Tahoma at 12 pixels, hints shown,
// placed at the centre of the screen when first shown. A form without a
// layout fits its controls to their texts at that moment (FitFormTexts).
class TfrmRoot : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRoot(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    // The form has been given its place (the one it had last time): the
    // first show keeps it instead of centring the form.
    void KeepPlace() { FKeepPlace = true; }

private:
    bool FPlaced = false;
    bool FKeepPlace = false;
};
