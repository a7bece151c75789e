#pragma once

// Printers a headless machine can have: a network printer on a loopback port
// of the test's own, a serial printer behind a pseudo-terminal, and a plain
// file for a USB printer's device file. Each keeps every byte it was sent
// and answers the paper-status request the way it is told to.
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace warmika::test {

// What a stand-in answers to DLE EOT 4 (paper status).
enum class PaperAnswer { Paper, PaperOut, Silent };

inline QByteArray answerFor(const QByteArray &received, qsizetype &answered, PaperAnswer how)
{
    static const QByteArray request("\x10\x04\x04", 3);
    QByteArray reply;
    for (qsizetype at = received.indexOf(request, answered); at >= 0;
         at = received.indexOf(request, answered)) {
        answered = at + request.size();
        if (how == PaperAnswer::Paper)
            reply.append(char(0x12));
        else if (how == PaperAnswer::PaperOut)
            reply.append(char(0x72));
    }
    return reply;
}

// A network printer on 127.0.0.1: reads everything, answers status requests.
class LoopbackPrinter : public QObject
{
public:
    explicit LoopbackPrinter(PaperAnswer answer = PaperAnswer::Paper)
        : m_answer(answer)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                auto answered = std::make_shared<qsizetype>(0);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, answered] {
                    received.append(socket->readAll());
                    const QByteArray reply = answerFor(received, *answered, m_answer);
                    if (!reply.isEmpty())
                        socket->write(reply);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    int port() const { return m_server.serverPort(); }

    QByteArray received;
    int connections = 0;

private:
    PaperAnswer m_answer;
    QTcpServer m_server;
};

// A network printer that takes the connection and then never reads a byte:
// a listening socket nobody accepts from.
class NeverReadingPrinter
{
public:
    NeverReadingPrinter()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~NeverReadingPrinter() { ::close(m_fd); }
    NeverReadingPrinter(const NeverReadingPrinter &) = delete;
    NeverReadingPrinter &operator=(const NeverReadingPrinter &) = delete;

    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A loopback port nothing listens on: the connection is refused.
inline int refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

// A serial printer behind a pseudo-terminal: the program opens `devicePath()`
// as its serial port, the test reads what arrives at the other end.
class PtyPrinter : public QObject
{
public:
    explicit PtyPrinter(PaperAnswer answer = PaperAnswer::Paper, bool reads = true)
        : m_answer(answer)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::grantpt(m_master);
        ::unlockpt(m_master);
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open here too, so the far end never sees the line hang up
        // between jobs; raw, so no byte is echoed or translated.
        m_slave = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios line{};
        ::tcgetattr(m_slave, &line);
        ::cfmakeraw(&line);
        ::tcsetattr(m_slave, TCSANOW, &line);
        if (reads) {
            m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this,
                             [this] { readMaster(); });
        }
    }
    ~PtyPrinter() override
    {
        m_notifier.reset();
        ::close(m_slave);
        ::close(m_master);
    }

    QString devicePath() const { return m_path; }
    QByteArray received;

private:
    void readMaster()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            received.append(buffer, got);
        }
        const QByteArray reply = answerFor(received, m_answered, m_answer);
        if (!reply.isEmpty())
            (void)::write(m_master, reply.constData(), size_t(reply.size()));
    }

    PaperAnswer m_answer;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    qsizetype m_answered = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// A plain file standing in for a USB printer's device file.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace warmika::test
