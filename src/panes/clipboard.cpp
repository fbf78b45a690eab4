#include "panes/clipboard.h"

#include "panes/panefiles.h"
#include "panes/panes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTextEdit>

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
    QString ReadClipboardText() override
    {
        // No data at all is an empty clipboard, as after clear().
        const QMimeData* data = SystemClipboard()->mimeData(QClipboard::Clipboard);
        if (!data)
            return {};
        // The Unicode form first; an empty one gives way to the 8-bit form.
        QString text;
        if (data->hasFormat(UnicodeTextType))
            text = QString::fromUtf8(UpToZero(data->data(UnicodeTextType)));
        if (text.isEmpty() && data->hasFormat(EightBitTextType))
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
};

} // namespace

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

void TClipboardExchange::Copy(const QTextEdit& pane)
{
    FClipboard->WriteClipboardText(PaneText(pane));
}

void TClipboardExchange::Cut(QTextEdit& pane)
{
    // Emptying the pane first would lose its text when the clipboard refuses it.
    FClipboard->WriteClipboardText(PaneText(pane));
    ClearPane(pane);
}

void TClipboardExchange::Paste(QTextEdit& pane, int paneNumber)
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

bool TClipboardExchange::AutoPaste(QTextEdit& source)
{
    const QString text = FClipboard->ReadClipboardText();
    if (text.isEmpty() || text == FOwnClipboardText)
        return false;
    ShowTextInPane(source, text);
    return true;
}

void TClipboardExchange::AutoCopy(const QString& translation)
{
    FOwnClipboardText = translation;
    FClipboard->WriteClipboardText(translation);
}
