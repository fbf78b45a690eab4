#include "app/windowdictionary.h"

#include "app/alignlayout.h"
#include "app/dictionarypanel.h"
#include "app/dictionaryrun.h"
#include "app/maincontrols.h"
#include "panes/paneedit.h"
#include "settings/settings.h"
#include "translate/dictionary.h"
#include "translate/httpclient.h"

#include <utility>

TWindowDictionary::TWindowDictionary(TMainControls& ui, const IHttpClient& http,
                                     std::function<void(const QString&)> translate)
    : FHttp(http), FPanel(new TDictionaryPanel(ui.pnlTo)), FRun(new TDictionaryRun)
{
    // Owned by the panel, so that it lives as long as the window's children
    // and can be found among them.
    FRun->setParent(FPanel);
    FRun->setObjectName(QStringLiteral("DictionaryRun"));
    if (auto* layout = qobject_cast<TAlignLayout*>(ui.pnlTo->layout()))
        layout->AddAligned(FPanel->Holder(), TAlignLayout::TAlign::Bottom, FPanel->Holder()->height());
    // In the keyboard order right after the result pane.
    QWidget::setTabOrder(ui.E2, FPanel);
    connect(FRun, &TDictionaryRun::CardReady, FPanel,
            [this](const TDictionaryCard& card) { FPanel->ShowCard(card); });
    connect(FRun, &TDictionaryRun::NoCard, FPanel, &TDictionaryPanel::Clear);
    // Queued: placing the text clears the panel whose link is being handled.
    connect(FPanel, &TDictionaryPanel::DidYouMean, this, std::move(translate), Qt::QueuedConnection);
    // The card belongs to the text that was translated.
    connect(ui.E1, &QPlainTextEdit::textChanged, this, &TWindowDictionary::Hide);
}

TWindowDictionary::~TWindowDictionary() = default;

void TWindowDictionary::SetInterfaceLanguage(const QString& code)
{
    FRun->SetInterfaceLanguage(code);
}

void TWindowDictionary::Translated(const QString& text, const QString& sourceLang, const QString& targetLang,
                                   const QString& serviceBaseUrl)
{
    Hide();
    if (!Settings.Dictionary || !WantsDictionary(text))
        return;
    FRun->Start(FHttp, serviceBaseUrl, text, sourceLang, targetLang);
}

void TWindowDictionary::Hide()
{
    FRun->Abandon();
    FPanel->Clear();
}
