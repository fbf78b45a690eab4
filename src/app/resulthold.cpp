#include "app/resulthold.h"

#include "panes/panes.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

TResultHold::TResultHold(QPlainTextEdit& pane) : FPane(pane) {}

TResultHold::~TResultHold()
{
    Release();
}

void TResultHold::Show(const QString& message)
{
    if (!FHeld) {
        QTextDocument* own = FPane.document();
        FHeld = own;
        FHeldParent = own->parent();
        FHeldCursor = FPane.textCursor();
        FHeldScroll = FPane.verticalScrollBar()->value();
        // The pane deletes a document it owns when it is given another.
        own->setParent(nullptr);
        FStandIn = std::make_unique<QTextDocument>();
        FStandIn->setDocumentLayout(new QPlainTextDocumentLayout(FStandIn.get()));
        FStandIn->setDefaultFont(own->defaultFont());
        FStandIn->setDefaultTextOption(own->defaultTextOption());
        // The waiting text is no step the user could undo.
        FStandIn->setUndoRedoEnabled(false);
        FPane.setDocument(FStandIn.get());
    }
    ShowResultMessage(FPane, message);
}

void TResultHold::Release()
{
    if (!FHeld)
        return;
    QTextDocument* own = FHeld.data();
    FHeld.clear();
    // The pane's font may have changed meanwhile (Options closed during the
    // job); the document follows it, as it would have.
    own->setDefaultFont(FPane.font());
    FPane.setDocument(own);
    own->setParent(FHeldParent.data());
    FPane.setTextCursor(FHeldCursor);
    FPane.verticalScrollBar()->setValue(FHeldScroll);
    FHeldCursor = QTextCursor();
    FStandIn.reset();
}
