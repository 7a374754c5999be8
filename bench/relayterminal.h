// Serves the simulated terminal behind the simulated relay server on
// 127.0.0.1, on a thread of its own, unpaced.
#pragma once

#include <QSemaphore>
#include <QThread>

#include <functional>

class SimulatedRelay;
class SimulatedTerminal;

class RelayTerminal : public QThread {
    Q_OBJECT
public:
    explicit RelayTerminal(QObject *parent = nullptr);
    ~RelayTerminal() override;

    // Starts the thread; false when the server could not listen.
    bool startServing();
    quint16 port() const { return port_; }

    // Runs `f` on the server's thread and returns when it is done.
    void withTerminal(const std::function<void(SimulatedTerminal &, SimulatedRelay &)> &f);

protected:
    void run() override;

private:
    QSemaphore ready_;
    quint16 port_ = 0;
    SimulatedTerminal *terminal_ = nullptr;
    SimulatedRelay *relay_ = nullptr;
};
