#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

// A mail server of the test's own on 127.0.0.1, answering as its script says: it greets, takes
// EHLO, MAIL, RCPT (refusing the addresses it is told to), DATA and the message, and keeps each
// message it was given. It runs on the test's thread: the program's waiting line handles its
// events while the program waits for it.
class ScriptedSmtp : public QObject
{
public:
    // InTheMessage: it stops reading once 2000 bytes of the message arrived. ClosingAfterTheMessage:
    // it reads the whole message and its closing dot, then closes the connection in order unanswered.
    enum class Silent { Never, FromTheStart, AfterTheMessage, ClosingAfterTheMessage, InTheMessage };
    struct Message
    {
        QByteArray from;
        QList<QByteArray> to;
        QByteArray data;
    };

    QByteArray greeting = "220 mail.test ESMTP";
    QByteArray senderReply = "250 2.1.0 Ok";
    QList<QByteArray> refused; // addresses answered 550
    Silent silent = Silent::Never;
    std::function<void()> whileTaking; // runs as the message begins to arrive
    // The connection is closed once the server asked for the message and took this many bytes of it
    // (0: its 354 and its end go out together);
    // it takes no more, so that the rest of the message is never acknowledged or is reset.
    qsizetype cutAfter = -1;
    // The cut ends the server's side in order (its program keeps the connection, the rest unread),
    // rather than resetting it.
    bool cutInOrder = false;
    QList<Message> messages; // each message given, confirmed or not

    ScriptedSmtp()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QString address() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    struct Session
    {
        QByteArray buffer;
        bool inData = false;
        bool stopped = false;
        Message message;
    };

    void serve(QTcpSocket *socket)
    {
        auto session = std::make_shared<Session>();
        if (silent != Silent::FromTheStart)
            socket->write(greeting + "\r\n");
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, session] {
            if (session->stopped)
                return;
            if (session->inData && cutAfter > 0) {
                if (socket->bytesAvailable() >= cutAfter)
                    cut(socket, *session, cutInOrder);
                return;
            }
            session->buffer += socket->readAll();
            if (session->inData && silent == Silent::InTheMessage && session->buffer.size() >= 2000) {
                // What is not read fills the connection, and the sender can write no more.
                session->stopped = true;
                socket->setReadBufferSize(1);
                return;
            }
            while (!session->stopped && step(socket, *session)) { }
            if (session->inData && cutAfter == 0)
                cut(socket, *session, cutInOrder);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    static void cut(QTcpSocket *socket, Session &s, bool inOrder)
    {
        s.stopped = true;
        // What is still to be written (a 354) leaves in one segment with the end: the client reads
        // them together, never the one without the other.
        const int descriptor = int(socket->socketDescriptor());
        const int cork = 1;
        ::setsockopt(descriptor, IPPROTO_TCP, TCP_CORK, &cork, sizeof cork);
        socket->flush();
        if (inOrder)
            ::shutdown(descriptor, SHUT_WR);
        else
            socket->abort();
    }

    // Handles one command or one whole message of the buffer; false when it holds neither yet.
    bool step(QTcpSocket *socket, Session &s)
    {
        if (s.inData) {
            const qsizetype end = s.buffer.indexOf("\r\n.\r\n");
            if (end < 0)
                return false;
            s.message.data = s.buffer.left(end + 2);
            s.buffer.remove(0, end + 5);
            s.inData = false;
            messages.append(s.message);
            s.message = {};
            if (silent == Silent::ClosingAfterTheMessage) {
                s.stopped = true;
                socket->disconnectFromHost();
            } else if (silent != Silent::AfterTheMessage) {
                socket->write("250 2.0.0 Ok: queued\r\n");
            }
            return true;
        }
        const qsizetype end = s.buffer.indexOf("\r\n");
        if (end < 0 || silent == Silent::FromTheStart)
            return false;
        const QByteArray line = s.buffer.left(end);
        s.buffer.remove(0, end + 2);
        const QByteArray verb = line.left(4).toUpper();
        const QByteArray address
            = line.mid(line.indexOf('<') + 1, line.lastIndexOf('>') - line.indexOf('<') - 1);
        if (verb == "EHLO" || verb == "HELO") {
            socket->write("250-mail.test\r\n250 8BITMIME\r\n");
        } else if (verb == "MAIL") {
            s.message.from = address;
            socket->write(senderReply + "\r\n");
        } else if (verb == "RCPT") {
            if (refused.contains(address)) {
                socket->write("550 5.1.1 <" + address + ">: Recipient address rejected\r\n");
            } else {
                s.message.to.append(address);
                socket->write("250 2.1.5 Ok\r\n");
            }
        } else if (verb == "DATA") {
            s.inData = true;
            // Only what it takes of the message is read from the connection.
            if (cutAfter > 0)
                socket->setReadBufferSize(cutAfter);
            socket->write("354 End data with <CR><LF>.<CR><LF>\r\n");
            if (whileTaking)
                whileTaking();
        } else if (verb == "QUIT") {
            socket->write("221 2.0.0 Bye\r\n");
            socket->disconnectFromHost();
        } else {
            socket->write("502 5.5.2 Error: command not recognized\r\n");
        }
        return true;
    }

    QTcpServer m_server;
};
