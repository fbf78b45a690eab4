#include "panes/filecommands.h"

#include "panes/panefiles.h"
#include "panes/panes.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace {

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

QStringList PaneLines(const QPlainTextEdit& pane)
{
    QStringList lines;
    const QTextDocument* doc = pane.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (const QChar c : block.text()) {
            if (c == QChar::LineSeparator) {
                lines += line;
                line.clear();
            } else if (c.unicode() != ObjectReplacementCharacter) {
                line += c;
            }
        }
        lines += line;
    }
    return lines;
}

void AppendFileText(QPlainTextEdit& pane, const QString& text)
{
    AppendLinesToPane(pane, SplitFileLines(text));
}

void OpenFileIntoPane(QPlainTextEdit& pane, const QString& path)
{
    AppendFileText(pane, DecodeTextFile(ReadOpenedFile(path)));
}

void SavePaneToFile(const QPlainTextEdit& pane, const QString& path)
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

void OpenCommand(QPlainTextEdit& pane, QWidget* dialogParent)
{
    const QString path = AskOpenFileName(dialogParent);
    if (!path.isEmpty())
        OpenFileIntoPane(pane, path);
}

void SaveCommand(const QPlainTextEdit& pane, QWidget* dialogParent)
{
    if (PaneText(pane).isEmpty())
        return;
    const QString path = AskSaveFileName(dialogParent);
    if (!path.isEmpty())
        SavePaneToFile(pane, path);
}
