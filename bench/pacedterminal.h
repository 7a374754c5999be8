// Serves the simulated terminal on its own thread behind a pseudo-terminal,
// carrying each byte in each direction at its 921600-baud wire time, and
// counts what crossed.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class SimulatedTerminal;

class PacedTerminal : public QThread {
    Q_OBJECT
public:
    static constexpr double kBaud = 921600.0;
    // Start bit, eight data bits, stop bit.
    static constexpr double kNsPerByte = 1e9 * 10.0 / kBaud;

    static double wireTimeMs(qint64 bytes) { return double(bytes) * kNsPerByte / 1e6; }

    // Unpaced, every byte is passed on as soon as it is read.
    explicit PacedTerminal(bool paced, QObject *parent = nullptr);
    ~PacedTerminal() override;

    // Starts the thread; false when no pseudo-terminal could be opened.
    bool startServing();
    QString slavePath() const { return slavePath_; }

    // Runs `f` on the terminal's thread and returns when it is done: the
    // only way the benchmark touches the terminal.
    void withTerminal(const std::function<void(SimulatedTerminal &)> &f);

    struct Counters {
        qint64 toTerminal = 0;
        qint64 toProgram = 0;
        // How often the program started sending after the terminal had spoken.
        int roundTrips = 0;
        // How late the last byte of each piece came out after its wire time:
        // the latest, and the sum over the pieces.
        qint64 latestLateNs = 0;
        qint64 lateSumNs = 0;
        qint64 pieces = 0;
        // From the last byte of an answer handed to the program to the first
        // byte of its next request: the program's own time per exchange.
        qint64 turnSumNs = 0;
        qint64 turnMaxNs = 0;
        qint64 turns = 0;
    };
    Counters counters() const;
    // Whether the line's thread got a real-time priority (root or
    // CAP_SYS_NICE); without it a loaded machine makes the line late.
    bool realTime() const { return realTime_; }
    void resetCounters();

protected:
    void run() override;

private:
    void wake();
    void runTasks(SimulatedTerminal &terminal);

    const bool paced_;
    int master_ = -1;
    int slaveKeep_ = -1;
    int wakeFd_ = -1;
    QString slavePath_;

    std::mutex tasksMutex_;
    std::vector<std::function<void(SimulatedTerminal &)>> tasks_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> realTime_ {false};

    std::atomic<qint64> toTerminal_ {0};
    std::atomic<qint64> toProgram_ {0};
    std::atomic<int> roundTrips_ {0};
    std::atomic<qint64> latestLateNs_ {0};
    std::atomic<qint64> lateSumNs_ {0};
    std::atomic<qint64> pieces_ {0};
    std::atomic<qint64> turnSumNs_ {0};
    std::atomic<qint64> turnMaxNs_ {0};
    std::atomic<qint64> turns_ {0};
};
