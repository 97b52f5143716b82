// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "SerialLine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

// A QX40/QX50 radio on the far end of a line, as the program sees it: a request-to-send pulse
// toggles its power (on the falling edge; switched on, it starts up when the pulse ends),
// clear-to-send shows it; it echoes ESC and each
// command, sends and takes the EEPROM images as 32 records of 16 bytes with checksum
// acknowledgements, sends its version text, erases, may carry the extended EEPROM, and leaves a
// transfer on ESC. It is as strict as a radio: a command counts only after an ESC, an ESC in a
// read ends it, and so does an acknowledgement that is wrong or does not come in time (or a
// write's next byte that does not). Its bytes arrive at once (for tests) or paced at the line's baud rate. It can be
// made to misbehave (setFault), and "sim:FILE" keeps its EEPROM contents in FILE.
class SimulatedRadio : public SerialLine {
    Q_OBJECT

public:
    enum class Delivery { AtOnce, Paced };

    // A fault hits the data phase of every transfer, in the record given to setFault(), or of
    // as many transfers as given there, beginning with the next command.
    enum class Fault {
        None,
        NoEcho, // commands are not echoed
        NoiseBeforeEcho, // stray bytes, an ESC among them, come before the echo
        StallInRecord, // the radio stops half-way through the record
        WrongAck, // a write's record is acknowledged with a wrong checksum
        DropByte, // one byte of the record is lost on the line
        ExtraByte, // one stray byte joins the record on the line
        FlipBit, // one bit of one byte of the record is flipped on the line
        PowerLost, // the radio switches off as the record begins
        WriteRefused, // from this record on the line refuses what the program writes
        LineClosed, // the line closes half-way through the record (an adapter pulled out)
    };
    static constexpr int EveryTransfer = -1;

    static constexpr const char *Name = "sim";
    static constexpr const char *FilePrefix = "sim:";
    static constexpr char StrayByte = 0x55;
    // Sent on power-on; the program reads it as the radio's start-up output.
    static constexpr const char *DefaultPowerOnText = "QX40\r\n";
    static constexpr const char *DefaultVersionText = "Mar 03 1998 14:21:07\n";
    // How long the radio waits for the program's next byte inside a transfer.
    static constexpr int AnswerTimeoutMs = 2000;

    // "sim" or "sim:FILE".
    static bool isSimName(const QString &portName);
    // The one name of a radio's file, however it is spelt (relative, through links, with ".."):
    // its canonical path, also before the file exists.
    static QString simFileIdentity(const QString &file);

    explicit SimulatedRadio(Delivery delivery = Delivery::AtOnce, QObject *parent = nullptr);
    // portName "sim" keeps the EEPROMs in memory only; "sim:FILE" loads them from FILE on
    // open() and stores them there again after every write and erase and on close(). While
    // open, it holds a lock on FILE (FILE.lock beside it), so that no other process serves the
    // same radio by any spelling of its name.
    SimulatedRadio(const QString &portName, Delivery delivery, QObject *parent = nullptr);
    ~SimulatedRadio() override;

    // The radio.
    void setPoweredOn(bool on);
    bool isPoweredOn() const { return m_poweredOn; }
    void setExtendedPresent(bool present) { m_extPresent = present; }
    bool hasExtended() const { return m_extPresent; }
    EepromImages::Bytes &mainEeprom() { return m_main; }
    EepromImages::Bytes &extEeprom() { return m_ext; }
    void setVersionText(const QByteArray &text) { m_versionText = text; }
    void setPowerOnText(const QByteArray &text) { m_powerOnText = text; }
    void setFault(Fault fault, int record = 1, int transfers = EveryTransfer);

    // What the radio saw: every byte that reached it, and how its transfers ended, one account
    // each ("1 completed", "2 cut in record 7: no data in time").
    QByteArray received() const { return m_received; }
    int completedTransfers() const { return m_completed; }
    int abortedTransfers() const { return m_aborted; }
    const QStringList &transfers() const { return m_transfers; }

    // The line.
    QString portName() const override { return m_portName; }
    bool open(const Settings &settings) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return m_errorString; }
    bool heldElsewhere() const override { return m_heldElsewhere; }

    qint64 write(const QByteArray &data) override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxSize) override;
    qint64 bytesToWrite() const override { return m_toRadio.bytes.size(); }
    void clearInput() override { m_input.clear(); }

    bool setRequestToSend(bool on) override;
    bool isRequestToSend() const override { return m_requestToSend; }
    bool isClearToSend() const override { return m_open && m_poweredOn; }

signals:
    // A transfer ended; account as transfers() keeps it.
    void transferEnded(const QString &account);

private:
    enum class Mode { Idle, AwaitCommand, Reading, Writing, Stalled };

    // One direction of the line: the bytes on their way, when the first of them arrives and
    // when the last byte before them did.
    struct Wire {
        QByteArray bytes;
        qint64 headArrivesNs = 0;
        qint64 lastArrivedNs = 0;
    };

    bool lockFile();
    void unlockFile();
    bool load();
    void save();

    void receive(char byte);
    void startCommand(char cmd);
    void sendRecord();
    void takeWriteByte(char byte);
    // reason: why a transfer that did not complete was cut.
    void endTransfer(bool completed, Mode next, const char *reason = nullptr);
    // The radio waits for the program's next byte of the transfer, until AnswerTimeoutMs after
    // its own bytes have arrived.
    void awaitAnswer();
    void answerTimedOut();
    void switchPower(bool on);
    void boot(); // sends the power-on text
    bool faultActive(Fault fault) const { return m_faultActive && m_fault == fault; }
    bool faultHere(Fault fault) const { return faultActive(fault) && m_faultRecord == m_record; }
    bool inDataPhase() const { return m_mode == Mode::Reading || m_mode == Mode::Writing; }
    bool inTransfer() const { return inDataPhase() || m_mode == Mode::Stalled; }
    void loseLineSoon();
    EepromImages::Bytes &eepromOf(char cmd);

    void send(const QByteArray &bytes);
    void enqueue(Wire &wire, const QByteArray &bytes);
    void deliverDue();
    void announceInput();

    QString m_portName;
    QString m_file;
    Delivery m_delivery;
    bool m_open = false;
    QString m_errorString;
    int m_lock = -1; // the descriptor that holds FILE's lock
    bool m_heldElsewhere = false;
    qint64 m_byteNs = 0;

    QByteArray m_input;
    Wire m_toRadio;
    Wire m_toLine;
    QElapsedTimer m_clock;
    QTimer m_tick;
    QTimer m_answerWait;
    bool m_inputAnnounced = false;
    qint64 m_answeringNs = -1; // arrival time of the byte the radio is answering, while it does

    bool m_requestToSend = false;
    bool m_poweredOn = false;
    bool m_bootPending = false; // switched on, starts up when request-to-send rises
    bool m_extPresent = true;
    EepromImages::Bytes m_main;
    EepromImages::Bytes m_ext;
    bool m_dirty = false;
    QByteArray m_versionText = DefaultVersionText;
    QByteArray m_powerOnText = DefaultPowerOnText;

    Mode m_mode = Mode::Idle;
    char m_cmd = 0;
    int m_record = 0;
    QByteArray m_recordIn;
    bool m_faultDone = false; // the fault of this record has struck
    quint8 m_expectedAck = 0;

    Fault m_fault = Fault::None;
    int m_faultRecord = 1;
    int m_faultTransfersLeft = EveryTransfer;
    bool m_faultActive = false; // the fault hits the running transfer
    bool m_refusing = false; // a WriteRefused fault has struck

    QByteArray m_received;
    int m_completed = 0;
    int m_aborted = 0;
    QStringList m_transfers;
};
