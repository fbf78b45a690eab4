#include "translate/curlloader.h"

#include "platform/sharedlibrary.h"

#include <atomic>
#include <cstring>
#include <mutex>

QByteArray CurlLibraryName()
{
    const QByteArray name = qgetenv("PARLINO_TEST_CURL_LIBRARY");
    return name.isEmpty() ? QByteArrayLiteral("libcurl.so.4") : name;
}

bool LoadCurlApi(const QByteArray& name, TCurlApi* api, QString* error)
{
    void* library = OpenSharedLibrary(name, error);
    if (!library)
        return false;
    bool complete = true;
    const auto Resolve = [&](auto& function, const char* symbol) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            SharedLibrarySymbol(library, symbol));
        if (!function && complete) {
            complete = false;
            if (error)
                *error =
                    QStringLiteral("%1 has no %2").arg(QString::fromLocal8Bit(name), QLatin1String(symbol));
        }
    };
    Resolve(api->GlobalInit, "curl_global_init");
    Resolve(api->VersionInfo, "curl_version_info");
    Resolve(api->EasyInit, "curl_easy_init");
    Resolve(api->EasyCleanup, "curl_easy_cleanup");
    Resolve(api->EasySetopt, "curl_easy_setopt");
    Resolve(api->EasyPerform, "curl_easy_perform");
    Resolve(api->EasyGetinfo, "curl_easy_getinfo");
    Resolve(api->EasyStrerror, "curl_easy_strerror");
    Resolve(api->SlistAppend, "curl_slist_append");
    Resolve(api->SlistFreeAll, "curl_slist_free_all");
    return complete;
}

namespace {

std::atomic<const TCurlApi*> LinkedApi{nullptr};

} // namespace

void UseLinkedCurl(const TCurlApi& api)
{
    static TCurlApi linked;
    linked = api;
    LinkedApi = &linked;
}

const TCurlApi* Curl(QString* error)
{
    static std::once_flag once;
    static TCurlApi api;
    static bool loaded = false;
    static QString loadError;
    std::call_once(once, [] {
        if (const TCurlApi* linked = LinkedApi.load()) {
            api = *linked;
            loaded = true;
        } else {
            loaded = LoadCurlApi(CurlLibraryName(), &api, &loadError);
        }
        // OpenSSL's global set-up comes with this, so it too waits for the
        // first request.
        if (loaded && api.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            loaded = false;
            loadError = QStringLiteral("libcurl could not be initialised");
        }
    });
    if (!loaded && error)
        *error = loadError;
    return loaded ? &api : nullptr;
}

bool CurlUsesOpenSsl(const TCurlApi& api)
{
    const curl_version_info_data* info = api.VersionInfo(CURLVERSION_NOW);
    return info && (info->features & CURL_VERSION_SSL) && info->ssl_version &&
           std::strstr(info->ssl_version, "OpenSSL") != nullptr;
}
