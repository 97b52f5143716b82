// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioProtocol.h"

#include "CommLog.h"
#include "DigitCodec.h"
#include "EchoMatcher.h"
#include "EepromImages.h"
#include "LineWait.h"
#include "LinkState.h"
#include "PortProblems.h"
#include "RadioCommands.h"
#include "SerialLine.h"
#include "UserDialogs.h"

using namespace RadioCommand;

// Speaks the radio's command protocol over the line and reports what goes wrong. RadioExecute()
// sends ESC and the command byte and waits for the echo; then readRecords() or writeRecords()
// moves the 32 records, each settled by one acknowledgement byte, and a closing ESC ends the
// transfer. The answers are awaited in waitForByte(), which tells a byte from a break, a timeout
// and a lost line. fUserBreak is shared with whoever can stop a transfer, and RadioExecute()
// leaves it set after an echo, so each step that waits for data clears it first. m_lineFailed and
// m_broken start afresh with each RadioExecute().
enum class RadioProtocol::Failure {
    Timeout,
    UserBreak,
    LengthOver,
    ReadTimeout,
    DataLength,
    WriteUserBreak,
    ChecksumError,
    TargetTimeout,
    ImagesDiffer,
};

namespace {

struct FailureText {
    const char *text;
    const char *title; // the command character follows when it ends with "-"
    UserDialogs::Icon icon;
};

// report() indexes this table with the enumerator's value, so the entries must keep the order of
// Failure: ReadTimeout is 3 and finds "Warning: Timeout". A new failure needs its entry at the
// same place.
constexpr FailureText FailureTexts[] = {
    { "Timeout", "RadioExecute Cmd -", UserDialogs::Icon::Warning },
    { "User Break", "RadioExecute(2) Cmd -", UserDialogs::Icon::Warning },
    { "Warning: Length > 512", "", UserDialogs::Icon::Warning },
    { "Warning: Timeout", "", UserDialogs::Icon::Warning },
    { "ERROR: Data length error", "RadioWrite", UserDialogs::Icon::Stop },
    { "Warning: User Break", "", UserDialogs::Icon::Warning },
    { "Warning: Checksum Error", "", UserDialogs::Icon::Warning },
    { "Warning: Target Timeout", "", UserDialogs::Icon::Warning },
    { "Warning: the radio sent two different images", "", UserDialogs::Icon::Warning },
};

// %1: the port's name and the line's reason.
constexpr const char *PortError = "Warning: Port Error - %1";
constexpr const char *PortClosed = "the port closed";
constexpr const char *WriteRefused = "the port refused the write";

namespace Status {
const QString SendingRead = QStringLiteral("Sending Read command...");
const QString Reading = QStringLiteral("Reading: Record No. ");
const QString SendingWrite = QStringLiteral("Sending Write command...");
const QString Writing = QStringLiteral("Writing: Record No. ");
const QString ReadingVersion = QStringLiteral("Reading now...");
const QString SendingErase = QStringLiteral("Sending Erase command...");
} // namespace Status

// Pads with a zero: 7 gives "07", 32 stays "32".
QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

} // namespace

RadioProtocol::RadioProtocol(
    SerialLine &line, LinkState &state, EepromImages &images, UserDialogs &dialogs, CommLog *log, QObject *parent)
    : QObject(parent), m_line(line), m_state(state), m_images(images), m_dialogs(dialogs), m_log(log)
{
}

QString RadioProtocol::recordLine(int record, const QByteArray &bytes)
{
    QString line = twoDigits(record) + QStringLiteral(": ");
    for (char b : bytes)
        line += DigitCodec::hexByte(quint8(b)) + QLatin1Char(' ');
    return line;
}

void RadioProtocol::report(Failure failure, char cmd)
{
    const FailureText &f = FailureTexts[int(failure)];
    QString title = QString::fromLatin1(f.title);
    // For command '1' the title "RadioExecute Cmd -" becomes "RadioExecute Cmd -1".
    if (title.endsWith(QLatin1Char('-')))
        title += QLatin1Char(cmd);
    m_dialogs.message(QString::fromLatin1(f.text), title, f.icon);
}

void RadioProtocol::brokenBy(char cmd)
{
    m_broken = true;
    m_dialogs.errorSound();
    report(Failure::UserBreak, cmd);
}

void RadioProtocol::reportLineFailure()
{
    // One command can meet a lost line more than once, as when a record fails and then the ESC
    // that readRecords() sends after it. Only the first shows a message, until RadioExecute()
    // clears the flag.
    if (m_lineFailed)
        return;
    m_lineFailed = true;
    const QString detail
        = PortProblems::namedError(m_line, QString::fromLatin1(m_line.isOpen() ? WriteRefused : PortClosed));
    m_dialogs.message(QString::fromLatin1(PortError).arg(detail), QString(), UserDialogs::Icon::Warning);
}

bool RadioProtocol::send(const QByteArray &bytes)
{
    // A write that took fewer bytes than given counts as failed, like one that took none.
    if (m_line.write(bytes) == bytes.size())
        return true;
    reportLineFailure();
    return false;
}

// A break wins over a byte that is waiting; a line that closed has nothing more to give.
RadioProtocol::Wait RadioProtocol::waitForByte(const QDeadlineTimer &deadline)
{
    const bool ended = waitUntil(
        [this] { return m_line.bytesAvailable() > 0 || !m_line.isOpen(); }, deadline, m_state.fUserBreak, &m_line);
    if (m_state.fUserBreak) {
        m_broken = true;
        return Wait::Break;
    }
    if (!ended)
        return Wait::Timeout;
    // A line can close with input still waiting; those bytes are handed out first, and LineLost
    // comes only when none is left.
    return m_line.bytesAvailable() > 0 ? Wait::Byte : Wait::LineLost;
}

// Call it only after Wait::Byte: an empty read gives 0, which looks the same as a zero sent by the
// radio.
quint8 RadioProtocol::readByte()
{
    const QByteArray byte = m_line.read(1);
    return byte.isEmpty() ? 0 : quint8(byte.at(0));
}

void RadioProtocol::logRecord(const QString &line)
{
    if (m_log && m_log->isOpen())
        m_log->AppendToLog(line + QLatin1Char('\r'));
}

bool RadioProtocol::sendEsc() { return send(QByteArray(1, Esc)); }

// Before the command, what the last transfer wrote (its last acknowledgement and closing ESC)
// must reach the radio: only the input is dropped, once the output has drained.
int RadioProtocol::RadioExecute(char cmd)
{
    // The command before may have left fUserBreak set, and the waits below would then end at once.
    m_state.clearBreak();
    m_lineFailed = false;
    m_broken = false;
    if (m_state.cancelled) { // a command being ended sends nothing more
        brokenBy(cmd);
        return 0;
    }

    while (m_line.bytesAvailable() > 0)
        m_line.read(m_line.bytesAvailable());
    // The result is not looked at: if the output does not drain in time, the command is sent all
    // the same.
    drainLine(m_line, QDeadlineTimer(m_deadlines.drainMs), m_state.fUserBreak);
    m_line.clearInput();

    m_state.lastCommand = cmd;
    if (!send(QByteArray(1, Esc) + cmd))
        return 0;
    // The time for the echo starts only after this wait, so that output still in the program's
    // buffer does not use it up.
    waitUntil([this] { return m_line.bytesToWrite() == 0 || !m_line.isOpen(); }, QDeadlineTimer(m_deadlines.drainMs),
        m_state.fUserBreak, &m_line);

    // One deadline for all bytes up to the echo: stray bytes that do not complete it cannot
    // prolong the wait.
    const QDeadlineTimer deadline(m_deadlines.echoMs);
    EchoMatcher echo(cmd);
    for (;;) {
        switch (waitForByte(deadline)) {
        case Wait::Break:
            brokenBy(cmd);
            return 0;
        case Wait::Timeout:
            m_dialogs.errorSound();
            report(Failure::Timeout, cmd);
            m_state.fUserBreak = true;
            ++m_echoTimeouts;
            return 0;
        case Wait::LineLost:
            reportLineFailure();
            return 0;
        case Wait::Byte:
            break;
        }
        if (echo.feed(char(readByte())))
            break;
    }
    ++m_echoes;
    // Whoever waits for data after the echo must call clearBreak() first, as readRecords(),
    // writeRecords() and RadioReadVersion() do; otherwise the first waitForByte() returns Break.
    m_state.fUserBreak = true;
    return 1;
}

bool RadioProtocol::RadioRead(char cmd)
{
    m_state.fBusy = true;
    m_dialogs.showStatus(Status::SendingRead);
    if (m_log)
        m_log->clearTerm();
    // readRecords() only appends, so the image has to be emptied before the transfer. A read that
    // fails therefore leaves the bytes received so far, not the image from before.
    if (cmd == ReadMain)
        m_images.ClearImage();
    else
        m_images.ClearExtImage();

    const bool ok = RadioExecute(cmd) && readRecords(cmd);
    m_state.fBusy = false;
    return ok;
}

bool RadioProtocol::RadioReadConfirmed(char cmd)
{
    const bool extended = cmd != ReadMain;
    if (!RadioRead(cmd))
        return false;
    // A copy, because the second read clears and refills the image. When the two differ, the image
    // left behind is that of the second read.
    const EepromImages::Bytes first = m_images.image(extended);
    const int firstLength = m_images.imageLength(extended);
    if (!RadioRead(cmd))
        return false;
    const bool same = m_images.image(extended) == first && m_images.imageLength(extended) == firstLength;
    if (!same)
        report(Failure::ImagesDiffer);
    return same;
}

bool RadioProtocol::readRecords(char cmd)
{
    m_dialogs.showStatus(Status::Reading + QStringLiteral("00: "));
    m_state.clearBreak();

    for (int r = 1; r <= RecordCount; ++r) {
        // The deadline covers the 16 bytes of a record together, not each byte.
        const QDeadlineTimer deadline(m_deadlines.recordMs);
        QString line = twoDigits(r) + QStringLiteral(": ");
        m_dialogs.showStatus(Status::Reading + line);
        emit recordStarted(r);

        int sum = 0;
        Wait wait = Wait::Byte;
        for (int i = 0; i < RecordSize && wait == Wait::Byte; ++i) {
            wait = waitForByte(deadline);
            if (wait != Wait::Byte)
                break;
            const quint8 b = readByte();
            m_images.AppendImageByte(cmd, b);
            line += DigitCodec::hexByte(b) + QLatin1Char(' ');
            sum += b;
        }
        // Bytes beyond the 512th mean the radio and the program are out of step.
        const bool tooLong = wait == Wait::Byte && r == RecordCount && m_line.bytesAvailable() > 0;
        // A break shows no message here; waitForByte() has noted it in m_broken.
        if (wait == Wait::Timeout)
            report(Failure::ReadTimeout);
        else if (wait == Wait::LineLost)
            reportLineFailure();
        else if (tooLong)
            report(Failure::LengthOver);
        logRecord(line);

        // Only a whole record is acknowledged, and the last one only if nothing follows it.
        // Sixteen bytes of 0xFF sum to 4080, which gives 240; a sum of 283 leaves 27, the value of
        // ESC, and goes out as 28. In the other cases an ESC aborts the transfer.
        if (wait != Wait::Byte || tooLong || !send(QByteArray(1, char(RecordAck(sum))))) {
            sendEsc();
            return false;
        }
    }
    return sendEsc();
}

bool RadioProtocol::RadioWrite(char cmd, const QByteArray &data)
{
    m_state.fBusy = true;
    // Reset before the length check, so that a write refused there does not show the count of an
    // earlier one.
    m_recordsSent = 0;
    // Refused before the command is sent, so the radio never waits for records that cannot come.
    if (data.size() != TransferSize) {
        report(Failure::DataLength);
        m_state.fBusy = false;
        return false;
    }
    m_dialogs.showStatus(Status::SendingWrite);
    const bool ok = RadioExecute(cmd) && writeRecords(data);
    m_state.fBusy = false;
    return ok;
}

// A write that fails sends no closing ESC: in the middle of a transfer the radio takes an ESC
// for data. The power pulse that ends every write operation resets the radio.
bool RadioProtocol::writeRecords(const QByteArray &data)
{
    m_dialogs.showStatus(Status::Writing + QStringLiteral("00:"));
    m_state.clearBreak();
    if (m_log)
        m_log->clearTerm();

    for (int r = 1; r <= RecordCount; ++r) {
        m_dialogs.showStatus(Status::Writing + twoDigits(r));
        emit recordStarted(r);

        // Record 3 is the bytes 32 to 47.
        const QByteArray record = data.mid((r - 1) * RecordSize, RecordSize);
        const quint8 ack = RecordAck(reinterpret_cast<const quint8 *>(record.constData()));
        const qint64 written = m_line.write(record);
        // Counted as soon as the line took a single byte of the record, and before the length is
        // checked: after a short write the radio may already have part of it. The callers decide
        // by this count whether to warn of a partly written EEPROM.
        if (written > 0)
            m_recordsSent = r;
        if (written != record.size()) {
            reportLineFailure();
            return false;
        }
        logRecord(recordLine(r, record));

        // Each record gets a fresh deadline for its acknowledgement, and the next record is not
        // sent before that has come.
        switch (waitForByte(QDeadlineTimer(m_deadlines.recordMs))) {
        case Wait::Break:
            report(Failure::WriteUserBreak);
            return false;
        case Wait::Timeout:
            report(Failure::TargetTimeout);
            return false;
        case Wait::LineLost:
            reportLineFailure();
            return false;
        case Wait::Byte:
            break;
        }
        // A wrong sum ends the write at once; the record is not sent again.
        if (readByte() != ack) {
            report(Failure::ChecksumError);
            return false;
        }
    }
    // If this ESC fails, the write counts as failed although all 32 records were acknowledged.
    return sendEsc();
}

QString RadioProtocol::RadioReadVersion()
{
    m_state.fBusy = true;
    QString text;
    m_dialogs.showStatus(Status::ReadingVersion);
    if (!RadioExecute(ReadVersion)) {
        m_state.fBusy = false;
        return text;
    }
    m_state.clearBreak();
    // The deadline is for the whole text, not for each character.
    const QDeadlineTimer deadline(m_deadlines.versionMs);
    Wait wait = Wait::Byte;
    // The text keeps its line end. A timeout or a break ends the loop without a message, and what
    // came until then is returned.
    while ((wait = waitForByte(deadline)) == Wait::Byte) {
        const char c = char(readByte());
        text += QLatin1Char(c);
        if (c == VersionEnd)
            break;
    }
    if (wait == Wait::LineLost)
        reportLineFailure();
    sendEsc();
    // Tested after the ESC, since that send can be the one that finds the line lost; the text is
    // then dropped even if it was complete.
    if (m_lineFailed)
        text.clear();
    m_state.fBusy = false;
    return text;
}

bool RadioProtocol::eraseWith(char cmd)
{
    m_state.fBusy = true;
    m_dialogs.showStatus(Status::SendingErase);
    const bool executed = RadioExecute(cmd) == 1;
    // Sent whether or not the echo came. The echo is all that is awaited of an erase; no further
    // answer from the radio is read.
    sendEsc();
    if (cmd == EraseMain)
        m_dialogs.showStatus(QString());
    m_state.fBusy = false;
    // The ESC's own result is not used, but a failed send has set m_lineFailed, so the erase then
    // counts as failed in spite of its echo.
    return executed && !m_lineFailed;
}

bool RadioProtocol::RadioErase() { return eraseWith(EraseMain); }

bool RadioProtocol::RadioEraseExt() { return eraseWith(EraseExt); }
