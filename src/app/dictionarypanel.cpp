#include "app/dictionarypanel.h"

#include "app/alignlayout.h"
#include "lang/programtexts.h"

#include <QEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The link of the spelling suggestion; the text itself stays in the panel.
const QString SuggestionLink = QStringLiteral("#did-you-mean");

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString Heading(ProgramTextId id)
{
    return QStringLiteral("<h4 style=\"margin-top: 8px; margin-bottom: 2px\">%1</h4>")
        .arg(Escaped(ProgramText(id)));
}

QString PartOfSpeech(const QString& name)
{
    return name.isEmpty() ? QString() : QStringLiteral("<i>%1</i>").arg(Escaped(name));
}

// The example's text with its emphasised ranges in bold; ranges out of the
// text or overlapping an earlier one are left plain.
QString EmphasisedExample(const TDictionaryCard::TExample& example)
{
    auto ranges = example.Emphasis;
    std::sort(ranges.begin(), ranges.end());
    QString html;
    qsizetype at = 0;
    for (const auto& [start, length] : ranges) {
        if (start < at || length <= 0 || start > example.Text.size() || length > example.Text.size() - start)
            continue;
        html += Escaped(example.Text.mid(at, start - at));
        html += QStringLiteral("<b>%1</b>").arg(Escaped(example.Text.mid(start, length)));
        at = start + length;
    }
    html += Escaped(example.Text.mid(at));
    return html;
}

} // namespace

TDictionaryPanel::TDictionaryPanel(QWidget* area) : FArea(area), FHolder(new QWidget(area))
{
    FHolder->setObjectName(QStringLiteral("pnlDictionary"));
    // The result pane's side margins, and a little space below it.
    auto* layout = new QVBoxLayout(FHolder);
    layout->setContentsMargins(5, 4, 5, 0);
    layout->addWidget(this);
    setObjectName(QStringLiteral("memDictionary"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setFocusPolicy(Qt::StrongFocus);
    FHolder->hide();
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.toString() == SuggestionLink && !FSuggestion.isEmpty())
            emit DidYouMean(FSuggestion);
    });
    area->installEventFilter(this);
}

QString TDictionaryPanel::CardHtml(const TDictionaryCard& card)
{
    QString html;
    if (!card.DidYouMean.isEmpty()) {
        html += QStringLiteral("<p>%1 <a href=\"%2\"><b><i>%3</i></b></a></p>")
                    .arg(Escaped(ProgramText(ProgramTextId::DictionaryDidYouMean)), SuggestionLink,
                         Escaped(card.DidYouMean));
    }
    if (!card.SourceTransliteration.isEmpty() || !card.Transliteration.isEmpty()) {
        QStringList both;
        for (const QString& written : {card.SourceTransliteration, card.Transliteration}) {
            if (!written.isEmpty())
                both << QStringLiteral("<i>%1</i>").arg(Escaped(written));
        }
        html += QStringLiteral("<p>%1</p>").arg(both.join(QStringLiteral(" \u2192 ")));
    }
    for (const TDictionaryCard::TGroup& group : card.Groups) {
        html += QStringLiteral("<p style=\"margin-top: 6px; margin-bottom: 0px\">%1</p>")
                    .arg(PartOfSpeech(group.PartOfSpeech));
        html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
        for (const TDictionaryCard::TTerm& term : group.Terms) {
            html += QStringLiteral("<tr><td style=\"padding-right: 12px\"><b>%1</b></td><td>%2</td></tr>")
                        .arg(Escaped(term.Word), Escaped(term.BackTranslations.join(QStringLiteral(", "))));
        }
        html += QStringLiteral("</table>");
    }
    if (!card.Definitions.isEmpty()) {
        html += Heading(ProgramTextId::DictionaryDefinitions);
        for (const TDictionaryCard::TDefinitionGroup& group : card.Definitions) {
            if (!group.PartOfSpeech.isEmpty())
                html += QStringLiteral("<p style=\"margin-bottom: 0px\">%1</p>")
                            .arg(PartOfSpeech(group.PartOfSpeech));
            html += QStringLiteral("<ol style=\"margin-top: 0px\">");
            for (const TDictionaryCard::TDefinition& definition : group.Definitions) {
                html += QStringLiteral("<li>%1").arg(Escaped(definition.Text));
                if (!definition.Example.isEmpty())
                    html += QStringLiteral("<br><span style=\"color: palette(placeholder-text)\">"
                                           "\u201c%1\u201d</span>")
                                .arg(Escaped(definition.Example));
                html += QStringLiteral("</li>");
            }
            html += QStringLiteral("</ol>");
        }
    }
    if (!card.Examples.isEmpty()) {
        html += Heading(ProgramTextId::DictionaryExamples);
        html += QStringLiteral("<ul style=\"margin-top: 0px\">");
        for (const TDictionaryCard::TExample& example : card.Examples)
            html += QStringLiteral("<li>%1</li>").arg(EmphasisedExample(example));
        html += QStringLiteral("</ul>");
    }
    if (!card.Synonyms.isEmpty()) {
        html += Heading(ProgramTextId::DictionarySynonyms);
        for (const TDictionaryCard::TSynonymGroup& group : card.Synonyms) {
            QStringList sets;
            for (const QStringList& set : group.Sets)
                sets << Escaped(set.join(QStringLiteral(", ")));
            html +=
                QStringLiteral("<p style=\"margin-top: 0px; margin-bottom: 2px\">%1%2</p>")
                    .arg(group.PartOfSpeech.isEmpty() ? QString() : PartOfSpeech(group.PartOfSpeech) + u' ',
                         sets.join(QStringLiteral("; ")));
        }
    }
    return html;
}

void TDictionaryPanel::ShowCard(const TDictionaryCard& card)
{
    FSuggestion = card.DidYouMean;
    setHtml(CardHtml(card));
    if (FHolder->isHidden()) {
        FHolder->show();
        FitHeight();
    }
}

void TDictionaryPanel::Clear()
{
    FSuggestion.clear();
    if (FHolder->isHidden())
        return;
    // The focus goes back to the result pane, the control before the card.
    if (hasFocus()) {
        if (QWidget* before = previousInFocusChain())
            before->setFocus();
    }
    FHolder->hide();
    clear();
    Realign();
}

bool TDictionaryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FArea && event->type() == QEvent::Resize && !FHolder->isHidden())
        FitHeight();
    return QTextBrowser::eventFilter(watched, event);
}

void TDictionaryPanel::FitHeight()
{
    // Half of the result area: the result pane keeps the other half.
    const int height = std::max(FArea->height() / 2, fontMetrics().height() * 4);
    if (height != FHolder->height())
        FHolder->resize(FHolder->width(), height);
    Realign();
}

void TDictionaryPanel::Realign()
{
    if (auto* layout = qobject_cast<TAlignLayout*>(FArea->layout()))
        layout->Realign();
}
