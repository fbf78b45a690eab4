#include "app/swapundo.h"

#include "app/maincontrols.h"
#include "app/windowlanguage.h"
#include "panes/paneedit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTextDocument>

TSwapUndo::TSwapUndo(TMainControls& ui) : FUi(ui)
{
    FUi.E1->installEventFilter(this);
    FUi.E2->installEventFilter(this);
    // A language chosen by hand is a change of its own, after the swap.
    for (QComboBox* selector : {FUi.cmbFromLang, FUi.cmbToLang}) {
        connect(selector, &QComboBox::currentIndexChanged, this, [this] {
            if (!FSelecting)
                Forget();
        });
    }
}

TSwapUndo::~TSwapUndo()
{
    Forget();
}

void TSwapUndo::Swap(const std::function<void()>& swap)
{
    Forget();
    QTextDocument* source = FUi.E1->document();
    QTextDocument* result = FUi.E2->document();
    // A pane that already shows the text it is given does not change.
    bool sourceChanged = false;
    bool resultChanged = false;
    const TPair before = Pair();
    {
        const QMetaObject::Connection sourceWatch = connect(source, &QTextDocument::contentsChanged, this,
                                                            [&sourceChanged] { sourceChanged = true; });
        const QMetaObject::Connection resultWatch = connect(result, &QTextDocument::contentsChanged, this,
                                                            [&resultChanged] { resultChanged = true; });
        // The languages' exchange is the swap's own change.
        FSelecting = true;
        const auto end = qScopeGuard([&] {
            FSelecting = false;
            disconnect(sourceWatch);
            disconnect(resultWatch);
        });
        swap();
    }
    FSource = {source, sourceChanged};
    FResult = {result, resultChanged};
    FBefore = before;
    FAfter = Pair();
    FHeld = true;
    FUndone = false;
    // Any change after the swap but the step's own undo and redo; typing
    // right after the placed text may even join the swap's step in the pane.
    for (QTextDocument* document : {source, result}) {
        FWatch.append(connect(document, &QTextDocument::contentsChanged, this, [this] {
            if (!FApplying)
                Forget();
        }));
    }
}

TSwapUndo::TPair TSwapUndo::Pair() const
{
    return {TWindowLanguage::SelectedCode(FUi.cmbFromLang), TWindowLanguage::SelectedCode(FUi.cmbToLang)};
}

void TSwapUndo::Select(const TPair& pair)
{
    FSelecting = true;
    const auto selected = qScopeGuard([this] { FSelecting = false; });
    TWindowLanguage::SelectByCode(FUi.cmbFromLang, pair.From);
    TWindowLanguage::SelectByCode(FUi.cmbToLang, pair.To);
}

bool TSwapUndo::Applies() const
{
    // A pane that shows another document (the waiting text) is busy.
    return FHeld && FSource.Document == FUi.E1->document() && FResult.Document == FUi.E2->document();
}

bool TSwapUndo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !FHeld)
        return QObject::eventFilter(watched, event);
    const THistoryKey key = HistoryKey(*static_cast<QKeyEvent*>(event));
    if (key == THistoryKey::None)
        return QObject::eventFilter(watched, event);
    const bool redo = key == THistoryKey::Redo;
    // Only the step's own direction: anything else is the pane's history.
    if (!Applies() || redo != FUndone) {
        Forget();
        return QObject::eventFilter(watched, event);
    }
    Apply(redo);
    return true;
}

void TSwapUndo::Apply(bool redo)
{
    FApplying = true;
    const auto applied = qScopeGuard([this] { FApplying = false; });
    for (const auto& [pane, side] : {std::pair{FUi.E1, &FSource}, std::pair{FUi.E2, &FResult}}) {
        if (!side->Changed)
            continue;
        if (redo)
            pane->redo();
        else
            pane->undo();
    }
    Select(redo ? FAfter : FBefore);
    FUndone = !redo;
}

void TSwapUndo::Forget()
{
    for (const QMetaObject::Connection& watch : std::as_const(FWatch))
        disconnect(watch);
    FWatch.clear();
    FHeld = false;
}
