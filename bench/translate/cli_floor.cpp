// The least a Qt program that translates from a terminal pays: Qt Core and
// libcurl loaded, a QCoreApplication, and the one request parlino-translate
// makes, with the same trust set (the extra authority as a file, the system's
// as a folder). bench/cli.sh runs it as a second reference beside curl.
//   cli_floor   (PARLINO_SERVICE_URL and PARLINO_CA_FILE set)

#include <QByteArray>
#include <QCoreApplication>
#include <cstdio>
#include <curl/curl.h>

namespace {

size_t Collect(char* data, size_t size, size_t count, void* answer)
{
    static_cast<QByteArray*>(answer)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray url =
        qgetenv("PARLINO_SERVICE_URL") + "/translate_a/single?client=gtx&sl=en&tl=de&dt=t&q=Hello%20world";
    const QByteArray authority = qgetenv("PARLINO_CA_FILE");
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return 1;
    CURL* curl = curl_easy_init();
    if (!curl)
        return 1;
    QByteArray answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_CAINFO, authority.constData());
    curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK)
        return 1;
    std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
    return 0;
}
