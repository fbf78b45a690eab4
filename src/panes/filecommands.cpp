#include "panes/filecommands.h"

#include "panes/panefiles.h"
#include "panes/panes.h"

#include <QFileDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr char16_t ObjectReplacement = 0xFFFC;

TFileDialogRunner& Runner()
{
    static TFileDialogRunner runner;
    return runner;
}

QString RunDialog(QFileDialog& dialog)
{
    if (Runner())
        return Runner()(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QStringList PaneLines(const QTextEdit& pane)
{
    QStringList lines;
    const QTextDocument* doc = pane.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (const QChar c : block.text()) {
            if (c == QChar::LineSeparator) {
                lines += line;
                line.clear();
            } else if (c.unicode() != ObjectReplacement) {
                line += c;
            }
        }
        lines += line;
    }
    return lines;
}

void AppendFileText(QTextEdit& pane, const QString& text)
{
    const QStringList lines = SplitFileLines(text);
    if (lines.isEmpty())
        return;
    QString content;
    content.reserve(text.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            content += QChar::ParagraphSeparator;
        for (const QChar c : lines.at(i)) {
            // The document reads these two as frame boundaries.
            content += (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) ? QChar::ReplacementCharacter : c;
        }
    }

    QTextDocument* doc = pane.document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // A default format, so that the text is not taken for text the program
    // placed (whose tabs are not items of their own).
    const QTextCharFormat plain;
    if (doc->isEmpty()) {
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(plain);
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), plain);
    }
    cursor.insertText(content, plain);
    cursor.endEditBlock();
}

void OpenFileIntoPane(QTextEdit& pane, const QString& path)
{
    AppendFileText(pane, DecodeTextFile(ReadOpenedFile(path)));
}

void SavePaneToFile(const QTextEdit& pane, const QString& path)
{
    SaveLinesToFile(path, PaneLines(pane));
}

void SetFileDialogRunner(TFileDialogRunner runner)
{
    Runner() = std::move(runner);
}

QString AskOpenFileName(QWidget* parent)
{
    QFileDialog dgOpen(parent);
    dgOpen.setObjectName(QStringLiteral("dgOpen"));
    dgOpen.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog tells about a mistyped name at once, before anything is read.
    dgOpen.setFileMode(QFileDialog::ExistingFile);
    dgOpen.setNameFilter(QStringLiteral("Text Documents(*.txt)"));
    dgOpen.setDefaultSuffix(QStringLiteral("txt"));
    return RunDialog(dgOpen);
}

QString AskSaveFileName(QWidget* parent)
{
    QFileDialog dgSave(parent);
    dgSave.setObjectName(QStringLiteral("dgSave"));
    dgSave.setAcceptMode(QFileDialog::AcceptSave);
    dgSave.setFileMode(QFileDialog::AnyFile);
    dgSave.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt separates the patterns of one type by blanks.
    dgSave.setNameFilters({QStringLiteral("Text Files(*.txt)"), QStringLiteral("HTML Files(*.html *.htm)")});
    dgSave.selectNameFilter(QStringLiteral("Text Files(*.txt)"));
    dgSave.setDefaultSuffix(QStringLiteral("txt"));
    return RunDialog(dgSave);
}

void OpenCommand(QTextEdit& pane, QWidget* dialogParent)
{
    const QString path = AskOpenFileName(dialogParent);
    if (!path.isEmpty())
        OpenFileIntoPane(pane, path);
}

void SaveCommand(const QTextEdit& pane, QWidget* dialogParent)
{
    if (PaneText(pane).isEmpty())
        return;
    const QString path = AskSaveFileName(dialogParent);
    if (!path.isEmpty())
        SavePaneToFile(pane, path);
}
