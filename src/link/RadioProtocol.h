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
// `fUserBreak` ends any wait. Each record is added to the log while it is open.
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
    // cmd '2' writes the main image, '5' the extended one; data holds the 512 image bytes.
    bool RadioWrite(char cmd, const QByteArray &data);
    // The version text including its line feed; empty when nothing came.
    QString RadioReadVersion();
    bool RadioErase();
    bool RadioEraseExt();

    void sendEsc();

    // "NN: " and the bytes as upper-case hexadecimal digits, each followed by a blank.
    static QString recordLine(int record, const QByteArray &bytes);

signals:
    // A record (1 to 32) of a read or a write begins.
    void recordStarted(int record);

private:
    enum class Failure;

    void report(Failure failure, char cmd = 0);
    bool waitForInput(const QDeadlineTimer &deadline);
    quint8 readByte(); // after waitForInput() found a byte waiting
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
};
