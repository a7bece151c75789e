/*
 * Runs a small HTTP server on the loopback address that answers well or badly, as its mode says.
 * accept() wires up a new socket, read() gathers its bytes until requestLength() finds a whole
 * request, and answer() then picks the behaviour. A connection gets at most one answer; its
 * progress is kept in properties on the socket, while the counters and the received bytes are
 * shared by the whole server. The work is driven by signals, so the thread needs a running event
 * loop. residentBytes() stands apart and measures this process.
 */
#include "backend/fault_server.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace warmika::test {

namespace {

// Per-connection state, kept on the socket itself.
constexpr char kBufferProperty[] = "faultBuffer";
constexpr char kAnsweredProperty[] = "faultAnswered";
// Set when the server itself ends the connection on purpose.
constexpr char kServerClosedProperty[] = "faultServerClosed";

constexpr qint64 kChunkBytes = 64 * 1024;
// The cast makes the product 64-bit: 2147483648 is one more than a 32-bit int can hold.
constexpr qint64 kEndlessLimit = qint64(2) * 1024 * 1024 * 1024;
// Writes stop while this much waits in the socket, so the server's own memory
// stays flat however fast or slow the client reads.
constexpr qint64 kMaxQueuedBytes = 4 * kChunkBytes;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray chunkedHeaders()
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
           "Transfer-Encoding: chunked\r\n\r\n";
}

// The length of a whole request at the front of `buffer`, or -1 while it is incomplete.
qsizetype requestLength(const QByteArray &buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return -1;
    // Without a Content-Length, or with one that is no number, this stays 0 and the request ends
    // at the blank line. With headerEnd at 120 and a length of 30 the whole is 120 + 4 + 30 = 154
    // bytes.
    qint64 contentLength = 0;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    const qsizetype total = headerEnd + 4 + contentLength;
    return buffer.size() >= total ? total : -1;
}

} // namespace

FaultServer::FaultServer(Mode mode, QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_mode(mode)
{
    connect(m_server, &QTcpServer::newConnection, this, &FaultServer::accept);
}

FaultServer::~FaultServer()
{
    // Close before the sockets go, so none reports a late disconnect to a half-gone server.
    const auto sockets = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
    }
}

bool FaultServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost);
}

QString FaultServer::url() const
{
    // The port is 0 until listen() has succeeded, so the address is usable only after that.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void FaultServer::setReply(int status, const QByteArray &body, const Headers &headers)
{
    m_status = status;
    m_body = body;
    m_headers = headers;
}

void FaultServer::release()
{
    // The list is emptied first, because sendReply() can end a connection at once and the
    // disconnect handler then changes m_held, which must not happen to the list being walked.
    const QList<QTcpSocket *> held = std::exchange(m_held, {});
    for (QTcpSocket *socket : held) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            sendReply(socket);
    }
}

void FaultServer::accept()
{
    // One signal can stand for several waiting connections, so the queue is drained.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) {
            m_bytesSent += bytes;
            Q_EMIT bytesSentChanged(m_bytesSent);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (!socket->property(kServerClosedProperty).toBool())
                ++m_closedByClient;
            m_held.removeAll(socket);
            // This runs inside the socket's own signal, so the deletion has to wait for the event
            // loop.
            socket->deleteLater();
        });
    }
}

void FaultServer::read(QTcpSocket *socket)
{
    const QByteArray data = socket->readAll();
    m_received += data;
    // Bytes after the first whole request are recorded but get no answer, even when they arrived
    // in the same read.
    if (socket->property(kAnsweredProperty).toBool())
        return;
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + data;
    const qsizetype length = requestLength(buffer);
    if (length < 0) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kBufferProperty, QByteArray());
    socket->setProperty(kAnsweredProperty, true);
    ++m_requests;
    Q_EMIT requestReceived();
    answer(socket);
}

void FaultServer::answer(QTcpSocket *socket)
{
    switch (m_mode) {
    case Mode::Reply:
        sendReply(socket);
        break;
    case Mode::Silent:
        break;
    case Mode::Hold:
        m_held.append(socket);
        break;
    case Mode::Trickle: {
        socket->write(chunkedHeaders());
        // As a child of the socket the timer ends with it. Its chunk carries a single space, so
        // the body keeps growing without ever being complete.
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write("1\r\n \r\n"); });
        timer->start(m_trickleMs);
        break;
    }
    case Mode::Endless:
        socket->write(chunkedHeaders());
        // Queue space that comes free calls pump() again. The counter's handler was connected
        // earlier in accept(), so m_bytesSent is up to date by then.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
        pump(socket);
        break;
    case Mode::ResetAfterHeaders:
        resetAfterHeaders(socket);
        break;
    }
}

void FaultServer::sendReply(QTcpSocket *socket)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reasonPhrase(m_status) +
                      "\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                      "\r\nConnection: close\r\n";
    for (const auto &[name, value] : std::as_const(m_headers))
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n" + m_body);
    // Set before the close, since the disconnect handler may run during the next call and would
    // count the client as the one who left.
    socket->setProperty(kServerClosedProperty, true);
    socket->disconnectFromHost();
}

void FaultServer::pump(QTcpSocket *socket)
{
    // The size goes out in hexadecimal: 65536 becomes "10000", which makes 65545 bytes with the
    // line ends. From an empty queue, four such chunks pass the queue limit.
    static const QByteArray chunk =
        QByteArray::number(kChunkBytes, 16) + "\r\n" + QByteArray(kChunkBytes, 'x') + "\r\n";
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    while (socket->bytesToWrite() < kMaxQueuedBytes) {
        // Sent and still queued bytes are added up. m_bytesSent covers the whole server, so
        // earlier connections use up part of the limit too.
        if (m_bytesSent + socket->bytesToWrite() >= kEndlessLimit) {
            socket->write("0\r\n\r\n");
            socket->setProperty(kServerClosedProperty, true);
            socket->disconnectFromHost();
            return;
        }
        socket->write(chunk);
    }
}

void FaultServer::resetAfterHeaders(QTcpSocket *socket)
{
    // Promises 400 bytes but sends 17, so the client sees the body break off in the middle of a
    // string.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                  "Content-Length: 400\r\n\r\n{\"access_token\":\"");
    // abort() drops what is still queued, so the headers must reach the system first.
    socket->flush();
    // Linger with a zero time makes the close a reset instead of an orderly end.
    const linger reset{1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                 sizeof reset);
    socket->setProperty(kServerClosedProperty, true);
    socket->abort();
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages, so 2500 pages of 4096 bytes give 10240000. An
    // unreadable file gives 0.
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

} // namespace warmika::test
