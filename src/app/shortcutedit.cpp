#include "app/shortcutedit.h"

#include "lang/programtexts.h"
#include "platform/globalkey.h"

#include <QKeyEvent>

namespace {

constexpr Qt::KeyboardModifiers Holding = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

TShortcutEdit::TShortcutEdit(QWidget* parent) : QKeySequenceEdit(parent) {}

QString TShortcutEdit::Refusal(QKeyCombination keys)
{
    const QString why = GlobalKeyRefusal(keys);
    if (why.isEmpty())
        return QString();
    return ProgramText(ProgramTextId::ShortcutRefused)
        .arg(QKeySequence(keys).toString(QKeySequence::NativeText), ProgramTextForEnglish(why));
}

void TShortcutEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Holding | Qt::ShiftModifier | Qt::KeypadModifier);
    if (key == 0 || key == Qt::Key_unknown || IsModifierKey(key)) {
        event->accept();
        return;
    }
    if (!(modifiers & Holding)) {
        switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The dialog's: closing, or its default button.
            event->ignore();
            return;
        case Qt::Key_Tab:
            focusNextPrevChild(!(modifiers & Qt::ShiftModifier));
            return;
        case Qt::Key_Backtab:
            focusNextPrevChild(false);
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            clear();
            emit Refused(QString());
            emit editingFinished();
            return;
        default:
            break;
        }
    }
    const QKeyCombination keys(modifiers & ~Qt::KeypadModifier, Qt::Key(key));
    const QString refusal = Refusal(keys);
    emit Refused(refusal);
    if (refusal.isEmpty()) {
        setKeySequence(QKeySequence(keys));
        emit editingFinished();
    }
    event->accept();
}

void TShortcutEdit::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}
