#include "panes/filecommands.h"

#include "lang/programtexts.h"
#include "panes/panefiles.h"
#include "panes/panes.h"
#include "settings/settings.h"

#include <QDir>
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

const QString OpenFilter = QStringLiteral("Text Documents(*.txt)");
const QString TextFilter = QStringLiteral("Text Files(*.txt)");
const QString HtmlFilter = QStringLiteral("HTML Files(*.html *.htm)");

// The remembered folder of one purpose.
using TFolderField = QString TParams::*;

// Where a dialog of that purpose starts: the folder it last ended in, or the
// home folder when there is none or it is gone.
QString StartFolder(TFolderField field)
{
    const QString& folder = Settings.*field;
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

void RememberFolder(TFolderField field, const QString& chosenFile)
{
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (Settings.*field == folder)
        return;
    Settings.*field = folder;
    // The file was opened or saved; a settings file that cannot be written
    // only means the next run starts elsewhere.
    try {
        WriteSettings(Settings.IniPath, Settings, {SettingKeyOf(field)});
    } catch (const std::exception&) {
    }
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
    dgOpen.setNameFilters({OpenFilter, ProgramText(ProgramTextId::AllFilesFilter)});
    dgOpen.setDefaultSuffix(QStringLiteral("txt"));
    dgOpen.setDirectory(StartFolder(&TParams::OpenFolder));
    const QString path = RunDialog(dgOpen);
    if (!path.isEmpty())
        RememberFolder(&TParams::OpenFolder, path);
    return path;
}

QString AskSaveFileName(QWidget* parent)
{
    QFileDialog dgSave(parent);
    dgSave.setObjectName(QStringLiteral("dgSave"));
    dgSave.setAcceptMode(QFileDialog::AcceptSave);
    dgSave.setFileMode(QFileDialog::AnyFile);
    dgSave.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt separates the patterns of one type by blanks.
    dgSave.setNameFilters({TextFilter, HtmlFilter, ProgramText(ProgramTextId::AllFilesFilter)});
    dgSave.selectNameFilter(TextFilter);
    dgSave.setDefaultSuffix(QStringLiteral("txt"));
    // Text and HTML each start where they were last saved; picking the other
    // type moves the dialog there, unless the user has already gone
    // elsewhere.
    const auto folderOf = [](const QString& filter) {
        return StartFolder(filter == HtmlFilter ? &TParams::SaveHtmlFolder : &TParams::SaveTextFolder);
    };
    dgSave.setDirectory(folderOf(TextFilter));
    QObject::connect(&dgSave, &QFileDialog::filterSelected, &dgSave,
                     [&dgSave, folderOf, shown = folderOf(TextFilter)](const QString& filter) mutable {
                         if (QDir(dgSave.directory()) != QDir(shown))
                             return;
                         shown = folderOf(filter);
                         dgSave.setDirectory(shown);
                     });
    const QString path = RunDialog(dgSave);
    if (!path.isEmpty())
        RememberFolder(IsTextFileName(path) ? &TParams::SaveTextFolder : &TParams::SaveHtmlFolder, path);
    return path;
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
