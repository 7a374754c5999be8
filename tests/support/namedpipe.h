// A named pipe in a test's folder that no one writes to: an open of it for reading blocks until a writer comes.
// A watchdog comes as that writer once its time is up, so code that opens the pipe ends the test with a
// failure instead of hanging it; blocked() tells whether it had to.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class NamedPipe {
public:
    explicit NamedPipe(const QString &path, int watchdogMs = 3000) : m_path(path)
    {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (m_made)
            m_watchdog = std::thread([this, watchdogMs] { watch(watchdogMs); });
    }
    ~NamedPipe()
    {
        m_done = true;
        if (m_watchdog.joinable())
            m_watchdog.join();
        QFile::remove(m_path);
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool isValid() const { return m_made; }
    bool blocked() const { return m_blocked; }

private:
    void watch(int watchdogMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(watchdogMs);
        while (!m_done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const QByteArray name = QFile::encodeName(m_path);
        // A writer's open without waiting succeeds only while a reader has the pipe open or is blocked in
        // opening it; closing at once gives that reader an empty file.
        while (!m_done) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_blocked = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_blocked{false};
    std::thread m_watchdog;
};
