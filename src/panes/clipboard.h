#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

class QPlainTextEdit;

// The clipboard could not be read or written (another program holds it, or
// the display has none).
class TClipboardError final : public std::runtime_error
{
public:
    TClipboardError() : std::runtime_error("Cannot open clipboard") {}
};

// The clipboard as the exchange commands see it: text in, text out. Both
// calls throw TClipboardError when the clipboard cannot be used.
class IClipboard
{
public:
    virtual ~IClipboard() = default;

    // The clipboard's text, or the empty text when it holds none.
    virtual QString ReadClipboardText() = 0;
    // Replaces the whole clipboard content by `text`; an empty text is
    // written like any other.
    virtual void WriteClipboardText(const QString& text) = 0;
    // Whether the program holding the clipboard has already failed to hand
    // its content over, so that reading it now would only wait again;
    // ReadClipboardText then throws at once.
    virtual bool OwnerKnownSilent() { return false; }
};

// The desktop's clipboard (not the selection) through QClipboard. On X11 a
// program that holds the clipboard and never answers makes every read wait
// for Qt's time-out; once one has not answered, reads leave it alone until
// the clipboard changes hands.
std::unique_ptr<IClipboard> MakeSystemClipboard();

// `text` with Linux's line ends, as other programs expect them on the
// clipboard (a CR pasted into a terminal shows as ^M): CR LF and a lone CR
// become LF. The panes and saved files keep CR LF.
QString ClipboardText(const QString& text);

// Copy, Cut and Paste on a pane's whole text, the automatic paste into the
// source pane and the automatic copy of a translation. None of them starts a
// translation or moves the focus.
class TClipboardExchange final
{
public:
    explicit TClipboardExchange(std::unique_ptr<IClipboard> clipboard);

    IClipboard& Clipboard() { return *FClipboard; }
    void SetClipboard(std::unique_ptr<IClipboard> clipboard);

    // The translation auto copy last put on the clipboard, or the text last
    // pasted into the result pane: auto paste never brings it back.
    const QString& OwnClipboardText() const { return FOwnClipboardText; }

    // Copy and Cut write the pane's text with LF line ends (ClipboardText).
    void Copy(const QPlainTextEdit& pane);
    // The pane is emptied only once its text is on the clipboard.
    void Cut(QPlainTextEdit& pane);
    // The source pane takes whatever the clipboard holds, also nothing; the
    // result pane only a text that is not empty.
    void Paste(QPlainTextEdit& pane, int paneNumber);
    // Puts new clipboard text into the source pane; returns whether it did.
    // A clipboard whose holder has already failed to answer is left alone
    // without a report: the report came at the failure.
    bool AutoPaste(QPlainTextEdit& source);
    // The translation as the answer gave it, final line end included, with
    // Linux's line ends as Copy and Cut write them.
    void AutoCopy(const QString& translation);

private:
    std::unique_ptr<IClipboard> FClipboard;
    QString FOwnClipboardText;
};
