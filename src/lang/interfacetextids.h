#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>

// The interface texts, in the order they stand in every block of the language
// document. This is the one list of them: the enumeration, its count and the
// item ids below are made from it, and tools/langdoc reads it to lay out the
// tables and the document, so keep to one X(id) per line. An id is the item id
// in the document, exactly, letter case included.
#define PARLINO_INTERFACE_TEXTS(X)                                                                           \
    X(Source)                                                                                                \
    X(Target)                                                                                                \
    X(Trans)                                                                                                 \
    X(Pleasewait)                                                                                            \
    X(Help)                                                                                                  \
    X(Options)                                                                                               \
    X(About)                                                                                                 \
    X(Contactus)                                                                                             \
    X(Visithome)                                                                                             \
    X(Open)                                                                                                  \
    X(Close)                                                                                                 \
    X(Preferences)                                                                                           \
    X(AutoRun)                                                                                               \
    X(Minimize)                                                                                              \
    X(AutoPaste)                                                                                             \
    X(AutoCopy)                                                                                              \
    X(InterfaceLanguage)                                                                                     \
    X(SelectLanguage)                                                                                        \
    X(FontSize)                                                                                              \
    X(Default)                                                                                               \
    X(Connection)                                                                                            \
    X(ProxySettings)                                                                                         \
    X(NoProxy)                                                                                               \
    X(ManuallyProxy)                                                                                         \
    X(Address)                                                                                               \
    X(Port)                                                                                                  \
    X(Username)                                                                                              \
    X(Password)

enum class InterfaceTextId
{
#define PARLINO_INTERFACE_TEXT_ENUMERATOR(id) id,
    PARLINO_INTERFACE_TEXTS(PARLINO_INTERFACE_TEXT_ENUMERATOR)
#undef PARLINO_INTERFACE_TEXT_ENUMERATOR
};

// Every id in block order.
inline constexpr std::array AllInterfaceTextIds{
#define PARLINO_INTERFACE_TEXT_VALUE(id) InterfaceTextId::id,
    PARLINO_INTERFACE_TEXTS(PARLINO_INTERFACE_TEXT_VALUE)
#undef PARLINO_INTERFACE_TEXT_VALUE
};

inline constexpr int InterfaceTextIdCount = static_cast<int>(AllInterfaceTextIds.size());

// The item id that names `id` in the document, e.g. "Pleasewait".
QByteArray InterfaceTextIdName(InterfaceTextId id);

// The interface text an item id names. The match is exact, letter case
// included; any other id is a language code.
std::optional<InterfaceTextId> InterfaceTextIdFromName(QByteArrayView name);
