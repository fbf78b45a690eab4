#include "app/links.h"

#include "app/messagebox.h"
#include "app/product.h"
#include "lang/programtexts.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace {

TUrlOpener& Opener()
{
    static TUrlOpener opener;
    return opener;
}

bool OpenLink(const QUrl& url)
{
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

void SetUrlOpener(TUrlOpener opener)
{
    Opener() = std::move(opener);
}

QUrl HomePageLink()
{
    return QUrl(HomePageUrl);
}

QUrl SupportMailLink()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(SupportMailAddress);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Question for Parlino"));
    url.setQuery(query);
    return url;
}

void OpenHomePage()
{
    const QUrl url = HomePageLink();
    if (!OpenLink(url))
        ShowMessageBox(ProgramText(ProgramTextId::NoWebBrowser).arg(url.toString()), mkInformation);
}

void OpenSupportMail()
{
    if (!OpenLink(SupportMailLink()))
        ShowMessageBox(ProgramText(ProgramTextId::NoMailProgram).arg(SupportMailAddress), mkInformation);
}
