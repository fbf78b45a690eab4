#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The start-up check that libcurl does TLS with OpenSSL, made without loading
// libcurl into the program: a short-lived child process loads it and answers,
// and the answer is kept in a cache file with the identity of every file it
// rests on (libcurl, the libraries it loads, the program, the loader's cache),
// so later starts only compare those identities.

// Set in the environment of the child that answers.
inline constexpr char TlsProbeVariable[] = "PARLINO_TLS_PROBE";

// The child's side: loads libcurl and writes its answer to standard output.
// Returns the exit code.
int RunTlsProbe();

// The answer of a child, as RunTlsProbe writes it.
struct TTlsProbeAnswer
{
    bool UsesOpenSsl = false;
    // One line per file: device, inode, size, modification time, path.
    QStringList FileLines;
};

// Parses the output of RunTlsProbe; nullopt when it is not one.
std::optional<TTlsProbeAnswer> ParseTlsProbeAnswer(const QByteArray& output);

// Runs `program` with TlsProbeVariable set and reads its answer.
std::optional<TTlsProbeAnswer> ProbeTlsInChild(const QString& program);

// The cached answer from `cacheFile` while the library name, the loader's
// search path and every recorded file are unchanged; otherwise asks `probe`
// and records its answer together with the identity of `extraFiles`. A probe
// that gives no answer counts as no OpenSSL and is not recorded. Anything but
// a regular file at `cacheFile` (a FIFO, a device) counts as no cached answer
// and is left in place.
bool CachedTlsCheck(const QString& cacheFile, const QStringList& extraFiles,
                    const std::function<std::optional<TTlsProbeAnswer>()>& probe);

// The window program's check: the cache in $XDG_CACHE_HOME/Parlino (a relative
// value ignored), the child being the running program itself.
bool HttpTlsAvailableCached();
