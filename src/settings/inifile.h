#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// The settings file with the private-profile rules: section and key names
// match without regard to case, the first occurrence wins, a value read is at
// most 2047 bytes, a missing or unreadable file reads as empty. Each read and
// each write opens and closes the file, so every write is on disk at once and
// every read sees the current content.
//
// Only a regular file of at most MaxIniFileSize bytes is read: anything else
// (a device, a FIFO, a huge file) makes a read throw std::runtime_error with a
// message naming the file, and is never written over.
//
// Writes replace the file atomically and create it readable by its owner only
// (it may hold a proxy password). Writers in different threads or processes
// take turns, so none loses another's key. A failed write throws
// std::runtime_error with the message "Unable to write to <path>" and leaves
// the old file as it was.

// Keys written in one replacement of the file, in the order set: a
// failure leaves the file as it was, never with only some of them.
class TIniBatch final
{
public:
    void SetBool(const QString& section, const QString& key, bool value);
    void SetInteger(const QString& section, const QString& key, std::int32_t value);
    void SetString(const QString& section, const QString& key, const QString& value);
    // Throws std::runtime_error "Unable to write to <path>"; nothing is
    // written for an empty batch.
    void Write(const QString& path) const;

    struct TEntry
    {
        QString Section;
        QString Key;
        QByteArray Value;
    };

private:
    QList<TEntry> FEntries;
};

// The longest value a read returns, in bytes of the file's text.
inline constexpr int MaxIniValueLength = 2047;

// The largest settings file read; far above what the program writes.
inline constexpr qint64 MaxIniFileSize = 1024 * 1024;

// The file read once, for looking up keys.
class TIniSnapshot final
{
public:
    // Throws std::runtime_error as the key reads do for a refused file.
    static TIniSnapshot Read(const QString& path);
    // The content of a file, byte-order mark included if there is one.
    static TIniSnapshot FromBytes(const QByteArray& content);

    bool ReadBool(const QString& section, const QString& key) const;
    std::int32_t ReadInteger(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key) const;
    // Whether the key is present at all, even with an empty value.
    bool Contains(const QString& section, const QString& key) const;

private:
    struct TEntry
    {
        bool FIsSection = false;
        QString FName;
        qsizetype FValueStart = 0;
        qsizetype FValueLength = 0;
    };

    const TEntry* Find(const QString& section, const QString& key) const;

    QByteArray FContent;
    QList<TEntry> FEntries;
};
