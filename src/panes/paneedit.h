#pragma once

#include <QPlainTextEdit>

// The text control of a pane: plain text only (a paste brings no fonts or
// colours with it), Tab moves the focus, and the context menu is the window's.
// Its layout works line by line, so a pane with hundreds of thousands of
// lines stays quick (a QTextEdit's layout never ends once its text is taller
// than 2^23 pixels). Ctrl+Z undoes and Ctrl+Y or Ctrl+Shift+Z redoes the
// pane's last change, also in the read-only result pane, where every change
// is the program's.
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
