#include "app/windowcancel.h"

#include "app/maincontrols.h"
#include "app/windowkeys.h"
#include "lang/programtexts.h"
#include "panes/paneedit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {

// Between the two buttons, and the narrowest the Cancel button gets.
constexpr int Gap = 8;
constexpr int MinWidth = 90;

} // namespace

TWindowCancel::TWindowCancel(QWidget& wnd, TMainControls& ui, std::function<void()> cancel)
    : FWnd(wnd), FUi(ui), FCancel(std::move(cancel))
{
    FUi.btnCancel = new QPushButton(FUi.btnTrans->parentWidget());
    FUi.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The window is a dialog: an auto-default button here would take the
    // default from Translate, and Enter would then press a hidden button.
    FUi.btnCancel->setAutoDefault(false);
    ApplyTexts();
    FUi.btnCancel->hide();
    connect(FUi.btnCancel, &QPushButton::clicked, this, FCancel);
    FUi.btnTrans->installEventFilter(this);
    // Escape that no control took for itself reaches the window.
    wnd.installEventFilter(this);
    // Tab from the result pane reaches it before Translate.
    QWidget::setTabOrder(FUi.E2, FUi.btnCancel);
}

void TWindowCancel::ApplyTexts()
{
    FUi.btnCancel->setText(ProgramText(ProgramTextId::CancelButton));
    FUi.btnCancel->setToolTip(
        TWindowKeys::HintWithKey(ProgramText(ProgramTextId::HintCancel),
                                 QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)));
    if (FRunning)
        Place();
}

void TWindowCancel::JobStarted()
{
    const bool hadFocus = FUi.btnTrans->hasFocus();
    FRunning = true;
    Place();
    FUi.btnCancel->show();
    if (hadFocus)
        FUi.btnCancel->setFocus();
}

void TWindowCancel::JobEnded()
{
    FRunning = false;
    const bool hadFocus = FUi.btnCancel->hasFocus();
    FUi.btnCancel->hide();
    if (hadFocus)
        FUi.btnTrans->setFocus();
}

bool TWindowCancel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FWnd) {
        if (event->type() == QEvent::KeyPress && FRunning) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                FCancel();
                return true;
            }
        }
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        Place();
    }
    return QObject::eventFilter(watched, event);
}

void TWindowCancel::Place()
{
    const QRect trans = FUi.btnTrans->geometry();
    const int width = std::max(MinWidth, FUi.btnCancel->sizeHint().width());
    FUi.btnCancel->setGeometry(trans.x() - Gap - width, trans.y(), width, trans.height());
}
