#include "translate/httpclient.h"

#include "lang/programtexts.h"
#include "translate/curlloader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The system's trust store plus the test or mirror authority named by
// PARLINO_CA_FILE; all empty when that variable is unset, so libcurl's own
// defaults apply.
struct TTrustStore
{
    // The extra authority as a file and the system's authorities as a folder
    // of links named by subject hash, which OpenSSL consults only for the
    // issuers it meets; parsing the whole bundle costs about 27 ms a run.
    std::string CaFile;
    std::string CaPath;
    // Where there is no such folder: the system bundle and the extra
    // authority in one.
    QByteArray Bundle;
};

// "<8 hex digits>.<n>", as c_rehash and update-ca-certificates name them.
bool IsHashName(const QString& name)
{
    if (name.size() < 10 || name.at(8) != QLatin1Char('.'))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool digit = c >= u'0' && c <= u'9';
        if (i < 8 ? !(digit || (c >= u'a' && c <= u'f')) : (i > 8 && !digit))
            return false;
    }
    return true;
}

bool IsHashedCertificateFolder(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::System);
    while (it.hasNext()) {
        if (IsHashName(it.nextFileInfo().fileName()))
            return true;
    }
    return false;
}

TTrustStore ExtraTrustStore(const TCurlApi& curl, CURL* handle)
{
    TTrustStore store;
    const QString extra = qEnvironmentVariable("PARLINO_CA_FILE");
    if (extra.isEmpty())
        return store;
    // Left out, the authority would fail every request with a certificate
    // error that does not say why.
    const auto refuse = [&extra](const QString& reason) {
        return THttpError(QStringLiteral("PARLINO_CA_FILE names \"%1\", which cannot be read: %2")
                              .arg(extra, reason)
                              .toStdString());
    };
    const QFileInfo extraInfo(extra);
    if (extraInfo.exists() && !extraInfo.isFile())
        throw refuse(QStringLiteral("not a file"));
    QFile file(extra);
    if (!file.open(QIODevice::ReadOnly))
        throw refuse(file.errorString());
    char* reported = nullptr;
    const QString folder = curl.EasyGetinfo(handle, CURLINFO_CAPATH, &reported) == CURLE_OK && reported
                               ? QString::fromLocal8Bit(reported)
                               : QStringLiteral("/etc/ssl/certs");
    if (IsHashedCertificateFolder(folder)) {
        store.CaFile = QFile::encodeName(extra).toStdString();
        store.CaPath = QFile::encodeName(folder).toStdString();
        return store;
    }
    QByteArray& bundle = store.Bundle;
    const curl_version_info_data* info = curl.VersionInfo(CURLVERSION_NOW);
    if (info->cainfo) {
        QFile system(QString::fromLocal8Bit(info->cainfo));
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll() + '\n';
    }
    bundle += file.readAll();
    return store;
}

struct TCurlList
{
    const TCurlApi& FApi;
    curl_slist* FList = nullptr;
    explicit TCurlList(const TCurlApi& api) : FApi(api) {}
    ~TCurlList() { FApi.SlistFreeAll(FList); }
    TCurlList(const TCurlList&) = delete;
    TCurlList& operator=(const TCurlList&) = delete;
    void Append(const char* line) { FList = FApi.SlistAppend(FList, line); }
};

} // namespace

struct THttpClient::TImpl
{
    // Both made by the first request, on the thread that runs it.
    const TCurlApi* FApi = nullptr;
    CURL* FCurl = nullptr;
    TTrustStore FTrust;

    // Set from the main thread, read when a request starts.
    mutable std::mutex FConfigMutex;
    TProxySettings FProxy;
    std::vector<std::string> FHeaders;
    std::string FUserAgent;
    std::string FReferer;
    std::chrono::milliseconds FConnectTimeout{30'000};
    std::chrono::milliseconds FStallTimeout{60'000};
    std::chrono::milliseconds FRequestTimeout{120'000};
    long FMinSpeed = 16;
    std::chrono::seconds FMinSpeedPeriod{60};
    qsizetype FMaxAnswer = qsizetype{32} * 1024 * 1024;

    std::atomic<bool> FAborted{false};
    std::mutex FRequestMutex;

    // State of the request in flight.
    QByteArray FBody;
    std::string FStatusLine;
    bool FTooLarge = false;
    bool FStalled = false;
    Clock::time_point FLastProgress;
    curl_off_t FLastBytes = 0;
    std::chrono::milliseconds FStallLimit{};
    qsizetype FAnswerLimit = 0;

    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);

    void EnsureHandle();
    QByteArray Perform(const QByteArray& url, const QByteArray* postBody);
};

void THttpClient::TImpl::EnsureHandle()
{
    if (FCurl)
        return;
    QString error;
    FApi = Curl(&error);
    if (!FApi)
        throw THttpError(ProgramText(ProgramTextId::HttpLibraryMissing).arg(error).toStdString());
    FCurl = FApi->EasyInit();
    if (!FCurl)
        throw THttpError(ProgramText(ProgramTextId::HttpCannotStart).toStdString());
    try {
        FTrust = ExtraTrustStore(*FApi, FCurl);
    } catch (...) {
        // Refused again at the next request, never left out.
        FApi->EasyCleanup(FCurl);
        FCurl = nullptr;
        throw;
    }
}

size_t THttpClient::TImpl::OnWrite(char* data, size_t size, size_t count, void* self)
{
    auto* d = static_cast<TImpl*>(self);
    const size_t bytes = size * count;
    // libcurl's own size limit does not stop an answer of unknown length.
    if (bytes > static_cast<size_t>(d->FAnswerLimit - d->FBody.size())) {
        d->FTooLarge = true;
        return 0;
    }
    if (d->FBody.isEmpty()) {
        // Room for the whole answer when its length is known: a large answer
        // grown piece by piece is copied again and again.
        curl_off_t length = -1;
        if (d->FApi->EasyGetinfo(d->FCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0 && length <= d->FAnswerLimit)
            d->FBody.reserve(static_cast<qsizetype>(length));
    }
    d->FBody.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

size_t THttpClient::TImpl::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* d = static_cast<TImpl*>(self);
    const size_t bytes = size * count;
    if (bytes > 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        std::string line(data, bytes);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        d->FStatusLine = std::move(line);
    }
    return bytes;
}

int THttpClient::TImpl::OnProgress(void* self, curl_off_t, curl_off_t dlNow, curl_off_t, curl_off_t ulNow)
{
    auto* d = static_cast<TImpl*>(self);
    if (d->FAborted)
        return 1;
    const auto now = Clock::now();
    if (dlNow + ulNow != d->FLastBytes) {
        d->FLastBytes = dlNow + ulNow;
        d->FLastProgress = now;
    } else if (now - d->FLastProgress > d->FStallLimit) {
        d->FStalled = true;
        return 1;
    }
    return 0;
}

QByteArray THttpClient::TImpl::Perform(const QByteArray& url, const QByteArray* postBody)
{
    std::lock_guard requestLock(FRequestMutex);
    EnsureHandle();
    const TCurlApi& curl = *FApi;

    TProxySettings proxy;
    TCurlList headers(curl);
    std::string userAgent;
    std::string referer;
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds requestTimeout;
    long minSpeed = 0;
    std::chrono::seconds minSpeedPeriod;
    {
        std::lock_guard lock(FConfigMutex);
        proxy = FProxy;
        for (const std::string& h : FHeaders)
            headers.Append(h.c_str());
        userAgent = FUserAgent;
        referer = FReferer;
        connectTimeout = FConnectTimeout;
        requestTimeout = FRequestTimeout;
        minSpeed = FMinSpeed;
        minSpeedPeriod = FMinSpeedPeriod;
        FStallLimit = FStallTimeout;
        FAnswerLimit = FMaxAnswer;
    }
    // libcurl adds "Expect: 100-continue" to larger POSTs by itself.
    headers.Append("Expect:");

    FBody.clear();
    FStatusLine.clear();
    FTooLarge = false;
    FStalled = false;
    FLastBytes = 0;
    FLastProgress = Clock::now();

    CURL* c = FCurl;
    // However the call ends, the handle keeps no pointer into its buffers.
    struct TResetOnExit
    {
        const TCurlApi& FApi;
        CURL* FCurl;
        ~TResetOnExit()
        {
            FApi.EasySetopt(FCurl, CURLOPT_ERRORBUFFER, nullptr);
            FApi.EasySetopt(FCurl, CURLOPT_HTTPHEADER, nullptr);
            FApi.EasySetopt(FCurl, CURLOPT_POSTFIELDS, nullptr);
            FApi.EasySetopt(FCurl, CURLOPT_CAINFO_BLOB, nullptr);
        }
    } resetOnExit{curl, c};
    // An option libcurl refuses (a value out of its range, no memory) would
    // otherwise leave the previous request's value in place.
    const auto SetOption = [&curl, c](CURLoption option, auto value) {
        const CURLcode rc = curl.EasySetopt(c, option, value);
        if (rc != CURLE_OK)
            throw THttpError(ProgramText(ProgramTextId::HttpCannotPrepare)
                                 .arg(QString::fromUtf8(curl.EasyStrerror(rc)))
                                 .toStdString());
    };
    const std::string urlText = url.toStdString();
    SetOption(CURLOPT_URL, urlText.c_str());
    SetOption(CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(CURLOPT_FOLLOWLOCATION, 0L);
    SetOption(CURLOPT_NOSIGNAL, 1L);
    // An aborted request must not wait for a hanging name lookup to finish.
    SetOption(CURLOPT_QUICK_EXIT, 1L);
    SetOption(CURLOPT_HTTPHEADER, headers.FList);
    SetOption(CURLOPT_USERAGENT, userAgent.empty() ? nullptr : userAgent.c_str());
    SetOption(CURLOPT_REFERER, referer.empty() ? nullptr : referer.c_str());
    SetOption(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    // A server that drips its answer keeps the stall timer quiet; these end it.
    SetOption(CURLOPT_TIMEOUT_MS, static_cast<long>(requestTimeout.count()));
    SetOption(CURLOPT_LOW_SPEED_LIMIT, minSpeed);
    SetOption(CURLOPT_LOW_SPEED_TIME, static_cast<long>(minSpeedPeriod.count()));
    SetOption(CURLOPT_WRITEFUNCTION, &TImpl::OnWrite);
    SetOption(CURLOPT_WRITEDATA, this);
    SetOption(CURLOPT_HEADERFUNCTION, &TImpl::OnHeader);
    SetOption(CURLOPT_HEADERDATA, this);
    SetOption(CURLOPT_NOPROGRESS, 0L);
    SetOption(CURLOPT_XFERINFOFUNCTION, &TImpl::OnProgress);
    SetOption(CURLOPT_XFERINFODATA, this);
    if (!FTrust.CaFile.empty()) {
        SetOption(CURLOPT_CAINFO, FTrust.CaFile.c_str());
        SetOption(CURLOPT_CAPATH, FTrust.CaPath.c_str());
    } else if (!FTrust.Bundle.isEmpty()) {
        curl_blob blob{FTrust.Bundle.data(), static_cast<size_t>(FTrust.Bundle.size()), CURL_BLOB_NOCOPY};
        SetOption(CURLOPT_CAINFO_BLOB, &blob);
    }

    if (postBody) {
        SetOption(CURLOPT_POST, 1L);
        SetOption(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        SetOption(CURLOPT_POSTFIELDS, postBody->constData());
    } else {
        SetOption(CURLOPT_HTTPGET, 1L);
    }

    // An empty proxy string also keeps libcurl from taking one from the
    // environment: the program uses only the proxy the user configured.
    const std::string proxyHost = proxy.Server.toStdString();
    const std::string proxyUser = proxy.UserName.toStdString();
    const std::string proxyPassword = proxy.Password.toStdString();
    SetOption(CURLOPT_PROXY, proxyHost.c_str());
    SetOption(CURLOPT_PROXYPORT, static_cast<long>(proxy.Port));
    SetOption(CURLOPT_HTTPPROXYTUNNEL, 1L);
    SetOption(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    SetOption(CURLOPT_PROXYUSERNAME, proxyUser.c_str());
    SetOption(CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
    // More than one allowed method makes libcurl wait for the proxy's 407
    // before it sends any credentials.
    SetOption(CURLOPT_PROXYAUTH, static_cast<unsigned long>(CURLAUTH_ANY));

    char errorText[CURL_ERROR_SIZE] = {};
    SetOption(CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl.EasyPerform(c);

    long osErrno = 0;
    curl.EasyGetinfo(c, CURLINFO_OS_ERRNO, &osErrno);

    const bool viaProxy = !proxy.Server.isEmpty();
    const QString curlSays = QString::fromUtf8(errorText[0] ? errorText : curl.EasyStrerror(rc));
    // The system's reason in the words of a sentence ("connection refused").
    QString osSays = osErrno ? QString::fromLocal8Bit(std::strerror(static_cast<int>(osErrno))) : curlSays;
    if (!osSays.isEmpty())
        osSays[0] = osSays[0].toLower();
    const auto seconds = [](std::chrono::milliseconds limit) {
        return static_cast<int>((limit.count() + 999) / 1000);
    };
    const auto timedOut = [&](const QString& said) {
        // Before the connection stood, the connection limit ran out.
        double connected = 0;
        curl.EasyGetinfo(c, CURLINFO_CONNECT_TIME, &connected);
        const int limit = FStalled         ? seconds(FStallLimit)
                          : connected <= 0 ? seconds(connectTimeout)
                                           : seconds(requestTimeout);
        return THttpError(said.toStdString(), THttpFailureKind::TimedOut, QString(), limit);
    };
    const auto failed = [&curlSays](THttpFailureKind kind, const QString& detail = QString()) {
        return THttpError(curlSays.toStdString(), kind, detail);
    };

    // libcurl reports a tunnel the proxy refused, or an answer that is no
    // proxy's, as a failure to receive.
    long connectCode = 0;
    if (viaProxy && rc != CURLE_OK)
        curl.EasyGetinfo(c, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    if (viaProxy && (connectCode < 200 || connectCode >= 300)) {
        switch (rc) {
        case CURLE_PROXY:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
            if (connectCode != 0)
                throw THttpError::ProxyAnswer(curlSays.toStdString(), static_cast<int>(connectCode),
                                              curlSays);
            throw failed(THttpFailureKind::ProxyNotProxy, curlSays);
        default:
            break;
        }
    }

    switch (rc) {
    case CURLE_OK: {
        long code = 0;
        curl.EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 200 && code < 300)
            return std::move(FBody);
        THttpStatus status = ReadHttpStatus(FStatusLine).value_or(THttpStatus{});
        status.Code = static_cast<int>(code);
        const std::string line = FStatusLine.empty() ? "HTTP status " + std::to_string(code) : FStatusLine;
        throw THttpError(line, std::move(status));
    }
    case CURLE_OPERATION_TIMEDOUT:
        throw timedOut(curlSays);
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ETIMEDOUT)
            throw timedOut(curlSays);
        throw failed(viaProxy ? THttpFailureKind::ProxyConnect : THttpFailureKind::Connect, osSays);
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw failed(THttpFailureKind::ProxyResolve, curlSays);
    case CURLE_COULDNT_RESOLVE_HOST:
        throw failed(THttpFailureKind::Resolve, curlSays);
    case CURLE_PROXY:
        throw failed(THttpFailureKind::ProxyRefused, curlSays);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // The system's number may belong to an earlier call; libcurl's words
        // name what broke ("Recv failure: Connection reset by peer").
        throw failed(THttpFailureKind::Broken,
                     curlSays.contains(QLatin1String("reset"), Qt::CaseInsensitive) ||
                             curlSays.contains(QLatin1String("Broken pipe"))
                         ? QString::fromLatin1(ConnectionResetDetail)
                         : curlSays);
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        throw failed(THttpFailureKind::Closed);
    case CURLE_ABORTED_BY_CALLBACK:
        if (FStalled)
            throw timedOut(ProgramText(ProgramTextId::HttpStalled).arg(FStallLimit.count()));
        throw THttpError(ProgramText(ProgramTextId::HttpCancelled).toStdString());
    case CURLE_WRITE_ERROR:
        if (FTooLarge)
            throw THttpError(ProgramText(ProgramTextId::HttpTooLarge).arg(FAnswerLimit).toStdString());
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        throw failed(THttpFailureKind::Tls, curlSays);
    default:
        break;
    }
    throw failed(THttpFailureKind::Other);
}

THttpClient::THttpClient() : FImpl(std::make_unique<TImpl>()) {}

THttpClient::~THttpClient()
{
    if (FImpl->FCurl)
        FImpl->FApi->EasyCleanup(FImpl->FCurl);
}

void THttpClient::PrepareRequestHeaders()
{
    std::lock_guard lock(FImpl->FConfigMutex);
    // Nothing of an earlier request survives; the Host header is the URL's.
    FImpl->FHeaders = {
        "Connection: keep-alive",
        "Keep-Alive: 300",
        "Cache-Control: no-cache",
        "Pragma: no-cache",
        "Accept: */*",
        "Accept-Language: en",
        "Content-Type: application/x-www-form-urlencoded",
        // No decompressor is attached, so ask for the answer as it is.
        "Accept-Encoding: identity",
    };
    FImpl->FUserAgent = UserAgent;
    FImpl->FReferer = Referer;
    FImpl->FAborted = false;
}

QByteArray THttpClient::Get(const QByteArray& url)
{
    return FImpl->Perform(url, nullptr);
}

QByteArray THttpClient::Post(const QByteArray& url, const QByteArray& body)
{
    return FImpl->Perform(url, &body);
}

std::unique_ptr<IHttpClient> THttpClient::Sibling() const
{
    auto sibling = std::make_unique<THttpClient>();
    sibling->SetProxy(Proxy());
    return sibling;
}

void THttpClient::SetProxy(const TProxySettings& proxy)
{
    std::lock_guard lock(FImpl->FConfigMutex);
    FImpl->FProxy = proxy;
}

TProxySettings THttpClient::Proxy() const
{
    std::lock_guard lock(FImpl->FConfigMutex);
    return FImpl->FProxy;
}

void THttpClient::Abort()
{
    FImpl->FAborted = true;
}

void THttpClient::SetConnectTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(FImpl->FConfigMutex);
    FImpl->FConnectTimeout = timeout;
}

void THttpClient::SetStallTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(FImpl->FConfigMutex);
    FImpl->FStallTimeout = timeout;
}

void THttpClient::SetRequestTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(FImpl->FConfigMutex);
    FImpl->FRequestTimeout = timeout;
}

void THttpClient::SetMinTransferSpeed(long bytesPerSecond, std::chrono::seconds period)
{
    std::lock_guard lock(FImpl->FConfigMutex);
    FImpl->FMinSpeed = bytesPerSecond;
    FImpl->FMinSpeedPeriod = period;
}

void THttpClient::SetMaxAnswerSize(qsizetype bytes)
{
    std::lock_guard lock(FImpl->FConfigMutex);
    FImpl->FMaxAnswer = bytes;
}

std::optional<THttpStatus> ReadHttpStatus(std::string_view text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    constexpr std::string_view http = "HTTP/";
    if (!text.starts_with(http))
        return std::nullopt;
    const std::size_t space = text.find(' ', http.size());
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view version = text.substr(http.size(), space - http.size());
    if (version.empty() || version.size() > 3 ||
        !std::all_of(version.begin(), version.end(), [&](char c) { return isDigit(c) || c == '.'; }))
        return std::nullopt;
    const std::size_t codeAt = space + 1;
    const std::string_view code = text.substr(codeAt, 3);
    const std::string_view rest = text.substr(codeAt + code.size());
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), isDigit) ||
        (!rest.empty() && rest.front() != ' '))
        return std::nullopt;
    THttpStatus status;
    status.Code = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    if (!rest.empty())
        status.Reason =
            QString::fromUtf8(QByteArrayView(rest.data() + 1, static_cast<qsizetype>(rest.size() - 1)));
    return status;
}
