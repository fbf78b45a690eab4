#include "panes/paneedit.h"

#include "panes/panes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QToolTip>

THistoryKey HistoryKey(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Undo))
        return THistoryKey::Undo;
    // Ctrl+Y is not a redo key on every desktop; here it always is.
    if (event.matches(QKeySequence::Redo) ||
        event.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
        return THistoryKey::Redo;
    return THistoryKey::None;
}

namespace {

// The paragraphs `text` makes when pasted: CR LF, a lone CR or LF and U+2029
// each start one.
qsizetype PastedBlocks(const QString& text)
{
    qsizetype blocks = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            ++blocks;
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        }
    }
    return blocks;
}

} // namespace

TPaneEdit::TPaneEdit(int paneNumber, bool readOnly, QWidget* parent) : QPlainTextEdit(parent)
{
    setProperty("Tag", paneNumber);
    setTabChangesFocus(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    if (readOnly) {
        setReadOnly(true);
        // Read-only, yet the keyboard can still select and copy.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFocusPolicy(Qt::StrongFocus);
    }
}

int TPaneEdit::PaneNumber() const
{
    return property("Tag").toInt();
}

bool TPaneEdit::event(QEvent* event)
{
    // The pane's undo keys win over any shortcut of the window; a read-only
    // text control would not claim them.
    if (event->type() == QEvent::ShortcutOverride &&
        HistoryKey(*static_cast<QKeyEvent*>(event)) != THistoryKey::None) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TPaneEdit::keyPressEvent(QKeyEvent* event)
{
    switch (HistoryKey(*event)) {
    case THistoryKey::Undo:
        undo();
        return;
    case THistoryKey::Redo:
        redo();
        return;
    case THistoryKey::None:
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
}

void TPaneEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        // The keyboard's paste and a drop obey the same limit as the
        // program's commands.
        const QTextCursor cursor = textCursor();
        const qsizetype replaced = document()->findBlock(cursor.selectionEnd()).blockNumber() -
                                   document()->findBlock(cursor.selectionStart()).blockNumber();
        const qsizetype lines = document()->blockCount() - replaced + PastedBlocks(source->text()) - 1;
        if (lines > MaxPaneLines) {
            QApplication::beep();
            QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()),
                               TTooManyLines::Message(lines), this);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
