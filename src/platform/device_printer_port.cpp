/*
 * Sends a block of bytes to a printer through a USB device file, a serial port or a network
 * connection. send queues each job on a pool with one thread, so jobs run one after another, and
 * deliver does the work there, waiting with poll on non-blocking descriptors. Failures travel up
 * as PrinterError exceptions and end in the job's future. Serial and network jobs also ask for the
 * paper status after the data and succeed only when a status byte without a paper-out report comes
 * back, while a USB job ends once its bytes are written.
 */
#include "platform/device_printer_port.h"

#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace warmika {

PrinterError::PrinterError(Kind kind)
    : std::runtime_error(messageFor(kind))
    , m_kind(kind)
{
}

const char *PrinterError::messageFor(Kind kind)
{
    switch (kind) {
    case Kind::NotFound:
        return "Printer tidak ditemukan";
    case Kind::NoResponse:
        return "Printer tidak merespons";
    case Kind::PaperOut:
        return "Kertas printer habis";
    case Kind::NoPermission:
        return "Tidak ada izin memakai printer";
    case Kind::Busy:
        return "Printer sedang dipakai program lain";
    case Kind::Disconnected:
        return "Sambungan ke printer terputus";
    }
    // Covers a value outside the enumerators. With no default case above, a compiler can warn
    // about a kind that is left out.
    return "Printer tidak merespons";
}

namespace {

using Clock = std::chrono::steady_clock;
using Kind = PrinterError::Kind;

[[noreturn]] void fail(Kind kind)
{
    throw PrinterError(kind);
}

// Closes the descriptor however the job ends.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// A deadline already passed gives 0, which makes poll return at once; a negative number would make
// it wait without limit.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 60'000));
}

// What poll() reported for `fd`, or 0 when the deadline passed first.
short waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        if (ready < 0) {
            // A signal cut the wait short. The next round computes the time left again, so retries
            // do not move the deadline.
            if (errno == EINTR)
                continue;
            fail(Kind::Disconnected);
        }
        if (ready == 0)
            return 0;
        // This may hold an error or hang-up flag that was not asked for, so callers test for the
        // event they need.
        return entry.revents;
    }
}

// An error not listed, such as ENOENT for a missing device, counts as not found.
Kind kindOfOpenError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Kind::NoPermission;
    case EBUSY:
        return Kind::Busy;
    default:
        return Kind::NotFound;
    }
}

// Returns an open descriptor that the caller has to close. O_NONBLOCK leaves the waiting to poll,
// where a deadline applies, and O_NOCTTY keeps a serial line from becoming the program's
// controlling terminal.
int openDevice(const QString &path, int access, bool acceptPlainFiles)
{
    // A relative path would depend on the current folder, which the PDF printer changes.
    if (!path.startsWith(QLatin1Char('/')))
        fail(Kind::NotFound);
    // Never created: a missing device is a printer that is not there.
    const int fd = ::open(path.toLocal8Bit().constData(),
                          access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_APPEND);
    if (fd < 0)
        fail(kindOfOpenError(errno));
    struct stat info
    {
    };
    // Checks the opened descriptor rather than the path, so the answer is about the very file that
    // will be written. deliver lets regular files through for USB addresses only, and only when
    // the option is set.
    if (::fstat(fd, &info) != 0 ||
        !(S_ISCHR(info.st_mode) || (acceptPlainFiles && S_ISREG(info.st_mode)))) {
        ::close(fd);
        fail(Kind::NotFound);
    }
    return fd;
}

// A non-blocking write may take only part of the data: if 600 of 1000 bytes go out, the next round
// offers 400 from offset 600. The timeout limits each stretch without progress, not the whole
// transfer.
void writeAll(int fd, const char *data, qsizetype size, bool socket,
              std::chrono::milliseconds timeout)
{
    qsizetype done = 0;
    auto deadline = Clock::now() + timeout;
    while (done < size) {
        const short events = waitFor(fd, POLLOUT, deadline);
        if (events == 0)
            fail(Kind::NoResponse);
        // An error or hang-up was reported without room to write.
        if (!(events & POLLOUT))
            fail(Kind::Disconnected);
        const size_t chunk = size_t(size - done);
        // MSG_NOSIGNAL: a printer that hangs up is an error here, not a
        // signal that ends the program.
        const ssize_t written =
            socket ? ::send(fd, data + done, chunk, MSG_NOSIGNAL) : ::write(fd, data + done, chunk);
        if (written > 0) {
            done += written;
            deadline = Clock::now() + timeout; // it is taking bytes: the wait starts again
            continue;
        }
        // The descriptor can turn out to be full even after poll reported room. The loop waits
        // again under the same deadline, as no byte was taken.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        fail(Kind::Disconnected);
    }
}

// Asks for the paper status and waits for the one byte that answers it.
void awaitStatus(int fd, bool socket, std::chrono::milliseconds timeout, Clock::time_point deadline)
{
    // The timeout covers sending the request, the separate deadline the wait for its answer.
    writeAll(fd, DevicePrinterPort::kStatusRequest, sizeof DevicePrinterPort::kStatusRequest,
             socket, timeout);
    for (;;) {
        const short events = waitFor(fd, POLLIN, deadline);
        if (events == 0)
            fail(Kind::NoResponse);
        if (!(events & POLLIN))
            fail(Kind::Disconnected);
        unsigned char answer[64];
        const ssize_t got = ::read(fd, answer, sizeof answer);
        if (got == 0)
            fail(Kind::Disconnected);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            fail(Kind::Disconnected);
        }
        // One read may bring several bytes. The first that has the form of a status byte decides
        // and the rest are ignored; if none has it, the outer loop reads on until the deadline.
        for (ssize_t i = 0; i < got; ++i) {
            if (!DevicePrinterPort::isStatusByte(answer[i]))
                continue; // not an answer to the request
            if (DevicePrinterPort::reportsPaperOut(answer[i]))
                fail(Kind::PaperOut);
            return;
        }
    }
}

// A rate not listed here is set to 9600.
speed_t speedFor(int baudRate)
{
    switch (baudRate) {
    case 4800:
        return B4800;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B9600;
    }
}

void configureSerial(int fd, int baudRate)
{
    // The current settings are read first and then changed, so fields not touched here keep the
    // driver's values.
    termios line{};
    if (::tcgetattr(fd, &line) != 0)
        fail(Kind::NotFound); // a device, but not a serial port
    ::cfmakeraw(&line);
    // CLOCAL ignores the modem control lines, and CREAD turns on the receiver, without which no
    // status answer could be read.
    line.c_cflag |= CLOCAL | CREAD;
    // CSIZE masks all the data size bits, so it has to be cleared before CS8 is set. The result is
    // eight data bits, no parity, one stop bit and no hardware flow control.
    line.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB | CSIZE);
    line.c_cflag |= CS8;
    line.c_iflag &= ~(IXON | IXOFF | IXANY);
    ::cfsetispeed(&line, speedFor(baudRate));
    ::cfsetospeed(&line, speedFor(baudRate));
    if (::tcsetattr(fd, TCSANOW, &line) != 0)
        fail(Kind::NotFound);
    // Whatever the printer said before this job is not an answer to it.
    ::tcflush(fd, TCIFLUSH);
}

struct SocketAddress
{
    int family = 0;
    sockaddr_storage address{};
    socklen_t length = 0;
};

// Copies the entries, so the caller can free the system's list before the addresses are used.
std::vector<SocketAddress> addressesOf(const addrinfo *list)
{
    std::vector<SocketAddress> out;
    for (const addrinfo *a = list; a; a = a->ai_next) {
        SocketAddress entry;
        entry.family = a->ai_family;
        entry.length = a->ai_addrlen;
        std::memcpy(&entry.address, a->ai_addr,
                    std::min<size_t>(a->ai_addrlen, sizeof(sockaddr_storage)));
        out.push_back(entry);
    }
    return out;
}

// A host name is looked up on a thread of its own, so a slow name server
// cannot keep the job past its deadline; a late answer is dropped.
std::vector<SocketAddress> resolve(const QString &host, int port, Clock::time_point deadline)
{
    const std::string name = host.trimmed().toStdString();
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // The first try accepts only a numeric address, which needs no name server and so does not
    // block. Only a real host name goes on to the thread below.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.c_str(), service.c_str(), &hints, &found) == 0) {
        auto out = addressesOf(found);
        ::freeaddrinfo(found);
        return out;
    }

    // Held by a shared pointer on both sides, because after a timeout the thread may finish when
    // this function has long returned.
    struct Lookup
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::vector<SocketAddress> addresses;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, name, service] {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo *found = nullptr;
        std::vector<SocketAddress> addresses;
        if (::getaddrinfo(name.c_str(), service.c_str(), &hints, &found) == 0) {
            addresses = addressesOf(found);
            ::freeaddrinfo(found);
        }
        // Locked only after the lookup is done; holding the mutex during a slow lookup would keep
        // the waiting side from giving up at its deadline.
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->addresses = std::move(addresses);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // The predicate covers a lookup that finished before the wait began, as well as wake-ups
    // without a cause.
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; }))
        fail(Kind::NoResponse);
    if (lookup->addresses.empty())
        fail(Kind::NotFound);
    return lookup->addresses;
}

// Tries the addresses in turn under one deadline, which the name lookup shares. An address that
// fails leads to the next one, but running out of time ends the job at once. The caller owns the
// connected, still non-blocking descriptor.
int connectTo(const QString &host, int port, std::chrono::milliseconds timeout)
{
    if (host.trimmed().isEmpty() || port < 1 || port > 65535)
        fail(Kind::NotFound);
    const auto deadline = Clock::now() + timeout;
    Kind failure = Kind::NotFound;
    for (const SocketAddress &address : resolve(host, port, deadline)) {
        const int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address.address), address.length) ==
            0)
            return fd;
        // EINPROGRESS is the normal reply of a non-blocking connect that is still under way;
        // another error rules this address out.
        if (errno != EINPROGRESS) {
            ::close(fd);
            continue;
        }
        const short events = waitFor(fd, POLLOUT, deadline);
        int error = 0;
        socklen_t length = sizeof error;
        if (events == 0) {
            ::close(fd);
            fail(Kind::NoResponse);
        }
        // Writable means only that the attempt is over. SO_ERROR tells whether it succeeded.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return fd;
        ::close(fd);
        // Kept for the throw after the loop, so the message reflects the last connection attempt
        // that failed here.
        failure = error == ETIMEDOUT ? Kind::NoResponse : Kind::NotFound;
    }
    fail(failure);
}

} // namespace

DevicePrinterPort::DevicePrinterPort()
    : DevicePrinterPort(Options{})
{
}

DevicePrinterPort::DevicePrinterPort(Options options)
    : m_options(options)
    , m_pool(std::make_unique<QThreadPool>())
{
    // A single thread keeps the jobs of this port in order and stops two from mixing their bytes
    // on one printer.
    m_pool->setMaxThreadCount(1);
    m_pool->setObjectName(QStringLiteral("warmika-printer"));
}

DevicePrinterPort::~DevicePrinterPort()
{
    // Every job ends within its time allowance, so this wait is bounded.
    m_pool->waitForDone();
}

// Returns at once. The task has its own copies of the address, bytes and options, so it depends on
// neither the caller's arguments nor this object's members.
QFuture<void> DevicePrinterPort::send(const PrinterAddress &address, const QByteArray &bytes)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    m_pool->start([promise, address, bytes, options = m_options] {
        try {
            // No exception may leave a pool task, so errors of whatever type are stored in the
            // promise, and finish follows on both paths.
            deliver(address, bytes, options);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Runs on the pool thread and reports failure by throwing. Each case holds its descriptor in a
// Descriptor, which closes it on a throw as well.
void DevicePrinterPort::deliver(const PrinterAddress &address, const QByteArray &bytes,
                                const Options &options)
{
    const auto timeout = options.timeout;
    switch (address.kind) {
    case PrinterAddress::Kind::Usb: {
        // Opened for writing only, so no status can be read back and an empty paper tray is not
        // reported as PaperOut.
        const Descriptor fd(openDevice(address.device, O_WRONLY, options.acceptPlainFiles));
        writeAll(fd.get(), bytes.constData(), bytes.size(), false, timeout);
        return;
    }
    case PrinterAddress::Kind::Serial: {
        const Descriptor fd(openDevice(address.device, O_RDWR, false));
        // Has to come before the first byte, or the data would go out with the line's old
        // settings.
        configureSerial(fd.get(), address.baudRate);
        writeAll(fd.get(), bytes.constData(), bytes.size(), false, timeout);
        // The port sends what it holds at the line's speed (ten bits a byte)
        // before the printer can read the request behind it.
        const auto onTheLine = std::chrono::milliseconds(qint64(bytes.size()) * 10 * 1000 /
                                                         std::max(address.baudRate, 1200));
        // At 9600 baud, 4800 bytes need 4800 * 10 * 1000 / 9600 = 5000 ms on the line, which is
        // added to the timeout. The lower bound of 1200 also keeps a baud rate of zero from
        // dividing by zero.
        awaitStatus(fd.get(), false, timeout, Clock::now() + timeout + onTheLine);
        return;
    }
    case PrinterAddress::Kind::Network: {
        const Descriptor fd(connectTo(address.host, address.port, timeout));
        writeAll(fd.get(), bytes.constData(), bytes.size(), true, timeout);
        // Unlike the serial case, no transmission time is added to the wait for the answer.
        awaitStatus(fd.get(), true, timeout, Clock::now() + timeout);
        ::shutdown(fd.get(), SHUT_WR);
        return;
    }
    }
}

} // namespace warmika
