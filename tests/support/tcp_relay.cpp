/*
 * Relays HTTP/1.1 over loopback one whole message at a time, so that a single request or reply can
 * be lost, repeated or held back. A core object on the relay's thread keeps the listening server
 * and a pipe for each connection it relays. The public methods run on the caller's thread and
 * reach the core by a blocking queued call or, for the fault counters, under a mutex. Bytes gather
 * in a pipe's two buffers, are cut into messages by Content-Length and then written to the other
 * side. Replies are matched to requests by their order alone. start() must succeed before port()
 * or url() name a port that can be connected to.
 */
#include "support/tcp_relay.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <deque>
#include <optional>

using namespace Qt::StringLiterals;

namespace warmika::test {

namespace {

// The length of the first whole HTTP message in `buffer` (head and body), or
// nothing while it is not all there.
std::optional<qsizetype> messageLength(const QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    qsizetype bodyLength = 0;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // Splitting on a bare newline leaves a carriage return at the end of each line, which
    // trimmed() takes off the value. Without a Content-Length the body counts as empty.
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            bodyLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    // With the blank line found at offset 40 and a Content-Length of 5, the message is 40 + 4 + 5
    // = 49 bytes; 48 bytes in the buffer still give nothing.
    const qsizetype total = headEnd + 4 + bodyLength;
    if (buffer.size() < total)
        return std::nullopt;
    return total;
}

} // namespace

// The server, sockets and pipes are touched on the relay's thread only and need no lock. What the
// test's thread reaches directly is guarded by m_countsLock.
class RelayCore : public QObject
{
public:
    struct Pipe
    {
        QPointer<QTcpSocket> down;
        QPointer<QTcpSocket> up;
        QByteArray fromDown;
        QByteArray fromUp;
        std::deque<bool> dropReply; // one per request sent up, oldest first
    };

    bool listen(quint16 upstream)
    {
        m_upstream = upstream;
        // Made here and not in a constructor, because listen() runs on the relay's thread and the
        // server must belong to it. Port 0 lets the system pick a free one, read back below.
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &RelayCore::accept);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return false;
        m_port = m_server->serverPort();
        return true;
    }

    void setCut(bool cut)
    {
        m_cut = cut;
        if (cut) {
            // A copy, since close() takes each pipe out of m_pipes during the loop.
            const QList<std::shared_ptr<Pipe>> pipes = m_pipes;
            for (const std::shared_ptr<Pipe> &pipe : pipes)
                close(pipe);
        }
    }

    void setStalled(bool stalled)
    {
        m_stalled = stalled;
        if (!stalled) {
            // Sockets are still read during a stall, so whole messages may sit in the buffers with
            // no further readyRead to move them. Each pipe is therefore pushed on by hand.
            const QList<std::shared_ptr<Pipe>> pipes = m_pipes;
            for (const std::shared_ptr<Pipe> &pipe : pipes) {
                forwardRequests(pipe);
                forwardReplies(pipe);
            }
        }
    }

    quint16 m_port = 0;
    quint16 m_upstream = 0;
    int m_dropReplies = 0;
    int m_duplicates = 0;
    std::function<void()> m_onNextPost;
    // Guards m_dropReplies, m_duplicates, m_onNextPost and m_counts.
    mutable QMutex m_countsLock;
    TcpRelay::Counts m_counts;

private:
    void accept()
    {
        while (QTcpSocket *down = m_server->nextPendingConnection()) {
            if (m_cut) {
                down->abort();
                down->deleteLater();
                continue;
            }
            auto pipe = std::make_shared<Pipe>();
            pipe->down = down;
            pipe->up = new QTcpSocket(this);
            m_pipes.append(pipe);
            {
                QMutexLocker lock(&m_countsLock);
                ++m_counts.connections;
            }
            // The handlers hold the pipe weakly: m_pipes is what keeps it alive, and a handler
            // that runs after the pipe is gone does nothing.
            std::weak_ptr<Pipe> weak = pipe;
            connect(down, &QTcpSocket::readyRead, this, [this, weak] {
                if (auto p = weak.lock()) {
                    p->fromDown += p->down->readAll();
                    forwardRequests(p);
                }
            });
            connect(pipe->up, &QTcpSocket::readyRead, this, [this, weak] {
                if (auto p = weak.lock()) {
                    p->fromUp += p->up->readAll();
                    forwardReplies(p);
                }
            });
            // The till may send its request before the upstream connection stands.
            // forwardRequests() leaves it in the buffer until then, so it has to be tried again
            // here.
            connect(pipe->up, &QTcpSocket::connected, this, [this, weak] {
                if (auto p = weak.lock())
                    forwardRequests(p);
            });
            for (QTcpSocket *socket : {down, pipe->up.data()}) {
                connect(socket, &QTcpSocket::disconnected, this, [this, weak] {
                    if (auto p = weak.lock())
                        close(p);
                });
                connect(socket, &QTcpSocket::errorOccurred, this, [this, weak] {
                    if (auto p = weak.lock())
                        close(p);
                });
            }
            pipe->up->connectToHost(QHostAddress::LocalHost, m_upstream);
        }
    }

    void close(const std::shared_ptr<Pipe> &pipe)
    {
        m_pipes.removeAll(pipe);
        for (QTcpSocket *socket : {pipe->down.data(), pipe->up.data()}) {
            if (!socket)
                continue;
            // Disconnected first, or the signals abort() emits would enter close() again. The
            // deletion is deferred because close() may be running inside a signal of this very
            // socket.
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        }
    }

    void forwardRequests(const std::shared_ptr<Pipe> &pipe)
    {
        if (m_stalled || !pipe->up || pipe->up->state() != QAbstractSocket::ConnectedState)
            return;
        // One read may bring several requests or only part of one; an incomplete rest stays in the
        // buffer for the next call.
        while (const std::optional<qsizetype> length = messageLength(pipe->fromDown)) {
            const QByteArray request = pipe->fromDown.left(*length);
            pipe->fromDown.remove(0, *length);
            const bool post = request.startsWith("POST ");
            bool drop = false;
            bool duplicate = false;
            std::function<void()> act;
            if (post) {
                // The lock ends with this block, so the action run below can itself call
                // dropReplies() or counts() without a deadlock. One POST can use up both counters:
                // its own reply is lost and its copy is still sent.
                QMutexLocker lock(&m_countsLock);
                ++m_counts.posts;
                if (m_dropReplies > 0) {
                    --m_dropReplies;
                    drop = true;
                }
                if (m_duplicates > 0) {
                    --m_duplicates;
                    duplicate = true;
                    ++m_counts.duplicates;
                }
                act = std::exchange(m_onNextPost, {});
            }
            // Every request adds a flag, not only a POST, to keep the queue in step with the
            // replies. A GET followed by a POST to be dropped gives false, true, and the second
            // reply is the one lost.
            pipe->dropReply.push_back(drop);
            pipe->up->write(request);
            // Hands the bytes to the system before the action below runs, as that action may kill
            // a process.
            pipe->up->flush();
            if (duplicate)
                deliverAgain(request);
            // Runs on the relay's thread, so it must not call setCut(), port() or the other
            // blocking methods: they would wait for the thread they are on.
            if (act)
                act();
        }
    }

    void forwardReplies(const std::shared_ptr<Pipe> &pipe)
    {
        if (m_stalled || !pipe->down)
            return;
        while (const std::optional<qsizetype> length = messageLength(pipe->fromUp)) {
            const QByteArray reply = pipe->fromUp.left(*length);
            pipe->fromUp.remove(0, *length);
            const bool drop = !pipe->dropReply.empty() && pipe->dropReply.front();
            if (!pipe->dropReply.empty())
                pipe->dropReply.pop_front();
            if (drop) {
                // The backend has answered (and committed): the till never hears it.
                {
                    QMutexLocker lock(&m_countsLock);
                    ++m_counts.repliesDropped;
                }
                // Closing the whole pipe also gives up its later replies and any requests still
                // buffered.
                close(pipe);
                return;
            }
            pipe->down->write(reply);
        }
    }

    // The same request once more, on a connection of its own; its reply goes nowhere.
    void deliverAgain(const QByteArray &request)
    {
        // It has no pipe, so its reply cannot shift another connection's queue of flags. The
        // socket stays open until a whole reply is in, then deletes itself once disconnected or on
        // an error.
        auto *again = new QTcpSocket(this);
        connect(again, &QTcpSocket::connected, again, [again, request] { again->write(request); });
        auto received = std::make_shared<QByteArray>();
        connect(again, &QTcpSocket::readyRead, again, [again, received] {
            *received += again->readAll();
            if (messageLength(*received))
                again->disconnectFromHost();
        });
        connect(again, &QTcpSocket::disconnected, again, &QObject::deleteLater);
        connect(again, &QTcpSocket::errorOccurred, again, &QObject::deleteLater);
        again->connectToHost(QHostAddress::LocalHost, m_upstream);
    }

    QTcpServer *m_server = nullptr;
    QList<std::shared_ptr<Pipe>> m_pipes;
    bool m_cut = false;
    bool m_stalled = false;
};

TcpRelay::TcpRelay()
    : m_thread(std::make_unique<QThread>())
    , m_core(new RelayCore)
{
    m_thread->setObjectName(u"tcp-relay"_s);
    m_core->moveToThread(m_thread.get());
    m_thread->start();
}

TcpRelay::~TcpRelay()
{
    RelayCore *core = m_core;
    // The core's server and sockets must be destroyed on the thread they live on, while its event
    // loop still runs; hence the deletion before quit().
    QMetaObject::invokeMethod(
        core, [core] { delete core; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool TcpRelay::start(quint16 upstreamPort)
{
    bool ok = false;
    RelayCore *core = m_core;
    // The call blocks until the lambda has run, which is why it may write to a local variable
    // here.
    QMetaObject::invokeMethod(
        core, [core, upstreamPort, &ok] { ok = core->listen(upstreamPort); },
        Qt::BlockingQueuedConnection);
    return ok;
}

quint16 TcpRelay::port() const
{
    quint16 port = 0;
    RelayCore *core = m_core;
    QMetaObject::invokeMethod(
        core, [core, &port] { port = core->m_port; }, Qt::BlockingQueuedConnection);
    return port;
}

QString TcpRelay::url() const
{
    return u"http://127.0.0.1:%1"_s.arg(port());
}

void TcpRelay::setUpstream(quint16 port)
{
    // Pipes already open keep their old backend; the port is read when a connection is made.
    RelayCore *core = m_core;
    QMetaObject::invokeMethod(
        core, [core, port] { core->m_upstream = port; }, Qt::BlockingQueuedConnection);
}

void TcpRelay::setCut(bool cut)
{
    RelayCore *core = m_core;
    QMetaObject::invokeMethod(
        core, [core, cut] { core->setCut(cut); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::setStalled(bool stalled)
{
    RelayCore *core = m_core;
    QMetaObject::invokeMethod(
        core, [core, stalled] { core->setStalled(stalled); }, Qt::BlockingQueuedConnection);
}

void TcpRelay::dropReplies(int count)
{
    QMutexLocker lock(&m_core->m_countsLock);
    // Replaces what was left and does not add to it: 2 and then 1 leaves 1. A POST already sent up
    // keeps the flag it was given.
    m_core->m_dropReplies = count;
}

void TcpRelay::duplicateRequests(int count)
{
    QMutexLocker lock(&m_core->m_countsLock);
    m_core->m_duplicates = count;
}

void TcpRelay::onNextPost(std::function<void()> act)
{
    QMutexLocker lock(&m_core->m_countsLock);
    m_core->m_onNextPost = std::move(act);
}

TcpRelay::Counts TcpRelay::counts() const
{
    QMutexLocker lock(&m_core->m_countsLock);
    return m_core->m_counts;
}

} // namespace warmika::test
