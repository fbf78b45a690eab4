#pragma once

#include <QPointer>
#include <QTextCursor>
#include <memory>

class QObject;
class QPlainTextEdit;
class QString;
class QTextDocument;

// The result pane while a job runs: the waiting text stands in a document of
// its own, and the pane's document, with its undo history, its cursor and
// its scroll position, is set aside untouched. A job that is cancelled gives
// the pane back exactly as it was; one that ends places its outcome in the
// pane's own document, as if the waiting text had never been there.
class TResultHold final
{
public:
    explicit TResultHold(QPlainTextEdit& pane);
    // Gives the pane its document back.
    ~TResultHold();
    TResultHold(const TResultHold&) = delete;
    TResultHold& operator=(const TResultHold&) = delete;

    // Shows `message` in the pane in place of its document, which is set
    // aside the first time.
    void Show(const QString& message);
    // The pane's own document back in the pane; nothing when none is set
    // aside.
    void Release();
    bool Holding() const { return !FHeld.isNull(); }

private:
    QPlainTextEdit& FPane;
    QPointer<QTextDocument> FHeld;
    QPointer<QObject> FHeldParent;
    QTextCursor FHeldCursor;
    int FHeldScroll = 0;
    std::unique_ptr<QTextDocument> FStandIn;
};
