#pragma once

#include <QString>
#include <stdexcept>

// A translation that did not come about for a reason other than the exchange
// with the service (which throws THttpError). what() is the message in UTF-8.
class TEngineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    QString Text() const { return QString::fromUtf8(what()); }
};

// One way of turning text into its translation. Language codes are Parlino's
// own ("en", "zh-CN", "auto"); text uses CR LF between lines, and so does the
// translation.
class ITranslateEngine
{
public:
    virtual ~ITranslateEngine() = default;

    // One call at a time, on any thread. Throws THttpError when the service
    // could not be used, TEngineError for every other failure.
    virtual QString Translate(const QString& text, const QString& sourceLang, const QString& targetLang) = 0;

    // Any thread: ends a running translation soon, with an error.
    virtual void Abort() = 0;
};
