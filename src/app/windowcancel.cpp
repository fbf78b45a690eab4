#include "app/windowcancel.h"

#include "app/maincontrols.h"
#include "app/windowtexts.h"
#include "panes/paneedit.h"

#include <QEvent>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <utility>

namespace {

// Between the two buttons, and the narrowest the Cancel button gets.
constexpr int Gap = 8;
constexpr int MinWidth = 90;

} // namespace

TWindowCancel::TWindowCancel(QWidget& wnd, TMainControls& ui, std::function<void()> cancel)
    : QObject(&wnd), FUi(ui)
{
    FUi.btnCancel = new QPushButton(WindowTexts::Cancel, FUi.btnTrans->parentWidget());
    FUi.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    FUi.btnCancel->setToolTip(WindowTexts::CancelHint);
    FUi.btnCancel->hide();
    FEscape = new QShortcut(QKeySequence(Qt::Key_Escape), &wnd);
    FEscape->setEnabled(false);
    connect(FUi.btnCancel, &QPushButton::clicked, this, cancel);
    connect(FEscape, &QShortcut::activated, this, std::move(cancel));
    FUi.btnTrans->installEventFilter(this);
    // Tab from the result pane reaches it before Translate.
    QWidget::setTabOrder(FUi.E2, FUi.btnCancel);
}

void TWindowCancel::JobStarted()
{
    const bool hadFocus = FUi.btnTrans->hasFocus();
    Place();
    FUi.btnCancel->show();
    FEscape->setEnabled(true);
    if (hadFocus)
        FUi.btnCancel->setFocus();
}

void TWindowCancel::JobEnded()
{
    FEscape->setEnabled(false);
    const bool hadFocus = FUi.btnCancel->hasFocus();
    FUi.btnCancel->hide();
    if (hadFocus)
        FUi.btnTrans->setFocus();
}

bool TWindowCancel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        Place();
    return QObject::eventFilter(watched, event);
}

void TWindowCancel::Place()
{
    const QRect trans = FUi.btnTrans->geometry();
    const int width = std::max(MinWidth, FUi.btnCancel->sizeHint().width());
    FUi.btnCancel->setGeometry(trans.x() - Gap - width, trans.y(), width, trans.height());
}
