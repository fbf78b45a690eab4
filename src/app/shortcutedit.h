#pragma once

#include <QKeySequenceEdit>

// The field that takes the global shortcut: one key combination, pressed.
// The keys that work a dialog keep doing so here (Tab and Shift+Tab move on,
// Return presses the default button, Escape closes), Backspace and Delete
// empty the field, and a combination that cannot be a global shortcut is
// refused with a word on why, leaving the field as it was.
class TShortcutEdit final : public QKeySequenceEdit
{
    Q_OBJECT

public:
    explicit TShortcutEdit(QWidget* parent = nullptr);

    // Why `keys` cannot be a global shortcut; empty when it can.
    static QString Refusal(QKeyCombination keys);

signals:
    // After each key press: why the keys were refused, or empty.
    void Refused(const QString& why);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
