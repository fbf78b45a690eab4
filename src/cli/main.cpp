// parlino-translate: the translation engine for terminals and scripts. It
// reads the window program's settings file (proxy, remembered languages) and
// never writes it.

#include "panes/panefiles.h"
#include "platform/processgroup.h"
#include "settings/settings.h"
#include "translate/curlloader.h"
#include "translate/dictionary.h"
#include "translate/httpclient.h"
#include "translate/offlineengine.h"
#include "translate/outcome.h"
#include "translate/proxy.h"
#include "translate/translationworker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum ExitCode
{
    Success = 0,
    TranslationFailed = 1,
    UsageError = 2
};

// Text from outside (arguments, settings, the server's bytes) as it may reach
// a terminal: control characters escaped, so none can start an escape
// sequence, and at most `limit` characters.
QString Printable(const QString& text, qsizetype limit)
{
    QString out;
    for (const QChar c : text) {
        if (out.size() >= limit) {
            out += QStringLiteral("...");
            break;
        }
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out +=
                QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The longest message printed whole, the longest echo of the server's answer
// and of one input.
constexpr qsizetype MaxMessage = 4000;
constexpr qsizetype MaxAnswerEcho = 1000;
constexpr qsizetype MaxEcho = 64;

void PrintError(const QString& text)
{
    QTextStream(stderr) << Printable(text, MaxMessage) << Qt::endl;
}

// Two or three letters with an optional hyphen and two to four letters
// (zh-CN), or "auto". Codes go into the request unencoded, so nothing else
// passes. Checked by hand: compiling a pattern costs a terminal tool more
// than the check itself.
bool IsLanguageCode(const QString& code)
{
    if (code == QLatin1String("auto"))
        return true;
    const auto letters = [&code](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = code.at(i).unicode();
            if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
                return false;
        }
        return true;
    };
    const qsizetype hyphen = code.indexOf(QLatin1Char('-'));
    const qsizetype primary = hyphen < 0 ? code.size() : hyphen;
    if (primary < 2 || primary > 3 || !letters(0, primary))
        return false;
    if (hyphen < 0)
        return true;
    const qsizetype region = code.size() - hyphen - 1;
    return region >= 2 && region <= 4 && letters(hyphen + 1, code.size());
}

// Writes everything to standard output and, when it is the last of it,
// closes it: a full disk or a closed pipe (with SIGPIPE ignored) must not
// pass for success with the output cut.
bool WriteOutput(const QByteArray& bytes, bool last = true)
{
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) ==
                         static_cast<size_t>(bytes.size());
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    const bool closed = !last || std::fclose(stdout) == 0;
    if (written && flushed && closed)
        return true;
    PrintError(QStringLiteral("parlino-translate: unable to write the translation to standard output: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(error ? error : errno))));
    return false;
}

// Standard input as Open reads a file, up to the same size. Read in pieces,
// so that more than that is never held. False, with the message printed,
// when it cannot be read or is too large.
bool ReadStandardInput(QByteArray& bytes)
{
    const auto failed = [](const QString& reason) {
        PrintError(QStringLiteral("parlino-translate: unable to read standard input: %1").arg(reason));
        return false;
    };
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return failed(in.errorString());
    constexpr qint64 Piece = qint64(64) * 1024;
    for (;;) {
        const QByteArray piece = in.read(std::min(Piece, MaxOpenFileSize + 1 - bytes.size()));
        if (in.error() != QFileDevice::NoError)
            return failed(in.errorString());
        if (piece.isEmpty())
            return true;
        bytes += piece;
        if (bytes.size() > MaxOpenFileSize) {
            PrintError(QStringLiteral("parlino-translate: standard input is too large: Parlino translates "
                                      "texts of up to %1 MiB")
                           .arg(MaxOpenFileSize / (1024 * 1024)));
            return false;
        }
    }
}

// The text as the window's source pane would hand it over: CR LF between
// lines, white space around the whole trimmed. Standard input is decoded and
// split into lines as Open does with a file (a byte-order mark, else UTF-8,
// else Windows-1252; a zero byte becomes "?"). False when it cannot be read.
bool SourceText(const QStringList& arguments, QString& text)
{
    if (!arguments.isEmpty()) {
        text = arguments.join(QLatin1Char(' '));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    } else {
        QByteArray bytes;
        if (!ReadStandardInput(bytes))
            return false;
        text = SplitFileLines(DecodeTextFile(bytes)).join(QStringLiteral("\r\n"));
    }
    text = text.trimmed();
    return true;
}

// The translation with the terminal's line ends and a final one; `last`
// false when more output follows.
int PrintTranslation(QString translation, bool last = true)
{
    translation.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!translation.isEmpty() && !translation.endsWith(QLatin1Char('\n')))
        translation += QLatin1Char('\n');
    return WriteOutput(translation.toUtf8(), last) ? Success : TranslationFailed;
}

// The longest the card may take once the translation is out: it is an extra,
// and a script waits for the tool to end.
constexpr std::chrono::seconds CardRequestLimit{20};

// After the translation, the dictionary card of a word or a short phrase,
// set off by an empty line. The card is an extra: when the service has none
// or it fails, the output and the status are the translation's alone.
int PrintCard(THttpClient& http, const QString& text, const QString& from, const QString& to)
{
    http.SetRequestTimeout(CardRequestLimit);
    // The part-of-speech names in English, as the tool's other texts.
    const std::optional<TDictionaryCard> card =
        RunDictionaryJob(http, DefaultServiceBaseUrl(), text, from, to, QStringLiteral("en"));
    QByteArray out;
    if (card && !card->IsEmpty())
        out = '\n' + DictionaryCardText(*card).toUtf8();
    return WriteOutput(out) ? Success : TranslationFailed;
}

// The installed Apertium pairs in Parlino's codes, one a line: source,
// target and the mode that serves them, separated by tabs. Without a pair to
// use, whether Apertium is missing or has none for Parlino's languages, a
// message and status 1, so that a script can ask whether it can translate
// offline.
int ListOfflinePairs()
{
    if (QStandardPaths::findExecutable(QStringLiteral("apertium")).isEmpty()) {
        PrintError(QStringLiteral("parlino-translate: Apertium is not installed (Debian package apertium)."));
        return TranslationFailed;
    }
    QByteArray out;
    for (const TOfflinePair& pair : TOfflineEngine().Pairs().Pairs())
        out += QStringLiteral("%1\t%2\t%3\n").arg(pair.SourceLang, pair.TargetLang, pair.Mode).toUtf8();
    if (out.isEmpty()) {
        PrintError(QStringLiteral("parlino-translate: no Apertium language pair for Parlino's languages is "
                                  "installed (Debian packages apertium-*)."));
        return TranslationFailed;
    }
    return WriteOutput(out) ? Success : TranslationFailed;
}

#ifndef __has_feature
#define __has_feature(feature) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr bool LeakChecked = true;
#else
constexpr bool LeakChecked = false;
#endif

// The whole run, given the application object; returns the exit status.
int Run()
{
    // Apertium runs in a process group of its own, which Ctrl+C in the
    // terminal does not reach.
    EndChildrenWithProgramOnSignals();
    QCoreApplication::setApplicationName(QStringLiteral("parlino-translate"));
    // A terminal tool makes its request at once, so libcurl is linked, not
    // loaded on demand.
    UseLinkedCurl(LinkedCurlApi());
    QCoreApplication::setApplicationVersion(QStringLiteral(PARLINO_VERSION));

    QCommandLineParser parser;
    // The description names the settings file, which takes looking up; only
    // --help shows it.
    const auto describe = [&parser] {
        parser.setApplicationDescription(
            QStringLiteral("Translates text with the Google Translate web service, as Parlino does.\n"
                           "The text comes from the arguments, or from standard input when there are none.\n"
                           "The translation goes to standard output; a failure prints Parlino's message\n"
                           "and its cause on standard error and exits with status 1 (2 for a usage error).\n"
                           "When the service cannot be reached or turns requests away for a while, an\n"
                           "installed Apertium language pair translates offline instead (--engine auto).\n\n"
                           "Settings (proxy and the remembered languages) are read from\n%1\n"
                           "and never written.")
                .arg(DefaultIniPath()));
    };
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption fromOption(
        {QStringLiteral("f"), QStringLiteral("from")},
        QStringLiteral(
            "Source language code, or \"auto\" to detect it. Default: FromLang of the settings, else auto."),
        QStringLiteral("code"));
    const QCommandLineOption toOption(
        {QStringLiteral("t"), QStringLiteral("to")},
        QStringLiteral("Target language code, e.g. de. Default: ToLang of the settings."),
        QStringLiteral("code"));
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"), QStringLiteral("Read this settings file instead of the default one."),
        QStringLiteral("file"));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"),
        QStringLiteral("On failure, also print what the connection reported, or the start of an "
                       "answer that is no translation."));
    const QCommandLineOption engineOption(
        QStringLiteral("engine"),
        QStringLiteral("online: the web service only; offline: Apertium only; auto: the service, and "
                       "Apertium when the service cannot be used (as the window does). Default: auto."),
        QStringLiteral("engine"), QStringLiteral("auto"));
    const QCommandLineOption listOfflineOption(
        QStringLiteral("list-offline"),
        QStringLiteral("List the installed Apertium pairs in Parlino's language codes and exit; "
                       "status 1 when there is none to use."));
    const QCommandLineOption dictionaryOption(
        QStringLiteral("dictionary"),
        QStringLiteral("For a word or a short phrase, print after the translation what the service's "
                       "dictionary knows: other translations by part of speech, definitions, examples, "
                       "synonyms, the transliteration and a spelling suggestion. A second request asks for "
                       "it; when it fails, the translation and the exit status are as without the option."));
    parser.addOptions({fromOption, toOption, settingsOption, verboseOption, engineOption, listOfflineOption,
                       dictionaryOption});
    parser.addPositionalArgument(QStringLiteral("text"), QStringLiteral("The text to translate."),
                                 QStringLiteral("[text...]"));
    // process() would end a usage error with status 1; the promise is 2.
    if (!parser.parse(QCoreApplication::arguments())) {
        PrintError(QStringLiteral("parlino-translate: %1").arg(parser.errorText()));
        PrintError(QStringLiteral("Try 'parlino-translate --help' for more information."));
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        describe();
        parser.showHelp(Success);
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QString engine = parser.value(engineOption);
    if (engine != QLatin1String("online") && engine != QLatin1String("offline") &&
        engine != QLatin1String("auto")) {
        PrintError(QStringLiteral("parlino-translate: '%1' is not an engine; use online, offline or auto")
                       .arg(Printable(engine, MaxEcho)));
        return UsageError;
    }
    if (parser.isSet(listOfflineOption))
        return ListOfflinePairs();

    const QString iniPath = parser.isSet(settingsOption) ? parser.value(settingsOption) : DefaultIniPath();
    TParams params;
    try {
        params = ReadParams(iniPath);
    } catch (const std::exception& e) {
        PrintError(QString::fromUtf8(e.what()));
        return TranslationFailed;
    }

    QString from = parser.isSet(fromOption) ? parser.value(fromOption) : params.FromLang;
    if (from.isEmpty())
        from = QStringLiteral("auto");
    const QString to = parser.isSet(toOption) ? parser.value(toOption) : params.ToLang;
    if (to.isEmpty()) {
        PrintError(QStringLiteral("parlino-translate: no target language; give one with --to, e.g. --to de"));
        return UsageError;
    }
    for (const QString& code : {from, to}) {
        if (!IsLanguageCode(code)) {
            PrintError(QStringLiteral("parlino-translate: '%1' is not a language code")
                           .arg(Printable(code, MaxEcho)));
            return UsageError;
        }
    }

    QString text;
    if (!SourceText(parser.positionalArguments(), text))
        return TranslationFailed;
    if (text.isEmpty())
        return Success;

    TOfflineEngine offline;
    if (engine == QLatin1String("offline")) {
        try {
            return PrintTranslation(offline.Translate(text, from, to));
        } catch (const std::exception& e) {
            PrintError(QString::fromUtf8(e.what()));
            return TranslationFailed;
        }
    }

    THttpClient http;
    try {
        ApplyProxySettings(http, params);
    } catch (const std::exception& e) {
        PrintError(QString::fromUtf8(e.what()));
        return TranslationFailed;
    }
    http.PrepareRequestHeaders();
    // Tests shorten the wait for a server that never answers.
    bool stallSet = false;
    const int stallMs = qEnvironmentVariableIntValue("PARLINO_TEST_STALL_TIMEOUT_MS", &stallSet);
    if (stallSet && stallMs > 0)
        http.SetStallTimeout(std::chrono::milliseconds(stallMs));
    // The window's rule, its setting included.
    const bool fallBack = engine == QLatin1String("auto") && params.OfflineFallback;
    TOutcome outcome = RunTranslationJob(http, fallBack ? &offline : nullptr,
                                         TJobRequest{text, from, to, DefaultServiceBaseUrl(), QString()});
    if (TTranslation* translation = outcome.Translation()) {
        if (!translation->Notice.isEmpty())
            PrintError(translation->Notice);
        // Only the service has a card; after an offline stand-in it cannot
        // be reached.
        const bool card = parser.isSet(dictionaryOption) && translation->Engine == TEngineId::Service &&
                          WantsDictionary(text);
        const int printed = PrintTranslation(std::move(translation->Text), !card);
        if (!card || printed != Success)
            return printed;
        return PrintCard(http, text, from, to);
    }
    // What the window shows: the designed text in the pane, the cause in the
    // status bar.
    const TFailure& failure = *outcome.Failure();
    PrintError(failure.Shown);
    PrintError(failure.Cause);
    QString detail = failure.Detail.simplified();
    if (detail.endsWith(QLatin1Char('.')))
        detail.chop(1);
    if (parser.isSet(verboseOption) && !detail.isEmpty() && !failure.Cause.contains(detail))
        PrintError(QStringLiteral("(%1)").arg(Printable(failure.Detail.simplified(), MaxAnswerEcho)));
    return TranslationFailed;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int code = Run();
    // All output is out by now (standard output is closed after the
    // translation); taking down Qt, libcurl and OpenSSL piece by piece would
    // only keep the shell waiting. Sanitizer builds end the normal way, so
    // that their leak check still runs.
    if (!LeakChecked) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
