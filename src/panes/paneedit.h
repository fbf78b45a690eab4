#pragma once

#include <QPlainTextEdit>

// The text control of a pane: plain text only (a paste brings no fonts or
// colours with it), Tab moves the focus, and the context menu is the window's.
// WORKAROUND: Qt 6.4. A plain-text edit, whose layout works line by line: a
// QTextEdit's layout never ends once its text is taller than 2^23 pixels
// (some 300,000 lines at 14 points). Ctrl+Z undoes and Ctrl+Y or
// Ctrl+Shift+Z redoes the pane's last change, also in the read-only result
// pane, where every change is the program's.
class QKeyEvent;

// The keys of a pane's history: the desktop's undo and redo keys, and Ctrl+Y.
enum class THistoryKey
{
    None,
    Undo,
    Redo
};
THistoryKey HistoryKey(const QKeyEvent& event);

class TPaneEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    TPaneEdit(int paneNumber, bool readOnly, QWidget* parent);

    int PaneNumber() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
