#include "platform/sharedlibrary.h"

#include <QFile>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

void* OpenSharedLibrary(const QByteArray& name, QString* error)
{
    // Lazy binding: only the few functions the caller resolves are bound.
    void* library = dlopen(name.constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!library && error) {
        const char* text = dlerror();
        *error = text ? QString::fromLocal8Bit(text)
                      : QStringLiteral("cannot load %1").arg(QString::fromLocal8Bit(name));
    }
    return library;
}

void* SharedLibrarySymbol(void* library, const char* symbol)
{
    return library ? dlsym(library, symbol) : nullptr;
}

QStringList LoadedSharedObjects()
{
    QStringList paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The program itself and the kernel's vDSO come without a file name.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &paths);
    return paths;
}

std::optional<TFileIdentity> FileIdentityOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    TFileIdentity id;
    id.Device = st.st_dev;
    id.Inode = st.st_ino;
    id.Size = st.st_size;
    id.ModifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return id;
}
