#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace warmika::test {

// A loopback HTTP/1.1 server that misbehaves on purpose, the way a weak mobile
// link or a broken proxy does. It records every byte it receives, so a test can
// tell what left the client and where.
class FaultServer : public QObject
{
    Q_OBJECT

public:
    enum class Mode {
        Reply,             // answers each request with the set reply
        Silent,            // accepts, reads, never answers
        Trickle,           // sends the headers of a chunked 200, then one byte per interval
        Endless,           // sends a chunked 200 whose body goes on until the client closes
        ResetAfterHeaders, // sends the headers and part of a body, then resets
        Hold,              // keeps each request until release(), then answers with the set reply
    };

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit FaultServer(Mode mode = Mode::Reply, QObject *parent = nullptr);
    ~FaultServer() override;

    // Listens on 127.0.0.1 on a free port; false when it cannot.
    bool listen();
    QString url() const;

    void setMode(Mode mode) { m_mode = mode; }
    void setReply(int status, const QByteArray &body, const Headers &headers = {});
    void setTrickleInterval(int ms) { m_trickleMs = ms; }
    // Answers the requests Mode::Hold kept, with the set reply.
    void release();

    // Every byte every client sent, in arrival order.
    QByteArray received() const { return m_received; }
    int connectionCount() const { return m_connections; }
    int requestCount() const { return m_requests; }
    // Bytes handed to the operating system for sending.
    qint64 bytesSent() const { return m_bytesSent; }
    // Connections the client ended while this server still had more to send or to say.
    int closedByClient() const { return m_closedByClient; }

Q_SIGNALS:
    void requestReceived();
    void bytesSentChanged(qint64 total);

private:
    void accept();
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket);
    void sendReply(QTcpSocket *socket);
    void pump(QTcpSocket *socket);
    void resetAfterHeaders(QTcpSocket *socket);

    QTcpServer *m_server;
    Mode m_mode;
    int m_status = 200;
    QByteArray m_body;
    Headers m_headers;
    int m_trickleMs = 250;
    QList<QTcpSocket *> m_held;
    QByteArray m_received;
    int m_connections = 0;
    int m_requests = 0;
    qint64 m_bytesSent = 0;
    int m_closedByClient = 0;
};

// Resident memory of this process in bytes, from /proc/self/statm.
qint64 residentBytes();

} // namespace warmika::test
