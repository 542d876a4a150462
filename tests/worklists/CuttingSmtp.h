#pragma once

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A mail server of the test's own on 127.0.0.1, on a thread of its own with plain sockets, so that
// what it reads of the message is exact: it greets, takes EHLO, MAIL, RCPT and DATA, reads `cutAfter`
// bytes of what follows its 354 (the message, its closing dot and CR LF) and ends the connection
// as `end` says, never answering the message (a cut beyond the closing dot is the whole message read).
// It takes one connection.
class CuttingSmtp
{
public:
    enum class End {
        // The socket is closed at once: in order when nothing more of the message has arrived, or
        // else with a reset.
        Close,
        // The connection is reset at once (SO_LINGER 0): whatever came after the bytes read is lost.
        Reset,
        // Once more of the message has arrived than was read, the socket is closed: its system
        // resets the connection, as the program left data unread.
        CloseUnread,
        // As CloseUnread, but the server's side is first ended in order: its end comes as a close,
        // right followed by the reset of the data left unread.
        ShutdownThenClose,
        // The server's side is ended in order and its program keeps the connection, reading no
        // more, until the client has gone.
        InOrder,
    };

    CuttingSmtp(qsizetype cutAfter, End end)
        : m_cutAfter(cutAfter)
        , m_end(end)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&at), size) == 0 && ::listen(m_listener, 1) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&at), &size) == 0)
            m_port = ntohs(at.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~CuttingSmtp()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    CuttingSmtp(const CuttingSmtp &) = delete;
    CuttingSmtp &operator=(const CuttingSmtp &) = delete;

    QString address() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_port); }
    // How many bytes of the message the server read, once the conversation is over.
    qsizetype read() const { return m_read; }

private:
    static constexpr int Limit = 60000; // ms a broken client is waited for

    // Waits for `events` on the socket; false at the limit or when the test ends.
    bool wait(int socket, short events, short *got = nullptr) const
    {
        for (int waited = 0; waited < Limit && !m_stop; waited += 50) {
            pollfd p { socket, events, 0 };
            if (::poll(&p, 1, 50) > 0) {
                if (got)
                    *got = p.revents;
                return true;
            }
        }
        return false;
    }

    bool say(int socket, const QByteArray &line) const
    {
        const QByteArray text = line + "\r\n";
        return ::send(socket, text.constData(), size_t(text.size()), MSG_NOSIGNAL) == text.size();
    }

    // The next command line, read a byte at a time so that nothing of the message is taken with it.
    QByteArray command(int socket) const
    {
        QByteArray line;
        char ch = 0;
        while (!line.endsWith("\r\n")) {
            if (!wait(socket, POLLIN) || ::recv(socket, &ch, 1, 0) != 1)
                return {};
            line += ch;
        }
        return line.chopped(2);
    }

    void serve()
    {
        if (!wait(m_listener, POLLIN))
            return;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            return;
        talk(socket);
        ::close(socket);
    }

    void talk(int socket)
    {
        if (!say(socket, "220 mail.test ESMTP"))
            return;
        for (;;) {
            const QByteArray line = command(socket);
            const QByteArray verb = line.left(4).toUpper();
            if (line.isEmpty())
                return;
            if (verb == "EHLO" || verb == "HELO")
                say(socket, "250-mail.test\r\n250 8BITMIME");
            else if (verb == "MAIL" || verb == "RCPT")
                say(socket, "250 2.1.0 Ok");
            else if (verb == "DATA")
                break;
            else
                say(socket, "502 5.5.2 Error: command not recognized");
        }
        if (!say(socket, "354 End data with <CR><LF>.<CR><LF>"))
            return;
        char buffer[65536];
        while (m_read < m_cutAfter) {
            if (!wait(socket, POLLIN))
                return;
            const ssize_t n
                = ::recv(socket, buffer, size_t(std::min<qsizetype>(sizeof buffer, m_cutAfter - m_read)), 0);
            if (n <= 0)
                return;
            m_read += n;
        }
        end(socket);
    }

    void end(int socket)
    {
        if (m_end == End::Close)
            return;
        if (m_end == End::Reset) {
            const linger reset { 1, 0 };
            ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            return;
        }
        if (m_end == End::InOrder) {
            ::shutdown(socket, SHUT_WR);
            // Held, unread, until the client ends its side (or resets it).
            wait(socket, POLLRDHUP);
            return;
        }
        // More of the message lies unread: the close resets the connection.
        char next = 0;
        while (::recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN
            && wait(socket, POLLIN)) { }
        if (m_end == End::ShutdownThenClose)
            ::shutdown(socket, SHUT_RDWR);
    }

    const qsizetype m_cutAfter;
    const End m_end;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<qsizetype> m_read = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
