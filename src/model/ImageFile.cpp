// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFile.h"

#include "NamedFile.h"

#include "ByteOrder.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <bitset>
#include <cctype>

namespace {

constexpr int Size = EepromImages::EepSize;
constexpr int HexRecordLength = 16;
constexpr int DataRecord = 0x00;
constexpr int EndOfFileRecord = 0x01;
constexpr int ExtendedSegmentAddressRecord = 0x02; // base = segment * 16
constexpr int StartSegmentAddressRecord = 0x03;
constexpr int ExtendedLinearAddressRecord = 0x04; // base = upper 16 bits << 16
constexpr int StartLinearAddressRecord = 0x05;
constexpr int AddressRecordLength = 2;
constexpr int RecordOverhead = 5; // length, address (two bytes), type, checksum
constexpr int RecordDataStart = 4;
// Checked before the file is loaded, so a huge file never gets into memory. It leaves ample room:
// toIntelHex produces 1420 characters.
constexpr qint64 MaxHexFileSize = 1 << 20;

enum class Problem {
    CannotOpen,
    CannotWrite,
    WrongSize,
    TooLarge,
    NotARecord,
    BadChecksum,
    UnknownType,
    BadEndRecord,
    BadAddressRecord,
    OutsideImage,
    GivenTwice,
    AfterEnd,
    NoEnd,
    Missing,
};

struct ProblemText {
    Problem problem;
    const char *text;
};

constexpr ProblemText problemTexts[] = {
    { Problem::CannotOpen, "cannot open: %1" },
    { Problem::CannotWrite, "cannot write: %1" },
    { Problem::WrongSize, "not a 512-byte image (%1 bytes)" },
    { Problem::TooLarge, "too large for an Intel HEX image (%1 bytes)" },
    { Problem::NotARecord, "line %1: not an Intel HEX record" },
    { Problem::BadChecksum, "line %1: checksum error" },
    { Problem::UnknownType, "line %1: unsupported record type %2" },
    { Problem::BadEndRecord, "line %1: bad end-of-file record" },
    { Problem::BadAddressRecord, "line %1: bad address record" },
    { Problem::OutsideImage, "line %1: address %2 outside 0-511" },
    { Problem::GivenTwice, "line %1: address %2 given twice" },
    { Problem::AfterEnd, "line %1: data after the end-of-file record" },
    { Problem::NoEnd, "no end-of-file record" },
    { Problem::Missing, "%1 of 512 bytes missing (first at address %2)" },
};

QString problemText(Problem problem)
{
    for (const ProblemText &p : problemTexts) {
        if (p.problem == problem)
            return QString::fromLatin1(p.text);
    }
    return {};
}

QString withFile(const QString &path, const QString &text) { return path + QStringLiteral(": ") + text; }

QByteArray hexRecord(int address, int type, const quint8 *data, int length)
{
    QByteArray record;
    record.append(char(length));
    for (quint8 b : ByteOrder::bigEndian<2>(quint64(address)))
        record.append(char(b));
    record.append(char(type));
    record.append(reinterpret_cast<const char *>(data), length);
    quint8 sum = 0;
    for (char c : record)
        sum += quint8(c);
    record.append(char(quint8(-sum)));
    return ':' + record.toHex().toUpper() + '\n';
}

// The bytes of one record line, checked for form, length and checksum.
bool decodeRecord(const QByteArray &line, QByteArray &record)
{
    // A colon followed by digit pairs always has an odd length.
    if (!line.startsWith(':') || line.size() % 2 == 0)
        return false;
    const QByteArray digits = line.mid(1);
    // fromHex silently skips characters that are not hex digits, so they have to be caught here.
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    record = QByteArray::fromHex(digits);
    // The minimum size is tested first because record[0] may only be read from a non-empty record.
    // A length byte of 16 calls for 21 bytes in total.
    return record.size() >= RecordOverhead && record.size() == RecordOverhead + quint8(record[0]);
}

bool checksumMatches(const QByteArray &record)
{
    quint8 sum = 0;
    for (char c : record)
        sum += quint8(c);
    return sum == 0;
}

} // namespace

bool ImageFile::isIntelHexName(const QString &path)
{
    return path.endsWith(QStringLiteral(".hex"), Qt::CaseInsensitive);
}

bool ImageFile::read(const QString &path, Bytes &bytes, QString &error)
{
    QByteArray data;
    QString problem;
    if (!NamedFile::read(path, MaxHexFileSize, data, problem)) {
        error = withFile(path, problemText(Problem::CannotOpen).arg(problem));
        return false;
    }
    const QString size = data.size() > MaxHexFileSize ? QStringLiteral("more than %1").arg(MaxHexFileSize)
                                                      : QString::number(data.size());
    if (isIntelHexName(path)) {
        if (data.size() > MaxHexFileSize) {
            error = withFile(path, problemText(Problem::TooLarge).arg(size));
            return false;
        }
        QString hexError;
        if (!fromIntelHex(data, bytes, hexError)) {
            error = withFile(path, hexError);
            return false;
        }
        return true;
    }
    if (data.size() != Size) {
        error = withFile(path, problemText(Problem::WrongSize).arg(size));
        return false;
    }
    std::copy(data.begin(), data.end(), bytes.begin());
    return true;
}

bool ImageFile::write(const QString &path, const Bytes &bytes, QString &error)
{
    const QByteArray data
        = isIntelHexName(path) ? toIntelHex(bytes) : QByteArray(reinterpret_cast<const char *>(bytes.data()), Size);
    QString problem;
    if (!NamedFile::write(path, data, problem)) {
        error = withFile(path, problemText(Problem::CannotWrite).arg(problem));
        return false;
    }
    return true;
}

QByteArray ImageFile::toIntelHex(const Bytes &bytes)
{
    QByteArray text;
    // The record length divides the image size evenly, giving 32 full records; another length
    // could read past the end of bytes.
    for (int address = 0; address < Size; address += HexRecordLength)
        text += hexRecord(address, DataRecord, bytes.data() + address, HexRecordLength);
    text += hexRecord(0, EndOfFileRecord, nullptr, 0);
    return text;
}

bool ImageFile::fromIntelHex(const QByteArray &text, Bytes &bytes, QString &error)
{
    Bytes result;
    result.fill(Eep::Fill);
    std::bitset<Size> covered;
    qint64 base = 0; // of the last extended address record
    bool ended = false;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int lineNumber = i + 1;
        if (line.isEmpty())
            continue;
        if (ended) {
            error = problemText(Problem::AfterEnd).arg(lineNumber);
            return false;
        }
        QByteArray record;
        if (!decodeRecord(line, record)) {
            error = problemText(Problem::NotARecord).arg(lineNumber);
            return false;
        }
        if (!checksumMatches(record)) {
            error = problemText(Problem::BadChecksum).arg(lineNumber);
            return false;
        }
        const int length = quint8(record[0]);
        const int offset = quint8(record[1]) * 256 + quint8(record[2]);
        const int type = quint8(record[3]);
        if (type == EndOfFileRecord) {
            if (length != 0) {
                error = problemText(Problem::BadEndRecord).arg(lineNumber);
                return false;
            }
            ended = true;
            continue;
        }
        if (type == StartSegmentAddressRecord || type == StartLinearAddressRecord)
            continue; // where a processor would start: nothing for an EEPROM
        if (type == ExtendedSegmentAddressRecord || type == ExtendedLinearAddressRecord) {
            if (length != AddressRecordLength) {
                error = problemText(Problem::BadAddressRecord).arg(lineNumber);
                return false;
            }
            const qint64 value = quint8(record[RecordDataStart]) * 256 + quint8(record[RecordDataStart + 1]);
            base = type == ExtendedSegmentAddressRecord ? value * 16 : value << 16;
            continue;
        }
        if (type != DataRecord) {
            error = problemText(Problem::UnknownType)
                        .arg(lineNumber)
                        .arg(QString::number(type, 16).toUpper().rightJustified(2, QLatin1Char('0')));
            return false;
        }
        const qint64 address = base + offset;
        if (address + length > Size) {
            error = problemText(Problem::OutsideImage).arg(lineNumber).arg(std::max<qint64>(address, Size));
            return false;
        }
        for (int k = 0; k < length; ++k) {
            const int a = int(address) + k;
            if (covered[a]) {
                error = problemText(Problem::GivenTwice).arg(lineNumber).arg(a);
                return false;
            }
            covered[a] = true;
            result[a] = quint8(record[RecordDataStart + k]);
        }
    }
    if (!ended) {
        error = problemText(Problem::NoEnd);
        return false;
    }
    if (!covered.all()) {
        int first = 0;
        while (covered[first])
            ++first;
        error = problemText(Problem::Missing).arg(Size - int(covered.count())).arg(first);
        return false;
    }
    bytes = result;
    return true;
}
