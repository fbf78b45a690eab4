// https_server: the test server on 127.0.0.1 for whole-program benchmarks. It
// answers every request with the same short translation, or with the JSON
// answer in a file, prints its base URL and serves until standard input closes.
//   https_server [answer file]

#include "testserver.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TTestHttpsServer server;
    if (argc > 1) {
        QFile answer(QString::fromLocal8Bit(argv[1]));
        if (!answer.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "https_server: cannot read %s\n", argv[1]);
            return 1;
        }
        server.AnswerAlways(TReply::Json(answer.readAll()));
    } else {
        server.AnswerAlways(TReply::Json(R"([[["Hallo Welt","Hello world",null,null,10]],null,"en"])"));
    }
    std::printf("%s\n", server.BaseUrl().toUtf8().constData());
    std::fflush(stdout);
    // The server has a thread of its own; this one only waits.
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}
