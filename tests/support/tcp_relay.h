#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace warmika::test {

class RelayCore;

// A TCP relay between a till and the dev backend, on a free loopback port,
// that hurts the connection on the test's word: cut it, stall it, lose the
// reply to a request the server has already committed, deliver a request
// twice. It reads HTTP/1.1 just far enough to find where each request and
// reply ends (Content-Length). It runs on a thread of its own, so a test that
// blocks on a child process never holds the connection up by accident.
//
//     TcpRelay relay;
//     QVERIFY(relay.start(backend.port()));
//     till.start(dir, {u"--backend"_s, relay.url(), ...});
//     relay.dropReplies(2);      // the next two replies to a POST are lost
//     relay.setStalled(true);    // nothing moves until setStalled(false)
class TcpRelay
{
public:
    struct Counts
    {
        int connections = 0;
        int posts = 0;
        int repliesDropped = 0;
        int duplicates = 0;
    };

    TcpRelay();
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    // Listens on 127.0.0.1 and relays to `upstreamPort` there.
    bool start(quint16 upstreamPort);
    quint16 port() const;
    QString url() const;
    // New connections go here (the backend restarted on another port).
    void setUpstream(quint16 port);

    // Every connection closed at once; new ones are closed as they come,
    // until it is set back.
    void setCut(bool cut);
    // Nothing is forwarded either way until it is set back: the till meets
    // silence.
    void setStalled(bool stalled);
    // The next `count` replies to POST requests are read from the backend and
    // never delivered: the till's connection is closed instead.
    void dropReplies(int count);
    // The next `count` POST requests are also sent to the backend a second
    // time, on a connection of their own, and that reply thrown away.
    void duplicateRequests(int count);
    // Runs once, on the relay's thread, right after the next POST has gone to
    // the backend (kill a process while its request is under way).
    void onNextPost(std::function<void()> act);

    Counts counts() const;

private:
    std::unique_ptr<QThread> m_thread;
    RelayCore *m_core = nullptr;
};

} // namespace warmika::test
