#pragma once

#include <QByteArray>
#include <QString>
#include <curl/curl.h>

// The libcurl functions the program uses, resolved from the library at run
// time: the window program pays for libcurl and its TLS libraries only when
// the first request is made.
struct TCurlApi
{
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_version_info) VersionInfo = nullptr;
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_easy_setopt) EasySetopt = nullptr;
    decltype(&curl_easy_perform) EasyPerform = nullptr;
    decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&curl_slist_append) SlistAppend = nullptr;
    decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
};

// The library the program loads: libcurl.so.4, or the one named by
// PARLINO_TEST_CURL_LIBRARY, through which tests offer a libcurl built with
// another TLS backend.
QByteArray CurlLibraryName();

// Loads `name` and resolves every function of TCurlApi; false with `error`
// filled when the library or one of its functions is missing.
bool LoadCurlApi(const QByteArray& name, TCurlApi* api, QString* error);

// The process's libcurl (CurlLibraryName), loaded and globally initialised on
// the first call from any thread; nullptr with `error` filled when it cannot
// be loaded.
const TCurlApi* Curl(QString* error = nullptr);

// Makes Curl() use the functions of a libcurl the program links (see
// LinkedCurlApi) instead of loading one. Call before the first Curl().
void UseLinkedCurl(const TCurlApi& api);

// The table over the libcurl the including program links. Inline, so only
// programs that call it link libcurl.
inline TCurlApi LinkedCurlApi()
{
    return {&curl_global_init,  &curl_version_info,  &curl_easy_init,    &curl_easy_cleanup,
            &curl_easy_setopt,  &curl_easy_perform,  &curl_easy_getinfo, &curl_easy_strerror,
            &curl_slist_append, &curl_slist_free_all};
}

// Whether the libcurl behind `api` does TLS with OpenSSL. Needs no global
// initialisation.
bool CurlUsesOpenSsl(const TCurlApi& api);
