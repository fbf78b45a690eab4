#pragma once

#include "settings/settings.h"
#include "translate/httpclient.h"

// Hands the proxy fields of `params` to the client. A port that is not a whole
// number throws std::runtime_error "'<port>' is not a valid integer value",
// one outside 1-65535 "'<port>' is not a valid port number (1-65535)"; the
// server is set by then, the port and credentials keep their old values.
void ApplyProxySettings(IHttpClient& http, const TParams& params);

// Whole-number conversion of a typed port: optional sign, decimal digits or
// 0x/$ hexadecimal, within 32 bits, surrounding spaces allowed.
bool ParseIntegerText(const QString& text, int& value);

// Whether ApplyProxySettings takes the text as a port: a whole number from 1
// to 65535.
bool IsProxyPort(const QString& text);
