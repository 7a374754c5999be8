// Plays the terminal's side of the packet protocol in-process: answers
// authorisation, parameter and state reads and writes, device commands and
// file transfers from its own tables, injects faults on demand and records
// every request it received. Transports (pty, relay) feed it bytes.
#pragma once

#include "frontframer.h"
#include "kelmpacket.h"
#include "teamackey.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

struct SimFault {
    enum Kind {
        Drop,        // no answer
        Delay,       // answer after param ms
        CorruptCrc,  // one bit of the CRC flipped
        Split,       // first param bytes (0: half) now, the rest after gapMs
        WrongId,     // echoed uuid / chunk number / file name changed
        WrongResult, // result or status byte set to param
        HangUp,      // no answer; the transport drops the link
    };
    Kind kind = Drop;
    // Request type the fault waits for; 0 means the next answer of any kind.
    uint8_t requestType = 0;
    int param = 0;
    int gapMs = 20;
    int times = 1;
};

// One received request, decoded as far as its type allows.
struct SimRequest {
    KelmPacket_t packet;
    uint32_t uuid = 0;     // type 1
    uint8_t op = 0;        // type 1: 3 read, 2 write, else a device command
    uint16_t id = 0;       // type 1 read and write
    uint16_t index = 0;    // type 1 read and write
    QByteArray value;      // type 1 write: value; command: argument bytes
    QByteArray fileName;   // types 3 and 8, zero bytes stripped
    uint16_t chunk = 0;    // type 3
    uint16_t chunkCount = 0; // type 3
    uint32_t position = 0; // type 8
    uint16_t wanted = 0;   // type 8
};

class SimulatedTerminal : public QObject
{
    Q_OBJECT
public:
    static constexpr uint16_t kCanBootInfoId = 2998;
    static constexpr uint16_t kCanUpdatePercentId = 2999;

    explicit SimulatedTerminal(QObject *parent = nullptr);

    // Authorisation.
    void setPin(const QString &pin) { m_pin = pin; }
    // When set, requests other than authorisation get no answer before a PIN was accepted.
    void setAuthRequired(bool required) { m_authRequired = required; }
    bool isAuthorised() const { return m_authorised; }

    // State values are answered in value size + 9 bytes, settings (which also
    // make up "BASE") in value size + 10 bytes. An unknown id gets result 0.
    void setState(uint16_t id, const QByteArray &value) { m_states.insert(id, value); }
    void setSetting(uint16_t id, uint16_t index, const QByteArray &value) { m_settings.insert({id, index}, value); }
    QByteArray state(uint16_t id) const { return m_states.value(id); }
    QByteArray setting(uint16_t id, uint16_t index) const { return m_settings.value({id, index}); }
    bool hasState(uint16_t id) const { return m_states.contains(id); }
    bool hasSetting(uint16_t id, uint16_t index) const { return m_settings.contains({id, index}); }
    void clearSettings() { m_settings.clear(); }
    // A small but complete set of identity values (device type, buffer sizes, IMEI ...).
    void loadSampleDevice();

    // Result byte and Windows-1251 text of the answers to writes and commands
    // (default: result 1, no text).
    void setWriteResult(uint16_t id, uint8_t result, const QString &text = QString());
    void setCommandResult(uint8_t code, uint8_t result, const QString &text = QString());

    // Files the terminal offers for download besides "BASE"; "LOG" is one.
    void setFile(const QByteArray &name, const QByteArray &content) { m_files.insert(name, content); }
    void setLog(const QByteArray &log) { setFile("LOG", log); }
    // The bytes of "BASE": every setting as id, index, size, value.
    QByteArray baseFile() const;
    // Status byte of the next download answer (once).
    void setNextDownloadStatus(uint8_t status) { m_nextDownloadStatus = status; }
    // Result byte of the upload answer for one chunk number (once).
    void setUploadResult(uint16_t chunk, uint8_t result) { m_uploadResults.insert(chunk, result); }
    // The last complete upload of a file, and how many completed.
    QByteArray uploadedFile(const QByteArray &name) const { return m_uploaded.value(name); }
    int uploadCount(const QByteArray &name) const { return m_uploadCounts.value(name); }
    // Checks the MAC in front of "SETTINGS" and "CANPRO" (on by default).
    void setSignatureCheck(bool check) { m_checkSignature = check; }
    // A terminal with a MAC key of its own checks signatures with it instead
    // of the key the program holds.
    void setMacKey(const TeaMacKey::Words &key)
    {
        m_macKey = key;
        m_ownMacKey = true;
    }

    // CAN processor: its 36-byte boot information; after a "CANPRO" upload
    // every read of the update percent grows it by the step, up to 100.
    void setCanBootInfo(const QByteArray &info) { setState(kCanBootInfoId, info); }
    void setCanUpdateStep(float step) { m_canStep = step; }
    // A terminal without the CAN update percent answers its reads as absent.
    void setCanUpdatePercentPresent(bool present)
    {
        m_canPercentPresent = present;
        if (!present)
            m_states.remove(kCanUpdatePercentId);
    }
    bool canUpdateRunning() const { return m_canUpdating; }

    // Faults and silence.
    void addFault(const SimFault &fault) { m_faults.append(fault); }
    void clearFaults() { m_faults.clear(); }
    void setSilent(bool silent) { m_silent = silent; }

    // An answer the terminal sends on its own (type 2, text zero-terminated).
    void sendUnsolicited(uint8_t result, const QString &text = QString());
    // Sends any frame as it is, for tests that need odd bytes on the line.
    void sendRaw(const QByteArray &bytes) { emit sendBytes(bytes); }

    // Everything received, in order.
    const QList<SimRequest> &requests() const { return m_requests; }
    int requestCount(uint8_t type) const;
    QList<SimRequest> requestsOfType(uint8_t type) const;
    void clearRequests() { m_requests.clear(); }
    int crcErrors() const { return m_crcErrors; }

    static QByteArray frame(uint8_t type, const QByteArray &payload);

public slots:
    void receiveBytes(const QByteArray &bytes);
    // Forgets a partial frame and the authorisation, as a fresh link would.
    void resetLink();

signals:
    void sendBytes(const QByteArray &bytes);
    void hangUpRequested();
    void requestReceived(const SimRequest &request);

private:
    void handle(const KelmPacket_t &packet);
    bool answerRequest(SimRequest &req, KelmPacket_t &answer);
    void answerUpload(SimRequest &req, KelmPacket_t &answer);
    void answerDownload(SimRequest &req, KelmPacket_t &answer);
    void answerAuth(const KelmPacket_t &packet, KelmPacket_t &answer);
    void completeUpload(const QByteArray &name, uint8_t &result);
    bool signatureValid(const QByteArray &image) const;
    void applySettingsImage(const QByteArray &image);
    void deliver(uint8_t requestType, KelmPacket_t answer);
    QByteArray fileContent(const QByteArray &name, bool &known) const;

    struct Reply {
        uint8_t result = 1;
        QByteArray text;
    };

    FrontFramer m_framer;
    QString m_pin = QStringLiteral("5807");
    bool m_authRequired = false;
    bool m_authorised = false;
    QMap<uint16_t, QByteArray> m_states;
    QMap<QPair<uint16_t, uint16_t>, QByteArray> m_settings;
    QMap<uint16_t, Reply> m_writeReplies;
    QMap<uint8_t, Reply> m_commandReplies;
    QMap<QByteArray, QByteArray> m_files;
    int m_nextDownloadStatus = -1;
    QMap<uint16_t, uint8_t> m_uploadResults;
    QMap<QByteArray, QByteArray> m_uploaded;
    QMap<QByteArray, int> m_uploadCounts;
    QByteArray m_uploadName;
    QByteArray m_uploadData;
    uint16_t m_uploadNext = 1;
    uint16_t m_uploadTotal = 0;
    bool m_checkSignature = true;
    bool m_ownMacKey = false;
    TeaMacKey::Words m_macKey{};
    float m_canStep = 20.0f;
    bool m_canUpdating = false;
    bool m_canPercentPresent = true;
    float m_canPercent = 0.0f;
    QList<SimFault> m_faults;
    bool m_silent = false;
    QList<SimRequest> m_requests;
    int m_crcErrors = 0;
};

Q_DECLARE_METATYPE(SimRequest)
