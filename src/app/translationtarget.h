#pragma once

#include <QString>

// What the selection translator needs of the window it brings text to.
class ITranslationTarget
{
public:
    virtual ~ITranslationTarget() = default;

    // The window comes forward, from the tray too.
    virtual void ShowWindow() = 0;
    // The window is mapped anew (hidden first when shown), for a desktop
    // that gives the focus to a newly mapped window but not to one that asks
    // for it (Wayland without an activation token).
    virtual void RemapWindow() = 0;
    // The window comes forward and translates `text` as its Translate button
    // would translate it in the source pane.
    virtual void TranslateText(const QString& text) = 0;
    // A message in the window's status bar.
    virtual void ShowStatus(const QString& message) = 0;
    // Whether the window has the keyboard focus.
    virtual bool IsActive() const = 0;
};
