#pragma once

#include "app/buildinfo.h"

#include <QString>

inline const QString ProductName = QStringLiteral("Parlino");
// The project's version in CMake.
inline const QString ProductVersion = QStringLiteral(PARLINO_BUILD_VERSION);
inline const QString CopyrightLine = QStringLiteral("Copyright \u00A9 2025 Norvanesys. All rights reserved.");
// The application id under which the desktop entry, icon and metainfo install
// (PARLINO_APP_ID in CMake).
inline const QString DesktopId = QStringLiteral(PARLINO_BUILD_APP_ID);

// BusyAnimationFile and SoundFile, the companion files.
#include "platform/companions.h"

// The maker's home page (also the metainfo's homepage) and support mailbox.
inline const QString HomePageUrl = QStringLiteral("https://norvanesys.github.io/Parlino/");
inline const QString SupportMailAddress = QStringLiteral("support@norvanesys.com");
