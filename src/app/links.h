#pragma once

#include <QUrl>
#include <functional>

// The addresses handed to the desktop: the home page for the browser and a new
// mail to the support mailbox for the mail program.
QUrl HomePageLink();
QUrl SupportMailLink();

// Hands an address to the desktop; false when nothing took it. Tests put
// their own in place of the desktop's.
using TUrlOpener = std::function<bool(const QUrl&)>;
// An empty opener restores the desktop's.
void SetUrlOpener(TUrlOpener opener);

// Visit Home and Contact Us. When no program takes the address, a message
// shows it, so the user can still copy it.
void OpenHomePage();
void OpenSupportMail();
