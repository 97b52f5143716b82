// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class CommLog;
class EepromImages;
class SerialLine;
class UserDialogs;
struct LinkState;

// The radio's command protocol: a command is ESC and one byte that the radio echoes; a transfer
// then moves the image as 32 records of 16 bytes, each acknowledged by its checksum, and ends
// with ESC. Reads fill the images of EepromImages; every failure is reported through
// UserDialogs and returns a failed result. While a transfer runs `fBusy` is set, and setting
// `fUserBreak` ends any wait. Each record is added to the log while it is open. A line that
// refuses a write or closes ends the transfer at once, with a message naming the port.
class RadioProtocol : public QObject {
    Q_OBJECT

public:
    struct Deadlines {
        int echoMs = 3000; // for the echo of a command
        int recordMs = 5000; // for each record of a read, and each acknowledgement of a write
        int versionMs = 3000; // for the whole version text
        int drainMs = 3000; // for the command to leave the output buffer
    };

    RadioProtocol(SerialLine &line, LinkState &state, EepromImages &images, UserDialogs &dialogs,
        CommLog *log = nullptr, QObject *parent = nullptr);

    void setDeadlines(const Deadlines &deadlines) { m_deadlines = deadlines; }
    const Deadlines &deadlines() const { return m_deadlines; }

    // 1 when the radio echoed the command, 0 otherwise.
    int RadioExecute(char cmd);
    // cmd '1' reads the main image, '4' the extended one; true when all 32 records arrived.
    bool RadioRead(char cmd);
    // RadioRead twice; true when both reads succeeded and brought the same bytes. Nothing
    // answers the acknowledgement of the last record, so a byte corrupted there on the line
    // shows only as a difference between two reads.
    bool RadioReadConfirmed(char cmd);
    // cmd '2' writes the main image, '5' the extended one; data holds the 512 image bytes.
    bool RadioWrite(char cmd, const QByteArray &data);
    // The records of the last write that went out, whole or in part: after a failed write
    // the radio holds a partly written EEPROM unless this is 0.
    int recordsSent() const { return m_recordsSent; }
    // True when the last command, or its transfer, ended by the user's break (fUserBreak).
    bool wasBroken() const { return m_broken; }
    // True when a command waited in vain for its echo and none was ever echoed on this line:
    // no radio answers there.
    bool radioSilent() const { return m_echoTimeouts > 0 && m_echoes == 0; }
    // The version text including its line feed; empty when nothing came.
    QString RadioReadVersion();
    bool RadioErase();
    bool RadioEraseExt();

    // False when the line refused it (and says so).
    bool sendEsc();

    // "NN: " and the bytes as upper-case hexadecimal digits, each followed by a blank.
    static QString recordLine(int record, const QByteArray &bytes);

signals:
    // A record (1 to 32) of a read or a write begins.
    void recordStarted(int record);

private:
    enum class Failure;
    enum class Wait { Byte, Break, Timeout, LineLost };

    void report(Failure failure, char cmd = 0);
    // The break ended the command cmd before its echo: "User Break".
    void brokenBy(char cmd);
    // Once per transfer: the port's name and the line's reason.
    void reportLineFailure();
    bool send(const QByteArray &bytes);
    Wait waitForByte(const QDeadlineTimer &deadline);
    quint8 readByte(); // after waitForByte() found a byte waiting
    void logRecord(const QString &line);
    bool readRecords(char cmd);
    bool writeRecords(const QByteArray &data);
    bool eraseWith(char cmd);

    SerialLine &m_line;
    LinkState &m_state;
    EepromImages &m_images;
    UserDialogs &m_dialogs;
    CommLog *m_log;
    Deadlines m_deadlines;
    bool m_lineFailed = false; // the running transfer met a refused write or a closed line
    bool m_broken = false;
    int m_recordsSent = 0;
    int m_echoes = 0;
    int m_echoTimeouts = 0;
};
