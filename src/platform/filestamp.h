#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// One version of a file, told without reading it: the file itself (device and
// inode, so a replacement by rename is another file), its size and its
// modification time to the nanosecond.
struct TFileStamp
{
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;

    bool operator==(const TFileStamp&) const = default;
};

// Empty when there is no file at `path` or it cannot be examined.
std::optional<TFileStamp> FileStamp(const QString& path);
