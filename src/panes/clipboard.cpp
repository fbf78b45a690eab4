#include "panes/clipboard.h"

#include "panes/panefiles.h"
#include "panes/panes.h"
#include "platform/clipboardowner.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

const QString UnicodeTextType = QStringLiteral("text/plain;charset=utf-8");
const QString EightBitTextType = QStringLiteral("text/plain");

[[noreturn]] void ThrowCannotOpen()
{
    throw TClipboardError();
}

QClipboard* SystemClipboard()
{
    QClipboard* clipboard =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        ThrowCannotOpen();
    return clipboard;
}

// Text ends at the first zero, as the clipboard's text formats do.
QByteArray UpToZero(QByteArray bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

class TSystemClipboard final : public IClipboard
{
public:
    TSystemClipboard()
    {
        // A change of hands, also the same window taking the clipboard anew,
        // may bring a holder that answers.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &FWatch,
                             [this](QClipboard::Mode mode) {
                                 if (mode == QClipboard::Clipboard)
                                     FSilentOwner = 0;
                             });
        }
    }

    bool OwnerKnownSilent() override
    {
        if (FSilentOwner == 0)
            return false;
        const std::optional<std::uint32_t> owner = X11ClipboardOwner();
        return owner && *owner == FSilentOwner;
    }

    QString ReadClipboardText() override
    {
        QClipboard* clipboard = SystemClipboard();
        if (OwnerKnownSilent())
            ThrowCannotOpen();
        // No data at all is an empty clipboard, as after clear().
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        if (!data)
            return {};
        // One question to the holder for all its formats: on X11 each
        // question to a holder that does not answer waits 5 s.
        const QStringList formats = data->formats();
        if (formats.isEmpty()) {
            // A holder names at least the formats it offers; one that names
            // none has not answered.
            const std::optional<std::uint32_t> owner = X11ClipboardOwner();
            if (owner && *owner != 0 && !clipboard->ownsClipboard()) {
                FSilentOwner = *owner;
                ThrowCannotOpen();
            }
            return {};
        }
        // The Unicode form first; an empty one gives way to the 8-bit form.
        QString text;
        if (formats.contains(UnicodeTextType))
            text = QString::fromUtf8(UpToZero(data->data(UnicodeTextType)));
        if (text.isEmpty() && formats.contains(EightBitTextType))
            text = DecodeEightBitText(UpToZero(data->data(EightBitTextType)));
        return text;
    }

    void WriteClipboardText(const QString& text) override
    {
        QClipboard* clipboard = SystemClipboard();
        // Plain text: Qt offers it to other programs as UTF-8 and as 8-bit
        // text by itself.
        auto* data = new QMimeData;
        data->setText(text);
        const QPointer<QMimeData> written(data);
        clipboard->setMimeData(data, QClipboard::Clipboard);
        // On X11 another client may keep the selection; the clipboard then
        // still hands out that client's data.
        if (written.isNull() || clipboard->mimeData(QClipboard::Clipboard) != written.data())
            ThrowCannotOpen();
    }

private:
    // The X11 window that held the clipboard when a read found no answer.
    std::uint32_t FSilentOwner = 0;
    QObject FWatch;
};

} // namespace

QString ClipboardText(const QString& text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r') {
            out += c;
            continue;
        }
        out += u'\n';
        if (i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
    }
    return out;
}

std::unique_ptr<IClipboard> MakeSystemClipboard()
{
    return std::make_unique<TSystemClipboard>();
}

TClipboardExchange::TClipboardExchange(std::unique_ptr<IClipboard> clipboard)
    : FClipboard(std::move(clipboard))
{
    if (!FClipboard)
        FClipboard = MakeSystemClipboard();
}

void TClipboardExchange::SetClipboard(std::unique_ptr<IClipboard> clipboard)
{
    FClipboard = clipboard ? std::move(clipboard) : MakeSystemClipboard();
}

void TClipboardExchange::Copy(const QPlainTextEdit& pane)
{
    FClipboard->WriteClipboardText(ClipboardText(PaneText(pane)));
}

void TClipboardExchange::Cut(QPlainTextEdit& pane)
{
    // Emptying the pane first would lose its text when the clipboard refuses it.
    FClipboard->WriteClipboardText(ClipboardText(PaneText(pane)));
    ClearPane(pane);
}

void TClipboardExchange::Paste(QPlainTextEdit& pane, int paneNumber)
{
    const QString text = FClipboard->ReadClipboardText();
    if (paneNumber != ResultPane) {
        ShowTextInPane(pane, text);
        return;
    }
    if (text.isEmpty())
        return;
    // A "Line too long" failure leaves OwnClipboardText as it was.
    ShowTextInPane(pane, text);
    FOwnClipboardText = text;
}

bool TClipboardExchange::AutoPaste(QPlainTextEdit& source)
{
    if (FClipboard->OwnerKnownSilent())
        return false;
    const QString text = FClipboard->ReadClipboardText();
    if (text.isEmpty() || text == FOwnClipboardText)
        return false;
    ShowTextInPane(source, text);
    return true;
}

void TClipboardExchange::AutoCopy(const QString& translation)
{
    // Kept as written, so that auto paste knows it when it reads it back.
    FOwnClipboardText = ClipboardText(translation);
    FClipboard->WriteClipboardText(FOwnClipboardText);
}
