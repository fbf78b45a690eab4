// One libFuzzer target; PARLINO_FUZZ_ENTRY names its entry point.
#include "entrypoints.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ParlinoFuzz::PARLINO_FUZZ_ENTRY(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}
