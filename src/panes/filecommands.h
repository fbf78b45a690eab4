#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QPlainTextEdit;
class QWidget;

// The pane's lines as Save writes them: a paragraph or a line break inside
// one ends a line, a tab stays a tab, and a picture has no text.
QStringList PaneLines(const QPlainTextEdit& pane);

// Adds an opened file's text to the end of the pane, its first line starting
// a new paragraph. The text is the user's own, so a tab in it is an item of
// its own as if typed. One step of the pane's undo. Throws TTooManyLines,
// adding nothing, when the pane would hold more than MaxPaneLines.
void AppendFileText(QPlainTextEdit& pane, const QString& text);

// Reads the file, decodes it and adds its text to the pane. Throws TFileError
// or TTooManyLines; the pane is unchanged then.
void OpenFileIntoPane(QPlainTextEdit& pane, const QString& path);

// Writes the pane as UTF-16 text or as HTML, by the file's name. Throws
// TFileError; the old file is then still whole.
void SavePaneToFile(const QPlainTextEdit& pane, const QString& path);

// Runs a file dialog that has been set up and returns the chosen file, empty
// when the user cancelled. Tests put their own in place of exec().
using TFileDialogRunner = std::function<QString(QFileDialog&)>;
// An empty runner restores the real one.
void SetFileDialogRunner(TFileDialogRunner runner);

// The dialogs offer "All files" after the designed filters, and each starts
// in the folder where the last one of its purpose ended (the *Folder
// settings), or in the home folder when there is none or it is gone.

// dgOpen: a text file to open; empty when cancelled.
QString AskOpenFileName(QWidget* parent);
// dgSave: the name to save under; empty when cancelled. The dialog does not
// ask before a file is replaced. A text file and an HTML file (by the name,
// as SavePaneToFile tells them apart) each have their folder.
QString AskSaveFileName(QWidget* parent);

// Open: asks for a file and adds it to the end of the pane.
void OpenCommand(QPlainTextEdit& pane, QWidget* dialogParent);
// Save: asks for a name and writes the pane, unless the pane holds no text.
void SaveCommand(const QPlainTextEdit& pane, QWidget* dialogParent);
