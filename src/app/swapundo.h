#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTextDocument;
struct TMainControls;

// A swap of the panes' texts and the languages as one step of undo: while it
// is the last change of both panes, the undo key in either pane takes back
// both texts and both languages, and the redo key then does the swap again.
// Any other change to a pane's history or to a language by hand ends that;
// the panes' other changes keep their own undo.
class TSwapUndo final : public QObject
{
public:
    explicit TSwapUndo(TMainControls& ui);
    ~TSwapUndo() override;

    // Runs `swap`, which exchanges the texts and the languages, and keeps
    // what it did as the step.
    void Swap(const std::function<void()>& swap);

protected:
    // The panes' undo and redo keys, before the panes take them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSide
    {
        QPointer<QTextDocument> Document;
        // The swap made a step in this pane's history.
        bool Changed = false;
    };
    struct TPair
    {
        QString From;
        QString To;
    };

    TPair Pair() const;
    void Select(const TPair& pair);
    bool Applies() const;
    // Undo (false) or redo (true) of the step.
    void Apply(bool redo);
    void Forget();

    TMainControls& FUi;
    bool FHeld = false;
    // Undone: the redo key does the swap again.
    bool FUndone = false;
    // Selectors changed by this class, not by hand.
    bool FSelecting = false;
    // The panes change by the step's own undo or redo.
    bool FApplying = false;
    TSide FSource;
    TSide FResult;
    TPair FBefore;
    TPair FAfter;
    QList<QMetaObject::Connection> FWatch;
};
