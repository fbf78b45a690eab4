#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The service's answer read as a translation: the first element of the
// top-level JSON array is the list of segments, and the first element of
// every segment a piece of the translation. Nothing when the answer does not
// read that way (not UTF-8, not JSON, not that shape). A leading byte-order
// mark is dropped. Never throws.
std::optional<QString> ParseTranslation(QByteArrayView answer);
