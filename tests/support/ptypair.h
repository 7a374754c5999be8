// A pseudo-terminal pair whose slave side a QSerialPort can open by path.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The master side is read with a socket notifier and written directly; a test
// (or the simulated terminal) plays the device on it.
class PtyPair : public QObject
{
    Q_OBJECT
public:
    explicit PtyPair(QObject *parent = nullptr);
    ~PtyPair() override;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Writes every byte or returns false.
    bool writeMaster(const QByteArray &bytes);
    // Bytes the slave side wrote and nobody has taken yet.
    QByteArray takeReceived();
    // Closes the master side: the slave sees the device vanish.
    void hangUp();
    bool isHungUp() const { return m_master < 0; }

signals:
    void received(const QByteArray &bytes);

private:
    void onReadable();

    int m_master = -1;
    int m_slaveKeep = -1;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_received;
};
