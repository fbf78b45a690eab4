#pragma once

#include <QString>
#include <utility>
#include <variant>

class THttpError;
struct TFailureContext;
struct TFetchOutcome;

// The four texts the result pane shows when a job does not end in a
// translation. They are fixed English texts, not interface texts.
namespace ResultErrors {
inline const QString ConnectionClosed = QStringLiteral("Internet Connection Closed.");
inline const QString TimedOut = QStringLiteral("Connection timed out. ( Blocked? )");
inline const QString EngineDisabled = QStringLiteral("Translate Engine disabled, Please try again later.");
inline const QString ParseFailed = QStringLiteral("ERROR: Failed to parse translation results.");
} // namespace ResultErrors

// The engine that made a translation.
enum class TEngineId
{
    Service,
    Apertium,
};

struct TTranslation
{
    QString Text;
    TEngineId Engine = TEngineId::Service;
    // For the status bar: how the translation came about when that needs
    // saying (the offline notice); empty otherwise.
    QString Notice;
    // For a request that asked the service to detect the source language:
    // the language's code as the service answered it ("en"); empty otherwise
    // and when the answer does not say.
    QString DetectedLang;
};

// Why there is no translation.
enum class TFailureKind
{
    // No answer at all: no name, no route, no connection, the proxy, a
    // connection that broke.
    Unreachable,
    TimedOut,
    // The peer closed the connection without a complete answer.
    Closed,
    // The service turns requests away: 403, 429 or 503.
    Refused,
    // Any other answer that is not success.
    Status,
    // The secure connection could not be set up.
    Tls,
    // An answer came, but it is not a translation.
    Unreadable,
    // Anything else: a cancelled request, an answer too large, a certificate
    // file that cannot be read, a failure inside the program.
    Other,
};

// The designed text the result pane shows for a failure of this kind.
const QString& ShownText(TFailureKind kind);

// The kind of a failed exchange with the service.
TFailureKind FailureKindOf(const THttpError& error);

struct TFailure
{
    TFailureKind Kind = TFailureKind::Other;
    // For the result pane: ShownText(Kind), one of ResultErrors.
    QString Shown;
    // Why, in plain words, for the status bar and the terminal tool.
    QString Cause;
    // What the connection reported, or the start of an answer that is no
    // translation, for whoever asks for details. It may hold the server's
    // bytes, unescaped.
    QString Detail;
};

// What one translation job came to: a translation or a failure, decided once
// on the thread that ran the job, then only read.
class TOutcome
{
public:
    TOutcome(TTranslation translation) : FValue(std::move(translation)) {}
    TOutcome(TFailure failure) : FValue(std::move(failure)) {}

    // Null when the outcome is the other one. The text may be moved out.
    TTranslation* Translation() { return std::get_if<TTranslation>(&FValue); }
    const TTranslation* Translation() const { return std::get_if<TTranslation>(&FValue); }
    TFailure* Failure() { return std::get_if<TFailure>(&FValue); }
    const TFailure* Failure() const { return std::get_if<TFailure>(&FValue); }

    // What the status bar says: the translation's notice or the failure's
    // cause; empty when there is nothing to say.
    const QString& StatusText() const;

    // No answer came and nothing was translated offline instead: the
    // exchange with the service failed.
    bool ExchangeFailed() const;

private:
    std::variant<TTranslation, TFailure> FValue;
};

// What the status bar and the terminal tool say about an offline
// translation that stood in for the service.
QString OfflineNotice(const THttpError& serviceFailure, const TFailureContext& context);

// The outcome of one request: the service's answer read, or its failure with
// the offline engine's translation or why there is none.
TOutcome DecideOutcome(TFetchOutcome fetched, const TFailureContext& context);

// A failure inside the program, outside the exchange (`what` in UTF-8).
TOutcome InternalFailure(const char* what);
