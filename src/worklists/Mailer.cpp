#include "Mailer.h"

#include "EmailAddress.h"
#include "OutsideWait.h"
#include "PrivateFiles.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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

constexpr qsizetype HeaderWidth = 78;
constexpr qsizetype MostOnALine = 998; // the most a server takes

// The blank-separated words of a value of printable ASCII, each of which fits a line after `lead`
// characters; none when the value has another character or a word too long.
std::optional<QList<QByteArray>> plainWords(const QString &text, qsizetype lead)
{
    if (!plainAscii(text))
        return std::nullopt;
    QList<QByteArray> words;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (lead + word.size() > MostOnALine)
            return std::nullopt;
        words.append(word.toLatin1());
    }
    return words;
}

// The text as UTF-8 encoded words (RFC 2047), which a reader joins again without the blanks between
// them. 39 bytes make 52 characters of base64: with "=?UTF-8?B?" and "?=" and a field's name, a word
// fits its line. A character is never split between two words.
QList<QByteArray> encodedWords(const QString &text)
{
    constexpr qsizetype ChunkBytes = 39;
    QList<QByteArray> chunks { QByteArray() };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (chunks.last().size() + bytes.size() > ChunkBytes)
            chunks.append(QByteArray());
        chunks.last() += bytes;
        i += n;
    }
    QList<QByteArray> words;
    for (const QByteArray &chunk : chunks)
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    return words;
}

// "Name: " and the words, blank-separated, on lines of at most 78 characters where the words allow:
// a line is folded before a blank (RFC 5322), which the reader's unfolding keeps.
QByteArray folded(const char *name, const QList<QByteArray> &words)
{
    QByteArray out = QByteArray(name) + ": ";
    qsizetype length = out.size();
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray piece = (i == 0 ? QByteArray() : QByteArray(" ")) + words.at(i);
        if (i > 0 && !words.at(i).isEmpty() && length + piece.size() > HeaderWidth) {
            out += "\r\n";
            length = 0;
        }
        out += piece;
        length += piece.size();
    }
    return out;
}

// A header field folded: a value of printable ASCII as it is, any other (and one with a word too long
// for a line) as encoded words.
QByteArray headerField(const char *name, const QString &value)
{
    const QString line = oneLine(value);
    const auto words = plainWords(line, qsizetype(std::strlen(name)) + 2);
    return folded(name, words ? *words : encodedWords(line));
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

// A sender setting as "Name <address>" (the name may be quoted) or as the address alone.
struct SenderParts
{
    QString name;
    QString address;
};

SenderParts senderParts(const QString &sender)
{
    static const QRegularExpression named(QStringLiteral("^(.*)<([^<>]*)>$"));
    const QString text = oneLine(sender).trimmed();
    const QRegularExpressionMatch m = named.match(text);
    if (!m.hasMatch())
        return { QString(), text };
    QString name = m.captured(1).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return { name, m.captured(2).trimmed() };
}

// "From: Name <address>", folded: a name of printable ASCII is quoted, with a backslash before a
// quote or backslash in it; any other (a control character, a letter beyond ASCII, a word too long
// for a line) is encoded words. The address goes as it is.
QByteArray fromField(const QString &sender)
{
    const SenderParts parts = senderParts(sender);
    if (parts.name.isEmpty())
        return "From: " + headerText(parts.address);
    QString quoted = parts.name;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    const auto plain = plainWords(QLatin1Char('"') + quoted + QLatin1Char('"'), 6);
    QList<QByteArray> words = plain ? *plain : encodedWords(parts.name);
    words.append("<" + parts.address.toLatin1() + ">");
    return folded("From", words);
}

// "1 second", "12 seconds".
QString secondsText(qint64 seconds)
{
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

} // namespace

namespace MailerSmtp {

// What the server was told and answered, as the mail library reports the conversation: the
// account's log-in is never kept.
struct Outcome
{
    int code = CURLE_OK;
    bool connected = false;
    QByteArray command; // the last command sent, as sent
    QByteArray reply; // the server's last whole reply line
    QByteArray refusal; // its last reply that refused (4xx, 5xx)
    QByteArray refusedCommand; // the command that reply answered
    QStringList refused; // "address (the server's words)"
    bool dataAccepted = false; // the server asked for the message (354 to DATA)
    QByteArray finalReply; // the server's answer once the message had been sent
    // The server's side holds the message's every byte and its closing dot, and its program then let go
    // of the connection or said nothing: only then can it have taken the mail without saying so. A
    // server that ended its side while its program still held bytes unread has not taken it.
    bool handedOver = false;
    qint64 elapsedMs = 0; // the whole conversation, from the connection to its end
};

// The state of the connection as the workstation's system sees it; TCP_CLOSE when it cannot be read.
int connectionState(curl_socket_t socket)
{
    tcp_info info {};
    socklen_t size = sizeof info;
    return getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? int(info.tcpi_state) : TCP_CLOSE;
}

// Whether the server's system acknowledged every byte written on the connection.
bool allAcknowledged(curl_socket_t socket)
{
    int unacknowledged = -1;
    return ioctl(socket, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

// Whether the server's end (its close, or a reset) has reached the connection.
bool serverEnded(curl_socket_t socket)
{
    const int state = connectionState(socket);
    return state == TCP_CLOSE_WAIT || state == TCP_LAST_ACK || state == TCP_CLOSE;
}

struct Upload
{
    const QByteArray *data;
    qsizetype offset = 0;
    bool ended = false; // the library asked for more after the last byte: it wrote them all
    // The sockets the library holds open: the connection's, once it is made.
    QList<curl_socket_t> sockets {};
    // The server had ended the connection when the library asked for more after the last byte,
    // before it wrote the closing dot: whatever its system acknowledges, it has not taken the mail.
    bool endedBeforeTheDot = false;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, u->data->size() - u->offset);
    if (n <= 0) {
        u->ended = true;
        u->endedBeforeTheDot = std::any_of(u->sockets.cbegin(), u->sockets.cend(), serverEnded);
        return 0;
    }
    std::memcpy(buffer, u->data->constData() + u->offset, size_t(n));
    u->offset += n;
    return size_t(n);
}

int openedSocket(void *user, curl_socket_t socket, curlsocktype)
{
    static_cast<Upload *>(user)->sockets.append(socket);
    return CURL_SOCKOPT_OK;
}

int closeSocket(void *user, curl_socket_t socket)
{
    static_cast<Upload *>(user)->sockets.removeAll(socket);
    return close(socket);
}

QByteArray keptCommand(const QByteArray &line)
{
    static const QList<QByteArray> kept { "EHLO", "HELO", "STARTTLS", "MAIL", "RCPT", "DATA", "QUIT", "." };
    const qsizetype blank = line.indexOf(' ');
    return kept.contains(line.left(blank < 0 ? line.size() : blank).toUpper()) ? line : QByteArray("AUTH");
}

bool isReplyLine(const QByteArray &line)
{
    return line.size() >= 3
        && std::all_of(line.begin(), line.begin() + 3, [](char ch) { return ch >= '0' && ch <= '9'; })
        && (line.size() == 3 || line.at(3) == ' ');
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *o = static_cast<Outcome *>(user);
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return 0;
    for (QByteArray line : QByteArray(data, qsizetype(size)).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT) {
            o->command = keptCommand(line);
            continue;
        }
        if (!isReplyLine(line))
            continue;
        o->reply = line.left(200);
        if (line.startsWith('4') || line.startsWith('5')) {
            o->refusal = o->reply;
            o->refusedCommand = o->command;
        }
        if (o->dataAccepted)
            o->finalReply = o->reply;
        else if (o->command.toUpper().startsWith("DATA") && o->reply.startsWith("354"))
            o->dataAccepted = true;
        if (o->command.toUpper().startsWith("RCPT") && !o->reply.startsWith('2')) {
            const qsizetype open = o->command.indexOf('<');
            const QByteArray address = o->command.mid(open + 1, o->command.lastIndexOf('>') - open - 1);
            o->refused.append(
                QStringLiteral("%1 (%2)").arg(QString::fromUtf8(address), QString::fromUtf8(o->reply)));
        }
    }
    return 0;
}

// Whether the server's system acknowledged every byte written on the connection and the server
// then at most closed it in order. Bytes written into the local socket prove nothing: a whole
// result mail fits in its buffer before a server's close or reset arrives. A server that closes
// with bytes unread resets the connection, and one that closed before they came acknowledges none.
bool serverHoldsAllWritten(curl_socket_t socket)
{
    const int state = connectionState(socket);
    return (state == TCP_ESTABLISHED || state == TCP_CLOSE_WAIT) && allAcknowledged(socket);
}

// How long the server's system is given to reset a connection whose program left data unread, once
// its side has ended in order: the reset leaves right behind the close.
constexpr int EndGraceMs = 500;
// How long the server's system is given to answer what is written after it ended its side.
constexpr int EndProbeMs = 2000;

// Waits up to `ms` for the connection to leave `state`; its state then.
int stateAfter(curl_socket_t socket, int state, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int now = connectionState(socket);
    while (now == state && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        now = connectionState(socket);
    }
    return now;
}

// The server, holding the whole message, did not answer it: whether its program let go of the
// connection as one that read the message to its closing dot does, or went silent. A reset that
// comes on its own, before anything more is written, is a program that closed with the message
// unread. A side ended in order is told apart by a farewell (QUIT): its system acknowledges it while
// the program still holds the connection, unread, and answers it with a reset once the program has
// let go; a system that answers neither in time may have let go too.
bool serverLetGoAfterTheEnd(curl_socket_t socket)
{
    const int state = connectionState(socket);
    if (state == TCP_ESTABLISHED)
        return true;
    if (state != TCP_CLOSE_WAIT || stateAfter(socket, TCP_CLOSE_WAIT, EndGraceMs) != TCP_CLOSE_WAIT)
        return false;
    static constexpr char Farewell[] = "QUIT\r\n";
    if (send(socket, Farewell, sizeof Farewell - 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EndProbeMs);
    do {
        if (connectionState(socket) == TCP_CLOSE)
            return true;
        if (allAcknowledged(socket))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return true;
}

} // namespace MailerSmtp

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
        const QString timeout = setting(QStringLiteral("ReplyTimeout"));
        bool number = true;
        if (!timeout.isEmpty())
            m_replyTimeout = timeout.toInt(&number);
        if (!number || m_replyTimeout < 1 || m_replyTimeout > 600)
            throw RadError(
                QStringLiteral("The mail server's ReplyTimeout %1 is no number of seconds from 1 to 600")
                    .arg(timeout));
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

QString Mailer::senderAddress(const QString &sender)
{
    const QString address = senderParts(sender).address;
    return EmailAddress::valid(address) ? address : QString();
}

QString Mailer::waitText(const QString &server, qint64 elapsedMs, int replyTimeout)
{
    return QStringLiteral(
        "Sending the e-mail through the mail server %1: waiting for its answers (%2 so far; "
        "at most %3 for each).")
        .arg(server, secondsText(elapsedMs / 1000), secondsText(replyTimeout));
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
    out += fromField(message.sender) + "\r\n";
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
    if (senderAddress(message.sender).isEmpty())
        throw RadError(QStringLiteral("The e-mail's sender \"%1\" is no e-mail address").arg(message.sender));
    const QByteArray text = mime(message, QDateTime::currentDateTimeUtc());
    if (route() == Route::Outbox)
        return { Route::Outbox, writeOutbox(message, text), {} };
    const QStringList refused = sendSmtp(message, text);
    return { Route::Smtp, serverName(), refused };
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
    decltype(&curl_easy_getinfo) getInfo = nullptr;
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
        mailFunction(library, "curl_easy_getinfo", m.getInfo, m.failure);
        mailFunction(library, "curl_slist_append", m.listAppend, m.failure);
        mailFunction(library, "curl_slist_free_all", m.listFree, m.failure);
        if (m.failure.isEmpty())
            m.globalInit(CURL_GLOBAL_DEFAULT);
        return m;
    }();
    return loaded;
}

#if LIBCURL_VERSION_NUM >= 0x080200
constexpr CURLoption RecipientsMayFail = CURLOPT_MAIL_RCPT_ALLOWFAILS;
#else
constexpr CURLoption RecipientsMayFail = CURLOPT_MAIL_RCPT_ALLLOWFAILS;
#endif
} // namespace

QStringList Mailer::sendSmtp(const MailMessage &message, const QByteArray &mime) const
{
    if (smtpSink()) {
        smtpSink()(m_server, message, mime);
        return {};
    }
    const MailLibrary &m = mailLibrary();
    if (!m.failure.isEmpty())
        throw RadError(QStringLiteral("The mail library cannot be loaded: %1").arg(m.failure));
    // The server may take its time: the window is painted meanwhile, and says so.
    MailerSmtp::Outcome outcome;
    OutsideWait::run([&] { talkToServer(message, mime, outcome); },
        [&](qint64 elapsedMs) { return waitText(serverName(), elapsedMs, m_replyTimeout); });
    if (outcome.code != CURLE_OK)
        throw RadError(failureText(outcome, message));
    return outcome.refused;
}

void Mailer::talkToServer(
    const MailMessage &message, const QByteArray &mime, MailerSmtp::Outcome &outcome) const
{
    const MailLibrary &m = mailLibrary();
    CURL *curl = m.easyInit();
    if (!curl) {
        outcome.code = CURLE_FAILED_INIT;
        return;
    }
    curl_slist *recipients = nullptr;
    for (const QString &address : message.to)
        recipients = m.listAppend(recipients, ("<" + oneLine(address).toUtf8() + ">").constData());
    const QByteArray url = m_server.toUtf8();
    const QByteArray from = "<" + senderAddress(message.sender).toUtf8() + ">";
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    MailerSmtp::Upload upload { &mime };
    const long timeout = m_replyTimeout;
    m.setOption(curl, CURLOPT_URL, url.constData());
    m.setOption(curl, CURLOPT_NOSIGNAL, 1L);
    m.setOption(curl, CURLOPT_MAIL_FROM, from.constData());
    m.setOption(curl, CURLOPT_MAIL_RCPT, recipients);
    m.setOption(curl, RecipientsMayFail, 1L);
    m.setOption(curl, CURLOPT_READFUNCTION, MailerSmtp::readUpload);
    m.setOption(curl, CURLOPT_READDATA, &upload);
    m.setOption(curl, CURLOPT_UPLOAD, 1L);
    m.setOption(curl, CURLOPT_SOCKOPTFUNCTION, MailerSmtp::openedSocket);
    m.setOption(curl, CURLOPT_SOCKOPTDATA, &upload);
    m.setOption(curl, CURLOPT_CLOSESOCKETFUNCTION, MailerSmtp::closeSocket);
    m.setOption(curl, CURLOPT_CLOSESOCKETDATA, &upload);
    // The conversation reaches the program, not the standard error.
    m.setOption(curl, CURLOPT_VERBOSE, 1L);
    m.setOption(curl, CURLOPT_DEBUGFUNCTION, MailerSmtp::onDebug);
    m.setOption(curl, CURLOPT_DEBUGDATA, &outcome);
    m.setOption(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    m.setOption(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    m.setOption(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    m.setOption(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    m.setOption(curl, CURLOPT_USE_SSL, long(m_requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!user.isEmpty()) {
        m.setOption(curl, CURLOPT_USERNAME, user.constData());
        m.setOption(curl, CURLOPT_PASSWORD, password.constData());
    }
    const auto start = std::chrono::steady_clock::now();
    outcome.code = m.perform(curl);
    double connectSeconds = 0;
    m.getInfo(curl, CURLINFO_CONNECT_TIME, &connectSeconds);
    outcome.connected = connectSeconds > 0 || !outcome.reply.isEmpty();
    // The closing dot follows the message's last byte; a failure to write it is a send's.
    curl_socket_t socket = CURL_SOCKET_BAD;
    m.getInfo(curl, CURLINFO_ACTIVESOCKET, &socket);
    outcome.handedOver = outcome.dataAccepted && upload.ended && !upload.endedBeforeTheDot
        && outcome.code != CURLE_SEND_ERROR && socket != CURL_SOCKET_BAD
        && MailerSmtp::serverHoldsAllWritten(socket)
        && (!outcome.finalReply.isEmpty() || MailerSmtp::serverLetGoAfterTheEnd(socket));
    // A failed conversation is over: the library's farewell (QUIT) would wait for a silent server
    // once more, and the user twice the time-out.
    if (outcome.code != CURLE_OK && socket != CURL_SOCKET_BAD)
        shutdown(socket, SHUT_RDWR);
    m.listFree(recipients);
    m.cleanup(curl);
    outcome.elapsedMs
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
              .count();
}

// The mail library's outcome in the program's words, naming the server and what to do.
QString Mailer::failureText(const MailerSmtp::Outcome &o, const MailMessage &message) const
{
    const QString server = serverName();
    const QString again = QStringLiteral("Try again in a moment; if this comes back, tell the administrator");
    const QString says = QString::fromUtf8(o.refusal);
    const QString waited = QStringLiteral("in the %1 the program waited for it")
                               .arg(secondsText(std::max<qint64>(1, (o.elapsedMs + 500) / 1000)));
    if (o.handedOver && o.finalReply.isEmpty())
        return QStringLiteral(
            "The mail server %1 was sent the whole e-mail but did not confirm that it took it %2: "
            "the e-mail may have gone out. Ask the patient whether it arrived before e-mailing "
            "the result again; it is not marked released")
            .arg(server,
                o.code == CURLE_OPERATION_TIMEDOUT ? waited : QStringLiteral("before the connection ended"));
    switch (o.code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral(
            "The mail server %1 is not known on this network: the e-mail was not sent. Ask the "
            "administrator to check the Server setting in section [EMAIL] of KORVANRADIOLOGY.ini")
            .arg(server);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral(
            "The mail server %1 cannot be reached: it is not running, or the network to it is "
            "down. The e-mail was not sent. %2")
            .arg(server, again);
    case CURLE_OPERATION_TIMEDOUT:
        return o.connected
            ? QStringLiteral("The mail server %1 did not answer %2: the e-mail was not sent. %3")
                  .arg(server, waited, again)
            : QStringLiteral("The mail server %1 cannot be reached: it did not take the connection %2. "
                             "The e-mail was not sent. %3")
                  .arg(server, waited, again);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral(
            "The mail server %1 offers no encrypted connection (STARTTLS), and the program sends "
            "neither results nor the account's password in the clear: the e-mail was not sent. "
            "Ask the administrator to turn on TLS at the mail server")
            .arg(server);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral(
            "The mail server %1 showed a certificate that this workstation does not trust (its "
            "authority is not in the system's certificate store, or it is made out to another "
            "name): the e-mail was not sent. The README's section \"E-mailed results\" says how "
            "a site's own certificate authority is trusted")
            .arg(server);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral(
            "No encrypted connection could be made with the mail server %1: the e-mail was not "
            "sent. Ask the administrator to check the server's TLS settings")
            .arg(server);
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return QStringLiteral(
            "The mail server %1 refused the log-in of the account %2: the e-mail was not sent. "
            "Ask the administrator to check the User and the password in section [EMAIL] of "
            "KORVANRADIOLOGY.ini")
            .arg(server, m_user);
    default:
        break;
    }
    // A refused address among others that were taken is no reason the mail stopped.
    const QByteArray verb = o.refusedCommand.left(4).toUpper();
    if (!o.refusal.isEmpty() && (verb != "RCPT" || o.refused.size() == message.to.size())) {
        if (verb == "MAIL")
            return QStringLiteral(
                "The mail server %1 refused the sender %2 (it says: %3): the e-mail was not sent. "
                "Ask the administrator to check the e-mail sender set for this installation")
                .arg(server, senderAddress(message.sender), says);
        if (verb == "RCPT")
            return QStringLiteral(
                "The mail server %1 refused every address the e-mail was for: %2. The e-mail was not "
                "sent")
                .arg(server, o.refused.join(QStringLiteral("; ")));
        if (o.refusal.startsWith('4'))
            return QStringLiteral(
                "The mail server %1 takes no e-mail now (it says: %2): the e-mail was not sent. %3")
                .arg(server, says, again);
        return QStringLiteral(
            "The mail server %1 refused the e-mail (it says: %2): it was not sent. Tell the "
            "administrator")
            .arg(server, says);
    }
    if (o.code == CURLE_GOT_NOTHING || o.code == CURLE_SEND_ERROR || o.code == CURLE_RECV_ERROR)
        return QStringLiteral(
            "The mail server %1 ended the connection before it took the e-mail: the e-mail was "
            "not sent. %2")
            .arg(server, again);
    return QStringLiteral(
        "The e-mail could not be sent through the mail server %1 (error %2 of the mail library): "
        "it was not sent. Tell the administrator")
        .arg(server)
        .arg(o.code);
}
