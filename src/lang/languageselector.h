#pragma once

#include <QComboBox>

// A language selector that shows a name too long for it with an ellipsis
// instead of cutting it off, and opens a list wide enough for every name.
class TLanguageSelector final : public QComboBox
{
    Q_OBJECT

public:
    explicit TLanguageSelector(QWidget* parent = nullptr);

    // The text the closed selector shows for the current item.
    QString DisplayedText() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
