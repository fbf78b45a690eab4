#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A shared library opened at run time by file name or soname, with the
// dynamic loader's usual search. It stays loaded for the life of the process.
// Returns nullptr and fills `error` when it cannot be loaded.
void* OpenSharedLibrary(const QByteArray& name, QString* error = nullptr);

// The address of `symbol` in a library from OpenSharedLibrary, or nullptr.
void* SharedLibrarySymbol(void* library, const char* symbol);

// The files of every shared object mapped into this process, the program
// itself excluded.
QStringList LoadedSharedObjects();

// What tells one version of a file from another without reading it.
struct TFileIdentity
{
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;

    bool operator==(const TFileIdentity&) const = default;
};

// The identity of the file at `path` (links followed), or nullopt when it
// cannot be had.
std::optional<TFileIdentity> FileIdentityOf(const QString& path);
