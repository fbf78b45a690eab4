#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

// Where a request failed, so that the outcome can be decided and the user
// told why in plain words.
enum class THttpFailureKind
{
    Other,
    // The host's name could not be resolved.
    Resolve,
    // No connection to the host (Detail: the system's reason).
    Connect,
    // The proxy: its name, no connection, or it would not tunnel (Detail:
    // what libcurl says).
    ProxyResolve,
    ProxyConnect,
    ProxyRefused,
    // The proxy answered the tunnel request with a refusal (Status().Code):
    // 407 asks for a user name and password, anything else refuses.
    ProxyAnswered,
    // What answered at the proxy's address is no HTTP proxy.
    ProxyNotProxy,
    // No answer within a limit (Seconds).
    TimedOut,
    // The peer closed the connection without a complete answer.
    Closed,
    // The connection broke while the request was sent or the answer read
    // (Detail: the system's reason).
    Broken,
    // An answer that is not success (Status()).
    Status,
    // The secure connection could not be set up (Detail: why).
    Tls,
};

// The detail of a Broken failure when the peer reset the connection.
inline constexpr char ConnectionResetDetail[] = "the connection was reset";

// The status of a refused answer.
struct THttpStatus
{
    int Code = 0;
    // The reason phrase of the server's status line; empty without one.
    QString Reason;
};

// A failed request. Kind() says where it failed; what() says what happened
// in libcurl's or the client's own words, for those who ask for details.
class THttpError : public std::runtime_error
{
public:
    explicit THttpError(const std::string& text, THttpFailureKind kind = THttpFailureKind::Other,
                        QString detail = QString(), int seconds = 0)
        : std::runtime_error(text), FKind(kind), FDetail(std::move(detail)), FSeconds(seconds)
    {}
    THttpError(const std::string& text, THttpStatus status)
        : std::runtime_error(text), FKind(THttpFailureKind::Status), FStatus(std::move(status))
    {}
    QString Text() const { return QString::fromUtf8(what()); }

    THttpFailureKind Kind() const { return FKind; }
    const QString& Detail() const { return FDetail; }
    int Seconds() const { return FSeconds; }
    // Code 0 unless Kind() is Status or ProxyAnswered.
    const THttpStatus& Status() const { return FStatus; }

    // The proxy's refusal of a tunnel with status `code`.
    static THttpError ProxyAnswer(const std::string& text, int code, QString detail)
    {
        THttpError error(text, THttpFailureKind::ProxyAnswered, std::move(detail));
        error.FStatus.Code = code;
        return error;
    }

private:
    THttpFailureKind FKind;
    QString FDetail;
    int FSeconds = 0;
    THttpStatus FStatus;
};

struct TProxySettings
{
    QString Server;
    int Port = 0;
    QString UserName;
    QString Password;

    bool operator==(const TProxySettings&) const = default;
};

// What a translation job needs of an HTTP client. The window owns one; the
// worker thread uses it only while its job runs.
class IHttpClient
{
public:
    virtual ~IHttpClient() = default;

    // Main thread, before each job: the browser-like request headers.
    virtual void PrepareRequestHeaders() = 0;

    // Both return the body of a successful answer and throw THttpError.
    virtual QByteArray Get(const QByteArray& url) = 0;
    virtual QByteArray Post(const QByteArray& url, const QByteArray& body) = 0;

    // Takes effect from the next request; a running one keeps its proxy.
    virtual void SetProxy(const TProxySettings& proxy) = 0;
    virtual TProxySettings Proxy() const = 0;

    // Any thread: ends a running request soon, with an error.
    virtual void Abort() = 0;

    // Main thread: a new client of the same kind with this one's proxy, for
    // requests that run beside this client's (the dictionary card); none
    // when there is no such client (a test's stand-in).
    virtual std::unique_ptr<IHttpClient> Sibling() const { return nullptr; }
};

// The client over one libcurl easy handle, so a kept-alive connection serves
// the next request. Certificates are verified against the system's trust
// store plus the authority named by PARLINO_CA_FILE, if set.
class THttpClient final : public IHttpClient
{
public:
    THttpClient();
    ~THttpClient() override;
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    void PrepareRequestHeaders() override;
    QByteArray Get(const QByteArray& url) override;
    QByteArray Post(const QByteArray& url, const QByteArray& body) override;
    void SetProxy(const TProxySettings& proxy) override;
    TProxySettings Proxy() const override;
    void Abort() override;
    std::unique_ptr<IHttpClient> Sibling() const override;

    // Limits against a silent, slow or endless server. Defaults: 30 s to
    // connect, 60 s without a byte of the answer, 120 s for the whole request,
    // at least 16 bytes a second over any 60 s, 32 MiB of answer. A time limit
    // ends the request with a THttpFailureKind::TimedOut error.
    void SetConnectTimeout(std::chrono::milliseconds timeout);
    void SetStallTimeout(std::chrono::milliseconds timeout);
    void SetRequestTimeout(std::chrono::milliseconds timeout);
    void SetMinTransferSpeed(long bytesPerSecond, std::chrono::seconds period);
    void SetMaxAnswerSize(qsizetype bytes);

    // The Referer sent with every request.
    static constexpr char Referer[] = "translate.google.com";
    static constexpr char UserAgent[] = "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.13 "
                                        "(KHTML, like Gecko) Chrome/9.0.597.67 Safari/534";

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Reads a server's status line ("HTTP/1.1 429 Too Many Requests": a version
// of one to three digits and dots, three digits, the reason phrase
// optional). Anything else, a leading blank too, reads as none.
std::optional<THttpStatus> ReadHttpStatus(std::string_view text);
