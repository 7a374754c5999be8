#include "pacedterminal.h"

#include "simulatedterminal.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// Bytes handed over in one go while a piece is on the wire: none before its
// time, none more than this many byte times late, and the last byte of every
// piece exactly at its time.
constexpr int kSliceBytes = 16;
// The pacer sleeps until this close to a byte's time and then spins, since a
// sleep can end a few tens of microseconds late.
constexpr qint64 kSpinNs = 30000;

qint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One direction of the line: what was written and when each byte is through.
class Direction {
public:
    explicit Direction(double nsPerByte)
        : ns_(nsPerByte)
    {
    }

    void enqueue(const QByteArray &bytes, qint64 now)
    {
        const double start = std::max(double(now), freeAt_);
        pieces_.push_back({bytes, start, 0});
        freeAt_ = start + bytes.size() * ns_;
    }

    // The bytes whose time has come; `lastLateNs` is how late the last
    // byte of a finished piece came out, or -1 when none finished.
    QByteArray takeDue(qint64 now, qint64 &lastLateNs)
    {
        QByteArray out;
        lastLateNs = -1;
        while (!pieces_.empty()) {
            Piece &p = pieces_.front();
            const int through = ns_ > 0 ? int(std::floor((double(now) - p.start) / ns_)) : p.bytes.size();
            const int end = std::min(through, p.bytes.size());
            if (end <= p.sent)
                break;
            out.append(p.bytes.constData() + p.sent, end - p.sent);
            p.sent = end;
            if (p.sent < p.bytes.size())
                break;
            lastLateNs = now - dueNs(p, p.bytes.size() - 1);
            pieces_.pop_front();
        }
        return out;
    }

    bool busy() const { return !pieces_.empty(); }

    // When the next hand-over is due, or -1 when nothing waits.
    qint64 nextDueNs() const
    {
        if (pieces_.empty())
            return -1;
        const Piece &p = pieces_.front();
        return dueNs(p, std::min(p.sent + kSliceBytes - 1, p.bytes.size() - 1));
    }

private:
    struct Piece {
        QByteArray bytes;
        double start;
        int sent;
    };

    // Byte `i` is through once its stop bit has passed.
    qint64 dueNs(const Piece &p, int i) const { return qint64(std::ceil(p.start + (i + 1) * ns_)); }

    double ns_;
    double freeAt_ = 0;
    std::deque<Piece> pieces_;
};

} // namespace

PacedTerminal::PacedTerminal(bool paced, QObject *parent)
    : QThread(parent)
    , paced_(paced)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    termios tio {};
    for (int fd : {master, slave}) {
        if (tcgetattr(fd, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(fd, TCSANOW, &tio);
        }
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    // Holding the slave open keeps the master readable while the program
    // has the port closed.
    slaveKeep_ = slave;
    slavePath_ = QString::fromLocal8Bit(name);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

PacedTerminal::~PacedTerminal()
{
    if (isRunning()) {
        stop_ = true;
        wake();
        wait();
    }
    for (int fd : {master_, slaveKeep_, wakeFd_}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool PacedTerminal::startServing()
{
    if (master_ < 0 || wakeFd_ < 0)
        return false;
    start();
    withTerminal([](SimulatedTerminal &) {});
    return true;
}

void PacedTerminal::withTerminal(const std::function<void(SimulatedTerminal &)> &f)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.push_back([&f, &done](SimulatedTerminal &t) {
            f(t);
            done.set_value();
        });
    }
    wake();
    finished.wait();
}

PacedTerminal::Counters PacedTerminal::counters() const
{
    Counters c;
    c.toTerminal = toTerminal_;
    c.toProgram = toProgram_;
    c.roundTrips = roundTrips_;
    c.latestLateNs = latestLateNs_;
    c.lateSumNs = lateSumNs_;
    c.pieces = pieces_;
    c.turnSumNs = turnSumNs_;
    c.turnMaxNs = turnMaxNs_;
    c.turns = turns_;
    return c;
}

void PacedTerminal::resetCounters()
{
    toTerminal_ = 0;
    toProgram_ = 0;
    roundTrips_ = 0;
    latestLateNs_ = 0;
    lateSumNs_ = 0;
    pieces_ = 0;
    turnSumNs_ = 0;
    turnMaxNs_ = 0;
    turns_ = 0;
}

void PacedTerminal::wake()
{
    const uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) < 0 && errno != EAGAIN)
        return;
}

void PacedTerminal::runTasks(SimulatedTerminal &terminal)
{
    uint64_t count = 0;
    if (::read(wakeFd_, &count, sizeof count) < 0 && errno != EAGAIN)
        return;
    std::vector<std::function<void(SimulatedTerminal &)>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks.swap(tasks_);
    }
    for (const auto &task : tasks)
        task(terminal);
}

void PacedTerminal::run()
{
    // Sleeps end as close to their deadline as the kernel can manage; where
    // it is allowed, a real-time priority keeps a busy machine from making
    // the line late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param priority {};
    priority.sched_priority = 1;
    realTime_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
    const double ns = paced_ ? kNsPerByte : 0.0;
    Direction toTerminal(ns);
    Direction toProgram(ns);
    QByteArray backlog;
    bool terminalSpokeLast = true;
    // When the program had the last byte of the terminal's latest answer.
    qint64 answeredAtNs = -1;

    SimulatedTerminal terminal;
    connect(&terminal, &SimulatedTerminal::sendBytes, [&](const QByteArray &bytes) {
        terminalSpokeLast = true;
        toProgram_ += bytes.size();
        toProgram.enqueue(bytes, monotonicNs());
    });

    auto noteLate = [this](qint64 lateNs) {
        if (lateNs < 0)
            return;
        latestLateNs_ = std::max<qint64>(latestLateNs_.load(), lateNs);
        lateSumNs_ += lateNs;
        ++pieces_;
    };

    while (!stop_) {
        qint64 lateNs = -1;
        const QByteArray in = toTerminal.takeDue(monotonicNs(), lateNs);
        noteLate(lateNs);
        if (!in.isEmpty())
            terminal.receiveBytes(in);
        backlog.append(toProgram.takeDue(monotonicNs(), lateNs));
        noteLate(lateNs);
        while (!backlog.isEmpty()) {
            const ssize_t n = ::write(master_, backlog.constData(), size_t(backlog.size()));
            if (n > 0) {
                backlog.remove(0, int(n));
                if (backlog.isEmpty() && !toProgram.busy())
                    answeredAtNs = monotonicNs();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }

        qint64 next = -1;
        for (qint64 due : {toTerminal.nextDueNs(), toProgram.nextDueNs()}) {
            if (due >= 0 && (next < 0 || due < next))
                next = due;
        }
        pollfd fds[2] = {{master_, short(POLLIN | (backlog.isEmpty() ? 0 : POLLOUT)), 0}, {wakeFd_, POLLIN, 0}};
        timespec timeout {};
        timespec *timeoutPtr = nullptr;
        if (next >= 0) {
            const qint64 sleepNs = std::max<qint64>(0, next - monotonicNs() - kSpinNs);
            timeout.tv_sec = sleepNs / 1000000000;
            timeout.tv_nsec = sleepNs % 1000000000;
            timeoutPtr = &timeout;
        }
        if (ppoll(fds, 2, timeoutPtr, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            char buf[4096];
            for (;;) {
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) {
                    if (terminalSpokeLast) {
                        ++roundTrips_;
                        if (answeredAtNs >= 0) {
                            const qint64 turnNs = monotonicNs() - answeredAtNs;
                            turnSumNs_ += turnNs;
                            turnMaxNs_ = std::max<qint64>(turnMaxNs_.load(), turnNs);
                            ++turns_;
                        }
                        answeredAtNs = -1;
                    }
                    terminalSpokeLast = false;
                    toTerminal_ += n;
                    toTerminal.enqueue(QByteArray(buf, int(n)), monotonicNs());
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                break;
            }
        }
        if (fds[1].revents & POLLIN)
            runTasks(terminal);
    }
}
