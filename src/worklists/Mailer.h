#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace MailerSmtp {
struct Outcome;
}

// The mail component: a message with attachments goes to an SMTP server through libcurl when
// section [EMAIL] of KORVANRADIOLOGY.ini names one (key Server, "smtp://host:587" or
// "smtps://host"), otherwise it is written as an .eml file into the outbox folder (key Outbox,
// by default "outbox" in the settings folder) for the site's mail program to send. The server's
// account is key User; its password comes from the environment variable that key PasswordEnv
// names, or else from key Password. The password is never logged or shown. Each answer of the
// server is waited for at most key ReplyTimeout seconds (30 when not set); a server that stops
// taking the message is given up once the mail library finds it took nothing for that long, which
// the library measures over a few seconds more. A failure's words name the seconds the whole
// conversation took; a conversation that failed is not drawn out by a farewell to the server.
struct MailMessage
{
    QString sender; // an address, or "Name <address>"
    QStringList to;
    QString subject;
    QString body; // lines separated by CR LF
    QStringList attachments; // file paths
};

class Mailer
{
public:
    enum class Route { Smtp, Outbox };
    struct Delivery
    {
        Route route = Route::Outbox;
        QString where; // the server's address, or the .eml file written
        QStringList refused; // addresses the server refused, each with its words: "a@b (550 ...)"
    };

    // Checks that the mail can go out (the server's settings, or an outbox folder that can be
    // made). Throws RadError with the reason.
    Mailer();

    // Sends the message, or writes it into the outbox; a server that refuses some of the addresses
    // still delivers to the others. The send runs on a thread of its own while the program's waiting
    // line says so, and the user's clicks and keys meanwhile are dropped. Throws RadError with the
    // reason in the program's words; nothing has gone out then, unless the words say that it may
    // have (the server's side acknowledged the whole message and its closing dot, then its program let
    // go of the connection or never answered; a server that ended the connection before the closing
    // dot was written, or before its program read the message to its end, has not taken it: its end
    // then comes as a reset, or is followed by one before the program writes anything more).
    Delivery send(const MailMessage &message) const;

    Route route() const { return m_server.isEmpty() ? Route::Outbox : Route::Smtp; }
    static QString outboxFolder();

    // The address a sender setting names: the setting itself when it is an e-mail address, or the
    // address of "Name <address>"; empty when it is neither.
    static QString senderAddress(const QString &sender);
    // The waiting line's words while the server is sent the e-mail.
    static QString waitText(const QString &server, qint64 elapsedMs, int replyTimeout);

    // The message as RFC 5322 text with MIME parts: the body as text, each file as a base64
    // attachment. Throws RadError when an attachment cannot be read.
    static QByteArray mime(const MailMessage &message, const QDateTime &date);

    // Tests take what would go to the server; an empty function restores libcurl.
    using SmtpSink
        = std::function<void(const QString &server, const MailMessage &message, const QByteArray &mime)>;
    static void setSmtpSink(SmtpSink sink);

private:
    QString serverName() const; // the server's address without any account in it
    QStringList sendSmtp(const MailMessage &message, const QByteArray &mime) const;
    // On the send's own thread: the whole conversation with the server.
    void talkToServer(const MailMessage &message, const QByteArray &mime, MailerSmtp::Outcome &outcome) const;
    QString failureText(const MailerSmtp::Outcome &outcome, const MailMessage &message) const;
    QString writeOutbox(const MailMessage &message, const QByteArray &mime) const;

    QString m_server;
    QString m_user;
    QString m_password;
    bool m_requireTls = true;
    int m_replyTimeout = 30; // seconds
};
