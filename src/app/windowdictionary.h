#pragma once

#include <QObject>
#include <QString>
#include <functional>

class IHttpClient;
class TDictionaryPanel;
class TDictionaryRun;
struct TMainControls;

// The main window's dictionary card: asked for after the service's
// translation of a word or a short phrase, shown under the result pane,
// gone when anything newer happens to the source or the translation.
class TWindowDictionary final : public QObject
{
public:
    // `translate` places a text in the source pane and translates it, as
    // text from outside is (the spelling suggestion).
    TWindowDictionary(TMainControls& ui, const IHttpClient& http,
                      std::function<void(const QString&)> translate);
    ~TWindowDictionary() override;

    void SetInterfaceLanguage(const QString& code);
    // The service has translated `text`: asks for its card when the setting
    // is on and the text is a word or a short phrase.
    void Translated(const QString& text, const QString& sourceLang, const QString& targetLang,
                    const QString& serviceBaseUrl);
    // A new translation, a cancel: the card and its request are given up.
    void Hide();

    TDictionaryPanel* Panel() const { return FPanel; }

private:
    const IHttpClient& FHttp;
    TDictionaryPanel* FPanel = nullptr;
    TDictionaryRun* FRun = nullptr;
};
