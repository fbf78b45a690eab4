#include "platform/printserver.h"

#include "platform/sharedlibrary.h"

namespace {

// IPP's successful status codes (<cups/ipp.h>); everything above is an error.
constexpr int LastSuccessfulIppStatus = 0x00FF;

using TCupsLastError = int (*)();
using TCupsLastErrorString = const char* (*)();

struct TCupsStatus
{
    TCupsLastError LastError = nullptr;
    TCupsLastErrorString LastErrorString = nullptr;
};

const TCupsStatus& Cups()
{
    static const TCupsStatus status = [] {
        // The library Qt's print support already loaded; the same instance,
        // so the same per-thread status.
        void* library = OpenSharedLibrary("libcups.so.2");
        TCupsStatus s;
        s.LastError = reinterpret_cast<TCupsLastError>(SharedLibrarySymbol(library, "cupsLastError"));
        s.LastErrorString =
            reinterpret_cast<TCupsLastErrorString>(SharedLibrarySymbol(library, "cupsLastErrorString"));
        return s;
    }();
    return status;
}

} // namespace

QString LastPrintJobRefusal()
{
    const TCupsStatus& cups = Cups();
    if (!cups.LastError || !cups.LastErrorString || cups.LastError() <= LastSuccessfulIppStatus)
        return {};
    const QString reason = QString::fromUtf8(cups.LastErrorString());
    return reason.isEmpty() ? QStringLiteral("the print server refused the job") : reason;
}
