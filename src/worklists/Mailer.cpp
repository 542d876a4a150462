#include "Mailer.h"

#include "PrivateFiles.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace {

const QString App = QStringLiteral("KORVANRADIOLOGY");
const QString Section = QStringLiteral("EMAIL");

QString setting(const QString &key)
{
    return Settings::GetSetting(App, Section, key).trimmed();
}

Mailer::SmtpSink &smtpSink()
{
    static Mailer::SmtpSink sink;
    return sink;
}

// A header value on one line: a line break in data must not start a header of its own.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QByteArray headerText(const QString &text)
{
    const QString line = oneLine(text);
    for (const QChar ch : line) {
        if (ch.unicode() > 126)
            return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
    }
    return line.toLatin1();
}

bool plainAscii(const QString &text)
{
    return std::all_of(
        text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() >= 32 && ch.unicode() <= 126; });
}

// A header field on lines of at most 78 characters: a value of printable ASCII is folded before a
// blank (RFC 5322); any other value, and one with a word too long for a line of 998 characters
// (the most a server takes), is written as UTF-8 encoded words (RFC 2047), each on a line of its
// own, that a reader joins again without the line breaks.
QByteArray headerField(const char *name, const QString &value)
{
    constexpr qsizetype Width = 78;
    constexpr qsizetype MostOnALine = 998;
    QByteArray out = QByteArray(name) + ": ";
    const QString line = oneLine(value);
    const QStringList words = line.split(QLatin1Char(' '));
    const bool foldable = plainAscii(line)
        && std::all_of(words.cbegin(), words.cend(),
            [&](const QString &word) { return out.size() + word.size() <= MostOnALine; });
    if (foldable) {
        qsizetype length = out.size();
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QByteArray piece = (i == 0 ? QByteArray() : QByteArray(" ")) + words.at(i).toLatin1();
            if (i > 0 && !words.at(i).isEmpty() && length + piece.size() > Width) {
                out += "\r\n";
                length = 0;
            }
            out += piece;
            length += piece.size();
        }
        return out;
    }
    // 39 bytes make 52 characters of base64: with "=?UTF-8?B?" and "?=" and the field's name, a
    // word fits its line. A character is never split between two words.
    constexpr qsizetype ChunkBytes = 39;
    QList<QByteArray> chunks { QByteArray() };
    for (qsizetype i = 0; i < line.size();) {
        const qsizetype n = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.mid(i, n).toUtf8();
        if (chunks.last().size() + bytes.size() > ChunkBytes)
            chunks.append(QByteArray());
        chunks.last() += bytes;
        i += n;
    }
    for (qsizetype i = 0; i < chunks.size(); ++i)
        out += (i == 0 ? QByteArray() : QByteArray("\r\n ")) + "=?UTF-8?B?" + chunks.at(i).toBase64() + "?=";
    return out;
}

QByteArray wrapped(const QByteArray &base64)
{
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

// A file name in a header: no quote, no line break.
QByteArray fileNameText(const QString &path)
{
    QString name = oneLine(QFileInfo(path).fileName());
    name.remove(QLatin1Char('"'));
    return headerText(name);
}

struct Upload
{
    const QByteArray *data;
    qsizetype offset = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, u->data->size() - u->offset);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, u->data->constData() + u->offset, size_t(n));
    u->offset += n;
    return size_t(n);
}

} // namespace

Mailer::Mailer()
{
    m_server = setting(QStringLiteral("Server"));
    if (!m_server.isEmpty()) {
        if (!m_server.contains(QLatin1String("://")))
            m_server.prepend(QStringLiteral("smtp://"));
        if (!m_server.startsWith(QLatin1String("smtp://"), Qt::CaseInsensitive)
            && !m_server.startsWith(QLatin1String("smtps://"), Qt::CaseInsensitive))
            throw RadError(
                QStringLiteral("The mail server %1 is no smtp:// or smtps:// address").arg(serverName()));
        m_user = setting(QStringLiteral("User"));
        const QString variable = setting(QStringLiteral("PasswordEnv"));
        if (!variable.isEmpty()) {
            if (!qEnvironmentVariableIsSet(variable.toLocal8Bit().constData()))
                throw RadError(
                    QStringLiteral("The mail server's password variable %1 is not set").arg(variable));
            m_password = qEnvironmentVariable(variable.toLocal8Bit().constData());
        } else {
            m_password = Settings::GetSetting(App, Section, QStringLiteral("Password"));
            // A password written into the settings file by hand is kept from other users.
            if (!m_password.isEmpty())
                PrivateFiles::makeFile(QDir(Settings::storeFolder()).filePath(App + QStringLiteral(".ini")));
        }
        m_requireTls = setting(QStringLiteral("RequireTLS")) != QLatin1String("0");
        return;
    }
    // The mails carry results: the program's own outbox, and one made here, are the owner's only;
    // a site's existing folder keeps its permissions, the mails in it are the owner's all the same.
    const QString folder = outboxFolder();
    const bool own = setting(QStringLiteral("Outbox")).isEmpty();
    if (!(own ? PrivateFiles::makeFolder(folder) : SqlConnection::makePrivateFolder(folder)))
        throw RadError(
            QStringLiteral("The outbox folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
}

QString Mailer::serverName() const
{
    // An account written into the address is never shown.
    return QUrl(m_server).toDisplayString(QUrl::RemoveUserInfo);
}

QString Mailer::outboxFolder()
{
    const QString fallback = QDir(Settings::storeFolder()).filePath(QStringLiteral("outbox"));
    const QString folder = setting(QStringLiteral("Outbox"));
    return folder.isEmpty() ? fallback : folder;
}

void Mailer::setSmtpSink(SmtpSink sink)
{
    smtpSink() = std::move(sink);
}

QByteArray Mailer::mime(const MailMessage &message, const QDateTime &date)
{
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    QStringList to;
    for (const QString &address : message.to)
        to.append(oneLine(address));
    QByteArray out;
    out += headerField("From", message.sender) + "\r\n";
    out += headerField("To", to.join(QStringLiteral(", "))) + "\r\n";
    out += headerField("Subject", message.subject) + "\r\n";
    out += "Date: "
        + QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1()
        + " +0000\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1()
        + "@radiology>\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += wrapped(message.body.toUtf8().toBase64());
    for (const QString &path : message.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw RadError(QStringLiteral("The attachment %1 cannot be read: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
        const QByteArray name = fileNameText(path);
        const QByteArray type = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
            ? QByteArray("application/pdf")
            : QByteArray("application/octet-stream");
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + type + "; name=\"" + name + "\"\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += wrapped(file.readAll().toBase64());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

Mailer::Delivery Mailer::send(const MailMessage &message) const
{
    if (message.to.isEmpty())
        throw RadError(QStringLiteral("The e-mail has no address to go to"));
    const QByteArray text = mime(message, QDateTime::currentDateTimeUtc());
    if (route() == Route::Outbox)
        return { Route::Outbox, writeOutbox(message, text) };
    sendSmtp(message, text);
    return { Route::Smtp, serverName() };
}

QString Mailer::writeOutbox(const MailMessage &, const QByteArray &mime) const
{
    const QDir folder(outboxFolder());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (int n = 0; n < 1000; ++n) {
        const QString path = folder.filePath(
            n == 0 ? stamp + QStringLiteral(".eml") : QStringLiteral("%1-%2.eml").arg(stamp).arg(n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (file.exists())
                continue;
            throw RadError(QStringLiteral("The e-mail cannot be written to %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
        }
        if (file.write(mime) != mime.size() || !file.flush()) {
            const QString reason = file.errorString();
            file.close();
            file.remove();
            throw RadError(QStringLiteral("The e-mail cannot be written to %1: %2")
                               .arg(QDir::toNativeSeparators(path), reason));
        }
        return path;
    }
    throw RadError(
        QStringLiteral("The outbox %1 has no free file name").arg(QDir::toNativeSeparators(folder.path())));
}

namespace {
// libcurl and the two dozen libraries it needs (TLS, Kerberos, LDAP, SSH) are loaded when the
// first e-mail goes to a server, not at every start of the program before the log-in.
struct MailLibrary
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) setOption = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) describe = nullptr;
    decltype(&curl_slist_append) listAppend = nullptr;
    decltype(&curl_slist_free_all) listFree = nullptr;
    QString failure;
};

template <typename F> void mailFunction(void *library, const char *name, F &f, QString &failure)
{
    f = reinterpret_cast<F>(dlsym(library, name));
    if (!f && failure.isEmpty())
        failure = QStringLiteral("%1 is missing").arg(QLatin1String(name));
}

const MailLibrary &mailLibrary()
{
    static const MailLibrary loaded = [] {
        MailLibrary m;
        void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            m.failure = QString::fromLocal8Bit(dlerror());
            return m;
        }
        mailFunction(library, "curl_global_init", m.globalInit, m.failure);
        mailFunction(library, "curl_easy_init", m.easyInit, m.failure);
        mailFunction(library, "curl_easy_setopt", m.setOption, m.failure);
        mailFunction(library, "curl_easy_perform", m.perform, m.failure);
        mailFunction(library, "curl_easy_cleanup", m.cleanup, m.failure);
        mailFunction(library, "curl_easy_strerror", m.describe, m.failure);
        mailFunction(library, "curl_slist_append", m.listAppend, m.failure);
        mailFunction(library, "curl_slist_free_all", m.listFree, m.failure);
        if (m.failure.isEmpty())
            m.globalInit(CURL_GLOBAL_DEFAULT);
        return m;
    }();
    return loaded;
}
} // namespace

void Mailer::sendSmtp(const MailMessage &message, const QByteArray &mime) const
{
    if (smtpSink()) {
        smtpSink()(m_server, message, mime);
        return;
    }
    const MailLibrary &m = mailLibrary();
    if (!m.failure.isEmpty())
        throw RadError(QStringLiteral("The mail library cannot be loaded: %1").arg(m.failure));
    CURL *curl = m.easyInit();
    if (!curl)
        throw RadError(QStringLiteral("The mail library cannot be started"));
    char error[CURL_ERROR_SIZE] = {};
    curl_slist *recipients = nullptr;
    for (const QString &address : message.to)
        recipients = m.listAppend(recipients, ("<" + oneLine(address).toUtf8() + ">").constData());
    const QByteArray url = m_server.toUtf8();
    const QByteArray from = "<" + oneLine(message.sender).toUtf8() + ">";
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    Upload upload { &mime };
    m.setOption(curl, CURLOPT_URL, url.constData());
    m.setOption(curl, CURLOPT_ERRORBUFFER, error);
    m.setOption(curl, CURLOPT_MAIL_FROM, from.constData());
    m.setOption(curl, CURLOPT_MAIL_RCPT, recipients);
    m.setOption(curl, CURLOPT_READFUNCTION, readUpload);
    m.setOption(curl, CURLOPT_READDATA, &upload);
    m.setOption(curl, CURLOPT_UPLOAD, 1L);
    m.setOption(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    m.setOption(curl, CURLOPT_TIMEOUT, 300L);
    m.setOption(curl, CURLOPT_USE_SSL, long(m_requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!user.isEmpty()) {
        m.setOption(curl, CURLOPT_USERNAME, user.constData());
        m.setOption(curl, CURLOPT_PASSWORD, password.constData());
    }
    const CURLcode code = m.perform(curl);
    m.listFree(recipients);
    m.cleanup(curl);
    if (code != CURLE_OK) {
        const QString detail = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(m.describe(code));
        throw RadError(
            QStringLiteral("The mail server %1 did not take the e-mail: %2").arg(serverName(), detail));
    }
}
