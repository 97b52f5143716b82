// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedRadio.h"

#include "Latin.h"
#include "PortTexts.h"
#include "RadioCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using namespace RadioCommand;

namespace {

constexpr int StallAfter = RecordSize / 2; // bytes of a stalled record that still go out
// This and the next two positions count from 0 and lie inside a 16-byte record, so sendRecord()
// can use them without a bounds check.
constexpr int DropAt = 5; // the byte of a record that a DropByte fault loses
constexpr int StrayAt = 8; // where an ExtraByte fault puts its stray byte
constexpr int FlipAt = 11; // the byte of a record whose bit a FlipBit fault flips
constexpr char FlipMask = 0x10;
constexpr int TickMs = 1;
// The length is given because the zero byte would otherwise end the string.
const QByteArray Noise = QByteArray("\x1BX\x00\xFF", 4);
const char *const WriteRefusedText = "The line refused the write";
const char *const LineClosedText = "The line was closed";

// Why a transfer was cut.
namespace Cut {
const char *const Esc = "ESC";
const char *const WrongAck = "wrong acknowledgement";
const char *const NoAck = "no acknowledgement in time";
const char *const NoData = "no data in time";
const char *const PowerLost = "power lost";
} // namespace Cut

bool isExtCommand(char cmd) { return cmd == ReadExt || cmd == WriteExt || cmd == EraseExt || cmd == ProbeExt; }

bool isCommand(char cmd)
{
    return cmd == ReadMain || cmd == WriteMain || cmd == ReadVersion || cmd == EraseMain || isExtCommand(cmd);
}

int bitsPerCharacter(const SerialLine::Settings &s)
{
    // The leading 1 is the start bit: 8 data bits, no parity and 1 stop bit make 10 bits on the
    // line.
    return 1 + s.dataBits + (s.parity == SerialLine::Parity::None ? 0 : 1) + s.stopBits;
}

} // namespace

bool SimulatedRadio::isSimName(const QString &portName)
{
    return portName == QLatin1String(Name) || portName.startsWith(QLatin1String(FilePrefix));
}

SimulatedRadio::SimulatedRadio(Delivery delivery, QObject *parent)
    : SimulatedRadio(QString::fromLatin1(Name), delivery, parent)
{
}

SimulatedRadio::SimulatedRadio(const QString &portName, Delivery delivery, QObject *parent)
    : SerialLine(parent), m_portName(portName), m_delivery(delivery)
{
    if (portName.startsWith(QLatin1String(FilePrefix)))
        m_file = portName.mid(int(qstrlen(FilePrefix)));
    // The erased state, which a radio without a file starts with; load() overwrites it.
    m_main.fill(0xFF);
    m_ext.fill(0xFF);
    m_clock.start();
    // At 9600 baud a 10-bit character takes about 1.04 ms, so the coarser timer types would bunch
    // the bytes.
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(TickMs);
    connect(&m_tick, &QTimer::timeout, this, &SimulatedRadio::deliverDue);
    m_answerWait.setSingleShot(true);
    connect(&m_answerWait, &QTimer::timeout, this, &SimulatedRadio::answerTimedOut);
}

SimulatedRadio::~SimulatedRadio()
{
    save();
    unlockFile();
}

void SimulatedRadio::setPoweredOn(bool on)
{
    if (on == m_poweredOn)
        return;
    switchPower(on);
    if (on)
        boot();
}

void SimulatedRadio::setFault(Fault fault, int record, int transfers)
{
    m_fault = fault;
    m_faultRecord = record;
    // A negative count never runs out, and 0 means no fault at all; see startCommand().
    m_faultTransfersLeft = transfers;
    // A transfer already running goes on without the new fault, which starts with the next
    // command.
    m_faultActive = false;
}

// The file holds the main EEPROM and, when the radio has one, the extended EEPROM.
bool SimulatedRadio::load()
{
    // A file that does not exist yet is no error: the memory stays as it is, and the first save()
    // after a change creates the file.
    if (m_file.isEmpty() || !QFile::exists(m_file))
        return true;
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != Eep::Size && bytes.size() != 2 * Eep::Size) {
        m_errorString = QStringLiteral("%1: not an EEPROM file of 512 or 1024 bytes").arg(m_file);
        return false;
    }
    std::copy_n(bytes.constData(), Eep::Size, m_main.begin());
    // The size alone tells whether the radio has an extended EEPROM: 1024 bytes mean yes, 512 mean
    // no.
    m_extPresent = bytes.size() == 2 * Eep::Size;
    if (m_extPresent)
        std::copy_n(bytes.constData() + Eep::Size, Eep::Size, m_ext.begin());
    m_dirty = false;
    return true;
}

void SimulatedRadio::save()
{
    if (m_file.isEmpty() || !m_dirty)
        return;
    QSaveFile file(m_file);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reinterpret_cast<const char *>(m_main.data()), Eep::Size);
        if (m_extPresent)
            file.write(reinterpret_cast<const char *>(m_ext.data()), Eep::Size);
    }
    // After a failure m_dirty stays set, so the next save(), at the latest the one in the
    // destructor, tries again.
    if (file.commit())
        m_dirty = false;
    else
        m_errorString = file.errorString();
}

// The lock lives in a file of its own: a save replaces FILE itself.
bool SimulatedRadio::lockFile()
{
    m_heldElsewhere = false;
#ifdef Q_OS_UNIX
    if (m_file.isEmpty())
        return true;
    // Built from the identity, so that two paths to the same file meet at the same lock.
    const QByteArray lock = QFile::encodeName(simFileIdentity(m_file) + QStringLiteral(".lock"));
    // O_CLOEXEC keeps a started program from inheriting the descriptor, which would hold the lock
    // after this radio has closed it.
    m_lock = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lock < 0) {
        m_errorString = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(lock), qt_error_string(errno));
        return false;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder. The lock belongs
    // to this open(), so a second radio in the same process is refused as well.
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        return true;
    // errno is used up before ::close(), which may change it.
    m_heldElsewhere = errno == EWOULDBLOCK;
    m_errorString = m_heldElsewhere ? latin(PortTexts::Locked) : qt_error_string(errno);
    ::close(m_lock);
    m_lock = -1;
    return false;
#else
    return true;
#endif
}

QString SimulatedRadio::simFileIdentity(const QString &file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath(); // empty while the file does not exist
    if (!canonical.isEmpty())
        return canonical;
    // For a file still to be created the folder is resolved and the name appended, so that
    // different routes to the folder give one identity.
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

bool SimulatedRadio::open(const Settings &settings)
{
    if (m_open)
        return true;
    // The lock comes before the load, so that no other holder can save between the reading here
    // and this radio's own writes.
    if (!lockFile())
        return false;
    if (!load()) {
        unlockFile();
        return false;
    }
    m_errorString.clear();
    // Nanoseconds per character: 10 bits at 9600 baud give 1041666. The product, here 10000000000,
    // needs 64 bits, and qMax() keeps a baud rate of 0 from dividing by zero.
    m_byteNs = qint64(bitsPerCharacter(settings)) * 1000000000 / qMax(1, settings.baud);
    m_open = true;
    return true;
}

void SimulatedRadio::unlockFile()
{
#ifdef Q_OS_UNIX
    // Closing the descriptor releases the lock; the -1 below makes a second call, as from close()
    // and then the destructor, do nothing.
    if (m_lock >= 0)
        ::close(m_lock);
#endif
    m_lock = -1;
}

void SimulatedRadio::close()
{
    // Saved while the lock is still held, so that the next holder loads the finished file.
    save();
    unlockFile();
    m_open = false;
    m_refusing = false;
    m_requestToSend = false;
    m_tick.stop();
    m_answerWait.stop();
    m_input.clear();
    m_toRadio.bytes.clear();
    m_toLine.bytes.clear();
}

qint64 SimulatedRadio::write(const QByteArray &data)
{
    if (!m_open) {
        m_errorString = QStringLiteral("The port is not open");
        return -1;
    }
    // The fault strikes only in the data phase, so the command itself still gets through. From
    // then on m_refusing turns down every write until close() clears it.
    if (m_refusing || (inDataPhase() && faultHere(Fault::WriteRefused))) {
        m_refusing = true;
        m_errorString = QString::fromLatin1(WriteRefusedText);
        return -1;
    }
    if (m_delivery == Delivery::Paced) {
        enqueue(m_toRadio, data);
    } else {
        // Without pacing the radio answers inside this loop; its bytes are in m_input when write()
        // returns, but readyRead() follows from the event loop.
        for (char byte : data)
            receive(byte);
    }
    return data.size();
}

QByteArray SimulatedRadio::read(qint64 maxSize)
{
    const QByteArray bytes = m_input.left(maxSize);
    m_input.remove(0, bytes.size());
    return bytes;
}

bool SimulatedRadio::setRequestToSend(bool on)
{
    if (!m_open) {
        m_errorString = QStringLiteral("The port is not open");
        return false;
    }
    // The request-to-send line works as the power key: a falling edge toggles the power, and the
    // rising edge after a switch-on sends the power-on text. Setting the same level again does
    // nothing.
    const bool falling = m_requestToSend && !on;
    const bool rising = !m_requestToSend && on;
    m_requestToSend = on;
    if (falling) {
        switchPower(!m_poweredOn);
        // Set after switchPower(), which clears it.
        m_bootPending = m_poweredOn; // it starts up when the pulse ends
    } else if (rising && m_bootPending)
        boot();
    return true;
}

void SimulatedRadio::switchPower(bool on)
{
    // Ended before the power state changes, so that the cut is counted and reported with the
    // record it happened in.
    if (inTransfer())
        endTransfer(false, Mode::Idle, Cut::PowerLost);
    m_poweredOn = on;
    m_mode = Mode::Idle;
    // What the radio had not finished sending is lost; bytes already in m_input can still be read.
    m_toLine.bytes.clear();
    if (m_open)
        emit clearToSendChanged(on);
    m_bootPending = false;
}

void SimulatedRadio::boot()
{
    m_bootPending = false;
    if (m_open)
        send(m_powerOnText);
}

// Returns a reference because takeWriteByte() stores through it.
EepromImages::Bytes &SimulatedRadio::eepromOf(char cmd) { return cmd == ReadMain || cmd == WriteMain ? m_main : m_ext; }

void SimulatedRadio::receive(char byte)
{
    // Bytes sent to a radio that is switched off are recorded too, but have no other effect.
    m_received.append(byte);
    if (!m_poweredOn)
        return;
    // Any byte ends the wait; the branches that expect another one start it again through
    // awaitAnswer().
    m_answerWait.stop();
    switch (m_mode) {
    case Mode::Idle:
        if (byte == Esc)
            m_mode = Mode::AwaitCommand;
        break;
    case Mode::AwaitCommand:
        // A repeated ESC keeps the radio waiting, so ESC ESC and a command work like one ESC and
        // the command.
        if (byte != Esc)
            startCommand(byte);
        break;
    case Mode::Reading:
        // The ESC that ends a transfer is not the one of the next command.
        if (byte == Esc) {
            endTransfer(false, Mode::Idle, Cut::Esc);
        } else if (quint8(byte) != m_expectedAck) {
            // Records count from 1, so the transfer is complete only when the acknowledgement of
            // record RecordCount has come.
            endTransfer(false, Mode::Idle, Cut::WrongAck); // out of step: the radio gives up
        } else if (m_record == RecordCount) {
            endTransfer(true, Mode::Idle);
        } else {
            ++m_record;
            sendRecord();
        }
        break;
    case Mode::Writing:
        takeWriteByte(byte);
        break;
    // No timer runs in this mode: the transfer hangs until an ESC, a loss of power or the closing
    // of the line.
    case Mode::Stalled:
        if (byte == Esc)
            endTransfer(false, Mode::Idle, Cut::Esc);
        break;
    }
}

void SimulatedRadio::startCommand(char cmd)
{
    // Set first, so that each early return below leaves the radio idle and silent.
    m_mode = Mode::Idle;
    if (!isCommand(cmd) || (isExtCommand(cmd) && !m_extPresent))
        return;
    // Decided once for the whole command. With a count of 2 the next two commands are hit,
    // whichever they are; commands the radio ignores have returned above and use up nothing.
    m_faultActive = m_faultTransfersLeft != 0;
    if (m_faultTransfersLeft > 0)
        --m_faultTransfersLeft;
    // The command is dropped, not just its echo: an erase leaves the memory as it was.
    if (faultActive(Fault::NoEcho))
        return;
    if (faultActive(Fault::NoiseBeforeEcho))
        send(Noise);
    send(QByteArray(1, Esc) + cmd);

    m_cmd = cmd;
    m_record = 1;
    m_recordIn.clear();
    m_faultDone = false;
    switch (cmd) {
    case ReadMain:
    case ReadExt:
        m_mode = Mode::Reading;
        sendRecord();
        break;
    case WriteMain:
    case WriteExt:
        m_mode = Mode::Writing;
        awaitAnswer();
        break;
    case ReadVersion:
        send(m_versionText);
        break;
    case EraseMain:
        // An erase is over with its echo: the mode stays Idle, no transfer is reported, and the
        // file is saved at once.
        m_main.fill(0xFF);
        m_dirty = true;
        save();
        break;
    case EraseExt:
        m_ext.fill(0xFF);
        m_dirty = true;
        save();
        break;
    default: // ProbeExt: the echo says it all
        break;
    }
}

void SimulatedRadio::sendRecord()
{
    if (faultHere(Fault::PowerLost)) {
        switchPower(false);
        return;
    }
    // Record 3, for example, starts at byte 32.
    const auto *first = eepromOf(m_cmd).data() + (m_record - 1) * RecordSize;
    QByteArray record(reinterpret_cast<const char *>(first), RecordSize);
    // Taken from the memory itself; the faults below damage only the copy that is sent.
    m_expectedAck = RecordAck(first);
    if (faultHere(Fault::StallInRecord) || faultHere(Fault::LineClosed)) {
        send(record.left(StallAfter));
        m_mode = Mode::Stalled;
        if (faultHere(Fault::LineClosed))
            loseLineSoon();
        return;
    }
    if (faultHere(Fault::DropByte))
        record.remove(DropAt, 1);
    if (faultHere(Fault::ExtraByte))
        record.insert(StrayAt, StrayByte);
    if (faultHere(Fault::FlipBit))
        record[FlipAt] = char(record[FlipAt] ^ FlipMask);
    send(record);
    // Called after send(), because the wait is lengthened by the bytes still on the wire.
    awaitAnswer();
}

// Every byte of a write is data, an ESC too; the record ends with its sixteenth byte.
void SimulatedRadio::takeWriteByte(char byte)
{
    // Checked only between records, so the records before this one are stored whole and this one
    // is untouched.
    if (m_recordIn.isEmpty() && faultHere(Fault::PowerLost)) {
        switchPower(false);
        return;
    }
    // Without m_faultDone the next byte would find the size still at 5 and be dropped as well.
    // Sixteen bytes sent leave 15 here, and the radio goes on waiting for the last.
    if (faultHere(Fault::DropByte) && !m_faultDone && m_recordIn.size() == DropAt) {
        m_faultDone = true;
        return;
    }
    if (faultHere(Fault::FlipBit) && m_recordIn.size() == FlipAt)
        byte = char(byte ^ FlipMask);
    m_recordIn.append(byte);
    // The stray byte counts towards the sixteen: the record is full after 15 bytes sent, and the
    // sixteenth opens the next record.
    if (faultHere(Fault::ExtraByte) && !m_faultDone && m_recordIn.size() == StrayAt) {
        m_faultDone = true;
        m_recordIn.append(StrayByte);
    }
    if (faultHere(Fault::LineClosed) && m_recordIn.size() == StallAfter) {
        m_mode = Mode::Stalled;
        loseLineSoon();
        return;
    }
    if (m_recordIn.size() < RecordSize) {
        awaitAnswer();
        return;
    }

    // The record has arrived in full but is neither stored nor acknowledged.
    if (faultHere(Fault::StallInRecord)) {
        m_mode = Mode::Stalled;
        return;
    }
    const auto *bytes = reinterpret_cast<const quint8 *>(m_recordIn.constData());
    // Each record is stored as it completes, so a transfer cut later leaves the earlier records
    // changed.
    std::copy_n(bytes, RecordSize, eepromOf(m_cmd).begin() + (m_record - 1) * RecordSize);
    m_dirty = true;
    quint8 ack = RecordAck(bytes);
    // Only the answer is falsified; the record has been stored.
    if (faultHere(Fault::WrongAck))
        ack = RecordAck(ack + 1);
    m_recordIn.clear();
    m_faultDone = false;
    send(QByteArray(1, char(ack)));
    if (m_record == RecordCount) {
        endTransfer(true, Mode::Idle);
        // Saved once per completed transfer; records of a cut one reach the file with a later
        // save(), such as that of close().
        save();
    } else {
        ++m_record;
        awaitAnswer();
    }
}

// The line goes away as a pulled adapter's does: closed, with an error, as soon as the event
// loop runs; what is still on its way is lost.
void SimulatedRadio::loseLineSoon()
{
    // Queued because the caller may be inside write() or deliverDue(), whose loops still use the
    // buffers that close() clears.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_open)
                return;
            close();
            // Set after close(), whose save() may put its own error there.
            m_errorString = QString::fromLatin1(LineClosedText);
            emit errorOccurred(m_errorString);
        },
        Qt::QueuedConnection);
}

void SimulatedRadio::endTransfer(bool completed, Mode next, const char *reason)
{
    m_answerWait.stop();
    ++(completed ? m_completed : m_aborted);
    m_mode = next;
    const QString account = completed
        ? QStringLiteral("%1 completed").arg(QLatin1Char(m_cmd))
        : QStringLiteral("%1 cut in record %2: %3").arg(QLatin1Char(m_cmd)).arg(m_record).arg(QLatin1String(reason));
    m_transfers.append(account);
    // Emitted last, so that a slot finds the mode, the counters and the list already up to date.
    emit transferEnded(account);
}

void SimulatedRadio::awaitAnswer()
{
    // The wait counts from the arrival of the radio's last byte: 16 bytes at 1041666 ns each add
    // 16 ms. Without pacing the wire is empty and nothing is added.
    const qint64 onTheWayMs = m_toLine.bytes.size() * m_byteNs / 1000000;
    m_answerWait.start(int(AnswerTimeoutMs + onTheWayMs));
}

void SimulatedRadio::answerTimedOut()
{
    if (inDataPhase())
        endTransfer(false, Mode::Idle, m_mode == Mode::Reading ? Cut::NoAck : Cut::NoData);
}

void SimulatedRadio::send(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_delivery == Delivery::Paced) {
        enqueue(m_toLine, bytes);
        return;
    }
    m_input.append(bytes);
    announceInput();
}

void SimulatedRadio::enqueue(Wire &wire, const QByteArray &bytes)
{
    // The radio answers at the moment the byte it answers arrived, not when the tick noticed it;
    // the program answers no sooner than the radio's last byte it was given arrived.
    qint64 sentNs = m_answeringNs >= 0 ? m_answeringNs : m_clock.nsecsElapsed();
    if (&wire == &m_toRadio)
        sentNs = qMax(sentNs, m_toLine.lastArrivedNs);
    // On an empty wire the first byte takes one character time from the sending or from the last
    // arrival, whichever is later: with 1 ms per byte, a last arrival at 5 ms and sending at 4 ms
    // it arrives at 6 ms. Bytes added to a busy wire just follow the others.
    if (wire.bytes.isEmpty())
        wire.headArrivesNs = qMax(wire.lastArrivedNs, sentNs) + m_byteNs;
    wire.bytes.append(bytes);
    if (!m_tick.isActive())
        m_tick.start();
}

// Moves every byte whose time has come across the line, in both directions: those due before
// the middle of the next tick go now, so that on average a byte is neither late nor early.
void SimulatedRadio::deliverDue()
{
    const qint64 now = m_clock.nsecsElapsed() + TickMs * 500000;
    bool taken = false;
    while (!m_toRadio.bytes.isEmpty() && m_toRadio.headArrivesNs <= now) {
        const char byte = m_toRadio.bytes.front();
        // Taken off the wire and its time noted before receive(), which may queue an answer, cut
        // the power or run slots.
        m_toRadio.bytes.remove(0, 1);
        m_toRadio.lastArrivedNs = m_toRadio.headArrivesNs;
        // Reckoned from the schedule, not from the clock, so a late tick delivers several bytes at
        // once and the delay does not add up.
        m_toRadio.headArrivesNs += m_byteNs;
        m_answeringNs = m_toRadio.lastArrivedNs;
        taken = true;
        receive(byte);
    }
    // Back to the clock: what is sent outside this loop is no answer to an arriving byte.
    m_answeringNs = -1;
    if (taken && m_toRadio.bytes.isEmpty())
        emit bytesWritten();
    const qsizetype before = m_input.size();
    // Runs after the other direction, so that an answer just queued goes out in the same tick if
    // it is already due.
    while (!m_toLine.bytes.isEmpty() && m_toLine.headArrivesNs <= now) {
        m_input.append(m_toLine.bytes.front());
        m_toLine.bytes.remove(0, 1);
        m_toLine.lastArrivedNs = m_toLine.headArrivesNs;
        m_toLine.headArrivesNs += m_byteNs;
    }
    // Checked after bytesWritten(), whose slots may have queued more.
    if (m_toRadio.bytes.isEmpty() && m_toLine.bytes.isEmpty())
        m_tick.stop();
    if (m_input.size() > before)
        emit readyRead();
}

// Bytes delivered at once are announced from the event loop, never from inside write().
void SimulatedRadio::announceInput()
{
    // One announcement covers all that arrives before it runs, such as an echo and the first
    // record.
    if (m_inputAnnounced)
        return;
    m_inputAnnounced = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that an answer to what a slot writes is announced
            // anew.
            m_inputAnnounced = false;
            // The input may have been read or cleared by close() in the meantime.
            if (!m_input.isEmpty())
                emit readyRead();
        },
        Qt::QueuedConnection);
}
