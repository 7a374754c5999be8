// Carries bytes between the program's pseudo-terminal and the simulated
// terminal at the pace of a 921600-baud serial line, each direction on its
// own, and counts what crossed.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class PtyPair;
class SimulatedTerminal;

class PacedLine : public QObject {
    Q_OBJECT
public:
    static constexpr double kBaud = 921600.0;
    // Start bit, eight data bits, stop bit.
    static constexpr double kNsPerByte = 1e9 * 10.0 / kBaud;

    PacedLine(PtyPair *pty, SimulatedTerminal *terminal, QObject *parent = nullptr);

    qint64 bytes() const { return bytes_; }
    // How often the program started sending after the terminal had answered.
    int roundTrips() const { return roundTrips_; }
    void resetCounters();

    static double wireTimeMs(qint64 bytes) { return double(bytes) * kNsPerByte / 1e6; }

private:
    struct Piece {
        qint64 dueNs;
        QByteArray bytes;
    };
    struct Direction {
        QList<Piece> queue;
        qint64 freeAtNs = 0;
        QTimer *timer = nullptr;
        std::function<void(const QByteArray &)> deliver;
    };

    void enqueue(Direction &d, const QByteArray &bytes);
    void flush(Direction &d);

    QElapsedTimer clock_;
    Direction toTerminal_;
    Direction toProgram_;
    bool terminalSpokeLast_ = true;
    qint64 bytes_ = 0;
    int roundTrips_ = 0;
};
