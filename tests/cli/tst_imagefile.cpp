// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Since 7 is odd, i * 7 + 3 modulo 256 takes 256 different values before it repeats: byte 0 is 3,
// byte 1 is 10, byte 37 is 6 (262 - 256). Bytes shifted by a few places therefore no longer match.
ImageFile::Bytes pattern()
{
    ImageFile::Bytes bytes;
    for (int i = 0; i < int(bytes.size()); ++i)
        bytes[i] = quint8(i * 7 + 3);
    return bytes;
}

// One Intel HEX record with its checksum computed here, independently of the code under test.
QByteArray record(int address, int type, const QByteArray &data, int checksumError = 0)
{
    QByteArray bytes;
    // The count takes one byte and the address two, so a base above 0xFFFF has to come from an
    // address record before this one.
    bytes.append(char(data.size()));
    bytes.append(char(address >> 8));
    bytes.append(char(address & 0xFF));
    bytes.append(char(type));
    bytes.append(data);
    int sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    // The bytes and their checksum add up to 0 modulo 256. The outer % 256 matters when the sum is
    // already a multiple of 256, where 256 - 0 has to become 0. A checksumError of 1 makes the
    // record wrong by one.
    bytes.append(char((256 - sum % 256 + checksumError) % 256));
    return ':' + bytes.toHex().toUpper() + '\n';
}

// The pattern's bytes from to to in records of length bytes, their addresses counted from base
// (the base an extended address record set before them).
QByteArray dataRecords(int from, int to, int length = 16, int base = 0)
{
    const ImageFile::Bytes bytes = pattern();
    QByteArray text;
    // Each record takes length bytes in full, so to - from must be a multiple of length and to at
    // most 512; otherwise the last record would read past the pattern.
    for (int a = from; a < to; a += length)
        text += record(a - base, 0, QByteArray(reinterpret_cast<const char *>(bytes.data()) + a, length));
    return text;
}

// Written out by hand: no data, address 0, type 1, and the checksum FF, as 256 - 1 = 255.
const QByteArray endRecord = ":00000001FF\n";

QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // QVERIFY returns from this helper only; the failure is recorded, but the calling test goes
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class TestImageFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void intelHexText();
    void readsOtherRecordLayouts_data();
    void readsOtherRecordLayouts();
    void readErrors_data();
    void readErrors();
    void writeError();

private:
    // One directory serves the whole run. Rows that reuse a name such as a.hex replace the file,
    // because WriteOnly truncates it.
    QTemporaryDir dir;
};

void TestImageFile::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    // Whether the name has to select Intel HEX: the last suffix decides, in either case of
    // letters, and a .hex further inside the name does not count.
    QTest::addColumn<bool>("hex");
    QTest::newRow("raw") << "image.bin" << false;
    QTest::newRow("raw without suffix") << "image" << false;
    QTest::newRow("hex") << "image.hex" << true;
    QTest::newRow("HEX in capitals") << "IMAGE.HEX" << true;
    QTest::newRow("hex within the name only") << "image.hex.bin" << false;
}

void TestImageFile::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, hex);
    const QString path = dir.filePath(name);
    QString error;
    QVERIFY2(ImageFile::write(path, pattern(), error), qPrintable(error));
    const QByteArray written = fileContent(path);
    if (hex)
        QVERIFY(written.startsWith(':'));
    else
        QCOMPARE(written, QByteArray(reinterpret_cast<const char *>(pattern().data()), 512));

    ImageFile::Bytes back;
    // The pattern is not all zeros, so the comparison below holds only if read() filled the array.
    back.fill(0);
    QVERIFY2(ImageFile::read(path, back, error), qPrintable(error));
    QVERIFY(back == pattern());
}

void TestImageFile::intelHexText()
{
    const QByteArray text = ImageFile::toIntelHex(pattern());
    QCOMPARE(text, dataRecords(0, 512) + endRecord);
    // 512 / 16 = 32 data records and the end record.
    QCOMPARE(text.count('\n'), 33);
}

void TestImageFile::readsOtherRecordLayouts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("records of 32 bytes") << dataRecords(0, 512, 32) + endRecord;
    QTest::newRow("records out of order") << dataRecords(256, 512) + dataRecords(0, 256) + endRecord;
    QTest::newRow("lower-case digits, CRLF, blank lines")
        << (dataRecords(0, 512).toLower().replace("\n", "\r\n") + "\r\n" + endRecord);
    // The size is given because a literal that begins with a zero byte would otherwise end there;
    // the address values below need it too.
    const QByteArray zero(2, '\0');
    QTest::newRow("extended linear address 0") << record(0, 4, zero) + dataRecords(0, 512) + endRecord;
    QTest::newRow("extended segment address 0") << record(0, 2, zero) + dataRecords(0, 512) + endRecord;
    QTest::newRow("start address records ignored")
        << record(0, 3, QByteArray(4, '\x12')) + dataRecords(0, 512) + record(0, 5, QByteArray(4, '\x34')) + endRecord;
    // Segment 1 stands for base 1 * 16, so pattern byte 16 is written at record address 0 and the
    // last record at 480.
    QTest::newRow("segment 1 moves the records after it by 16")
        << dataRecords(0, 16) + record(0, 2, QByteArray("\x00\x01", 2)) + dataRecords(16, 512, 16, 16) + endRecord;
    // The second address record has to replace the base of 65536, not add to it, or the data would
    // lie outside the image.
    QTest::newRow("linear base set and back to 0")
        << record(0, 4, QByteArray("\x00\x01", 2)) + record(0, 4, zero) + dataRecords(0, 512) + endRecord;
}

void TestImageFile::readsOtherRecordLayouts()
{
    QFETCH(QByteArray, text);
    ImageFile::Bytes bytes;
    QString error;
    QVERIFY2(ImageFile::fromIntelHex(text, bytes, error), qPrintable(error));
    QVERIFY(bytes == pattern());
}

void TestImageFile::readErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    const QByteArray all = dataRecords(0, 512);
    QTest::newRow("raw too short") << "short.bin" << QByteArray(511, 'x') << "not a 512-byte image (511 bytes)";
    QTest::newRow("raw too long") << "long.bin" << QByteArray(513, 'x') << "not a 512-byte image (513 bytes)";
    QTest::newRow("raw empty") << "empty.bin" << QByteArray() << "not a 512-byte image (0 bytes)";
    // 512 bytes would pass as a raw image; the .hex name alone sends them to the record parser.
    QTest::newRow("raw image named .hex") << "raw.hex" << QByteArray(512, '\0') << "line 1: not an Intel HEX record";
    QTest::newRow("no colon") << "a.hex" << ("10" + all.mid(1)) << "line 1: not an Intel HEX record";
    QTest::newRow("odd digit count") << "a.hex" << (dataRecords(0, 16).trimmed() + "0\n" + all)
                                     << "line 1: not an Intel HEX record";
    // The first nine characters are replaced, which puts a G in the type field.
    QTest::newRow("not a hex digit") << "a.hex" << (QByteArray(":1000000G") + all.mid(9))
                                     << "line 1: not an Intel HEX record";
    // The count says 17 where 16 data bytes follow. The checksum no longer fits either, so the
    // message shows that the length is checked first.
    QTest::newRow("length byte too large")
        << "a.hex" << (":11" + dataRecords(0, 16).mid(3) + dataRecords(16, 512) + endRecord)
        << "line 1: not an Intel HEX record";
    QTest::newRow("checksum") << "a.hex"
                              << (dataRecords(0, 32) + record(32, 0, QByteArray(16, '\x11'), 1) + dataRecords(48, 512)
                                     + endRecord)
                              << "line 3: checksum error";
    QTest::newRow("unknown record type") << "a.hex" << (record(0, 6, QByteArray(2, '\0')) + all + endRecord)
                                         << "line 1: unsupported record type 06";
    QTest::newRow("extended linear base beyond the image")
        << "a.hex" << (record(0, 4, QByteArray("\x00\x01", 2)) + all + endRecord)
        << "line 2: address 65536 outside 0-511";
    QTest::newRow("extended segment base at the end of the image")
        << "a.hex"
        << (dataRecords(0, 496) + record(0, 2, QByteArray("\x00\x1F", 2)) + dataRecords(496, 512, 16, 496)
               + record(16, 0, "\x01") + endRecord)
        << "line 34: address 512 outside 0-511";
    QTest::newRow("address record of one byte")
        << "a.hex" << (record(0, 4, QByteArray(1, '\0')) + all + endRecord) << "line 1: bad address record";
    QTest::newRow("end record with data")
        << "a.hex" << (all + record(0, 1, "\x01")) << "line 33: bad end-of-file record";
    // 0x1F8 is 504, so the record covers 504 to 519. Bytes 504 to 511 were given before, yet the
    // message names 512: the range is checked before duplicates.
    QTest::newRow("record crosses the end") << "a.hex" << (all + record(0x1F8, 0, QByteArray(16, '\0')) + endRecord)
                                            << "line 33: address 512 outside 0-511";
    QTest::newRow("record beyond the image")
        << "a.hex" << (record(0x1000, 0, "\x01") + all + endRecord) << "line 1: address 4096 outside 0-511";
    // The repeated bytes have the same values as before and are refused all the same.
    QTest::newRow("byte given twice") << "a.hex" << (all + dataRecords(64, 80) + endRecord)
                                      << "line 33: address 64 given twice";
    QTest::newRow("data after the end") << "a.hex" << (all + endRecord + dataRecords(0, 16))
                                        << "line 34: data after the end-of-file record";
    QTest::newRow("no end record") << "a.hex" << all << "no end-of-file record";
    QTest::newRow("bytes missing") << "a.hex" << (dataRecords(0, 32) + dataRecords(48, 512) + endRecord)
                                   << "16 of 512 bytes missing (first at address 32)";
    QTest::newRow("empty hex file") << "a.hex" << QByteArray() << "no end-of-file record";
}

void TestImageFile::readErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = dir.filePath(name);
    writeFile(path, content);

    ImageFile::Bytes bytes;
    // A failed read must leave the caller's array as it was, so it starts with a value that the
    // last check can recognise.
    bytes.fill(0x5A);
    QString error;
    QVERIFY(!ImageFile::read(path, bytes, error));
    QCOMPARE(error, path + ": " + message);
    QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](quint8 b) { return b == 0x5A; }));
}

void TestImageFile::writeError()
{
    // write() does not create the folder. Only the start of the message is compared, not the
    // reason after it.
    const QString path = dir.filePath("missing-folder/image.bin");
    QString error;
    QVERIFY(!ImageFile::write(path, pattern(), error));
    QVERIFY2(error.startsWith(path + ": cannot write: "), qPrintable(error));

    ImageFile::Bytes bytes;
    // The error string still holds the message of the failed write, so read() has to replace it,
    // not append to it.
    QVERIFY(!ImageFile::read(path, bytes, error));
    QVERIFY2(error.startsWith(path + ": cannot open: "), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestImageFile)
#include "tst_imagefile.moc"
