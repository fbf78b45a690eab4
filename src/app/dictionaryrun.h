#pragma once

#include "translate/dictionary.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class IHttpClient;
class QThread;

// The dictionary card's request beside the window's translation: at most one
// card the window waits for, on a thread and a client of its own (the
// window's client belongs to its translation jobs). A card given up on is
// aborted and ends on its own; its result is dropped.
class TDictionaryRun final : public QObject
{
    Q_OBJECT

public:
    TDictionaryRun() = default;
    // Aborts the cards still running and waits for their threads, which an
    // abort ends at once.
    ~TDictionaryRun() override;
    TDictionaryRun(const TDictionaryRun&) = delete;
    TDictionaryRun& operator=(const TDictionaryRun&) = delete;

    // The language the part-of-speech names come in.
    void SetInterfaceLanguage(const QString& code) { FInterfaceLang = code; }
    // Gives up the card being waited for and asks for the card of `text`
    // with a client like `like` (same kind, same proxy). False when `like`
    // has no such client, and nothing is asked.
    bool Start(const IHttpClient& like, const QString& serviceBaseUrl, const QString& text,
               const QString& sourceLang, const QString& targetLang);
    // Gives up the card being waited for, without waiting.
    void Abandon();
    bool Running() const { return FCurrent != 0; }

signals:
    // The card of `text` has come; an empty or unreadable card, or a failed
    // request, gives NoCard instead.
    void CardReady(const TDictionaryCard& card, const QString& text);
    void NoCard();

private:
    struct TJob
    {
        std::unique_ptr<IHttpClient> Http;
        QThread* Thread = nullptr;
        quint64 Number = 0;
    };

    void Finished(quint64 number, const std::optional<TDictionaryCard>& card, const QString& text);
    void Ended(const TJob* job);

    // The client of the last job that ended, kept for the next card, so
    // that its connection to the service is used again.
    std::unique_ptr<IHttpClient> FIdle;

    QString FInterfaceLang = QStringLiteral("en");
    std::vector<std::unique_ptr<TJob>> FJobs;
    quint64 FNumber = 0;
    // The card the window waits for; 0 for none.
    quint64 FCurrent = 0;
};
