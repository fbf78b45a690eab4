#include "platform/basedirs.h"

#include <QDir>

namespace {

QString BaseFolder(const char* variable, const QString& belowHome)
{
    const QString configured = qEnvironmentVariable(variable);
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QLatin1Char('/') + belowHome;
}

} // namespace

QString ConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString CacheHome()
{
    return BaseFolder("XDG_CACHE_HOME", QStringLiteral(".cache"));
}
