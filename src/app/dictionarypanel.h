#pragma once

#include "translate/dictionary.h"

#include <QString>
#include <QTextBrowser>

// The dictionary card under the result pane: read-only, selectable, its
// one link (the spelling suggestion) reachable with Tab and Enter. Hidden
// while there is no card, so that the result pane keeps its whole height.
class TDictionaryPanel final : public QTextBrowser
{
    Q_OBJECT

public:
    // Made inside a holder that is a child of `area`, the result area, which
    // lays the holder out under the result pane.
    explicit TDictionaryPanel(QWidget* area);

    QWidget* Holder() const { return FHolder; }

    // Shows the card; it takes part of the result area's height.
    void ShowCard(const TDictionaryCard& card);
    // Hides the card, if one is shown.
    void Clear();

    // The card as rich text: every text of the service escaped, emphasis
    // added only where the card marks it.
    static QString CardHtml(const TDictionaryCard& card);

signals:
    // The spelling suggestion was activated.
    void DidYouMean(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitHeight();
    void Realign();

    QWidget* FArea;
    QWidget* FHolder;
    QString FSuggestion;
};
