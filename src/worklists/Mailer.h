#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The mail component: a message with attachments goes to an SMTP server through libcurl when
// section [EMAIL] of KORVANRADIOLOGY.ini names one (key Server, "smtp://host:587" or
// "smtps://host"), otherwise it is written as an .eml file into the outbox folder (key Outbox,
// by default "outbox" in the settings folder) for the site's mail program to send. The server's
// account is key User; its password comes from the environment variable that key PasswordEnv
// names, or else from key Password. The password is never logged or shown.
struct MailMessage
{
    QString sender;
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
    };

    // Checks that the mail can go out (the server's settings, or an outbox folder that can be
    // made). Throws RadError with the reason.
    Mailer();

    // Sends the message, or writes it into the outbox. Throws RadError with the reason; nothing
    // has gone out then.
    Delivery send(const MailMessage &message) const;

    Route route() const { return m_server.isEmpty() ? Route::Outbox : Route::Smtp; }
    static QString outboxFolder();

    // The message as RFC 5322 text with MIME parts: the body as text, each file as a base64
    // attachment. Throws RadError when an attachment cannot be read.
    static QByteArray mime(const MailMessage &message, const QDateTime &date);

    // Tests take what would go to the server; an empty function restores libcurl.
    using SmtpSink
        = std::function<void(const QString &server, const MailMessage &message, const QByteArray &mime)>;
    static void setSmtpSink(SmtpSink sink);

private:
    QString serverName() const; // the server's address without any account in it
    void sendSmtp(const MailMessage &message, const QByteArray &mime) const;
    QString writeOutbox(const MailMessage &message, const QByteArray &mime) const;

    QString m_server;
    QString m_user;
    QString m_password;
    bool m_requireTls = true;
};
