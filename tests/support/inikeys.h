#pragma once

#include "settings/inifile.h"
#include "settings/settings.h"

// One key of a settings file read or written at a time, the way the program
// reads and writes many, for tests that set up or check a single key.

inline QString ReadStringKey(const QString& path, const QString& section, const QString& key)
{
    return TIniSnapshot::Read(path).ReadString(section, key);
}

inline std::int32_t ReadIntegerKey(const QString& path, const QString& section, const QString& key)
{
    return TIniSnapshot::Read(path).ReadInteger(section, key);
}

inline bool ReadBoolKey(const QString& path, const QString& section, const QString& key)
{
    return TIniSnapshot::Read(path).ReadBool(section, key);
}

inline void WriteStringKey(const QString& path, const QString& section, const QString& key,
                           const QString& value)
{
    TIniBatch batch;
    batch.SetString(section, key, value);
    batch.Write(path);
}

inline void WriteIntegerKey(const QString& path, const QString& section, const QString& key,
                            std::int32_t value)
{
    TIniBatch batch;
    batch.SetInteger(section, key, value);
    batch.Write(path);
}

inline void WriteBoolKey(const QString& path, const QString& section, const QString& key, bool value)
{
    TIniBatch batch;
    batch.SetBool(section, key, value);
    batch.Write(path);
}

inline void WriteSetting(const QString& path, const TParams& params, TSettingKey key)
{
    WriteSettings(path, params, {key});
}
