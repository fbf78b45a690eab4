#pragma once

#include "platform/globalkey.h"

#include <QObject>
#include <QString>

// A key that works in every program, in the way the desktop allows one:
// a key grab on X11, the desktop portal on Wayland.
class IGlobalShortcut : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Gives up any earlier key, then asks for `key`. The answer is Bound or
    // Failed, which may come before Bind returns. A backend that follows the
    // keyboard may answer again later, when the key is lost or comes back.
    virtual void Bind(const TGlobalKey& key) = 0;
    // Gives the key up; nothing is signalled for it any more.
    virtual void Release() = 0;

signals:
    // The key is ours; `trigger` is the key as the desktop describes it
    // (empty when it did not say).
    void Bound(const QString& trigger);
    // The key cannot be had; `reason` says why, in a few words.
    void Failed(const QString& reason);
    // The key was pressed, seen from the event loop. `activationToken` lets a
    // window come to the front on Wayland (empty when there is none).
    void Activated(const QString& activationToken);
};

// The shortcut the session allows, owned by `parent`: the desktop portal in
// a Wayland session, a key grab on X11, none elsewhere (nullptr). `id` and
// `description` name the shortcut where the desktop lists it.
IGlobalShortcut* MakeGlobalShortcut(const QString& id, const QString& description, QObject* parent);
