#include "lang/qttranslations.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <optional>

QStringList QtCatalogueLocales(QByteArrayView code)
{
    const QString name = QString::fromLatin1(code);
    if (name == QLatin1String("en"))
        return {};
    // The service's older codes, and the languages Qt names by their
    // written standard or region.
    static const QHash<QString, QStringList> named{
        {QStringLiteral("iw"), {QStringLiteral("he")}},
        {QStringLiteral("jw"), {QStringLiteral("jv")}},
        {QStringLiteral("tl"), {QStringLiteral("fil"), QStringLiteral("tl")}},
        {QStringLiteral("no"), {QStringLiteral("nb"), QStringLiteral("no")}},
        {QStringLiteral("pt"), {QStringLiteral("pt"), QStringLiteral("pt_PT"), QStringLiteral("pt_BR")}},
    };
    if (const auto it = named.constFind(name); it != named.constEnd())
        return *it;
    return {QString(name).replace(QLatin1Char('-'), QLatin1Char('_'))};
}

QString ApplyQtTranslations(QByteArrayView code)
{
    static std::unique_ptr<QTranslator> installed;
    static std::optional<QByteArray> installedCode;
    static QString installedPath;
    // A catalogue of a right-to-left language would turn the whole window
    // around; its texts go into the same controls as any other language's.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The window applies its language at every show: a catalogue already in
    // place is not read again, nor every widget told of a change.
    if (installedCode == code)
        return installedPath;
    installedCode = code.toByteArray();
    installedPath.clear();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    for (const QString& locale : QtCatalogueLocales(code)) {
        const QString path = folder.filePath(QStringLiteral("qtbase_%1.qm").arg(locale));
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(path)) {
            QCoreApplication::installTranslator(translator.get());
            installed = std::move(translator);
            installedPath = path;
            return path;
        }
    }
    return QString();
}
