// https_server: the test server on 127.0.0.1 for whole-program benchmarks. It
// answers every request with the same short translation, prints its base URL
// and serves until standard input closes.

#include "testserver.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TTestHttpsServer server;
    server.AnswerAlways(TReply::Json(R"([[["Hallo Welt","Hello world",null,null,10]],null,"en"])"));
    std::printf("%s\n", server.BaseUrl().toUtf8().constData());
    std::fflush(stdout);
    // The server has a thread of its own; this one only waits.
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}
