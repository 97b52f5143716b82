// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportHarness.h"

#include "ChannelCsv.h"
#include "DigitCodec.h"
#include "EepDifferences.h"
#include "SetupBuild.h"
#include "SetupImport.h"
#include "SetupJson.h"
#include "SetupRecords.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <cstdlib>

namespace {

// setupRows() reads these tables besides List, so a table missing here would escape the comparison
// after a refused import.
const char *const setupTables[] = { "Tx", "Dial", "Channels", "RxExt", "TxExt", "Scan" };

// A VHF1 radio with CCIR tones, two channels (the second scanned), a call-forward channel, and
// an extended receive and transmit setup on channel 0.
const char *const preparation[] = {
    "UPDATE List SET RadioType = 'VHF1', ChannelRaster = 12.5, ChannelRangeMin = 146, ChannelRangeMax = 174, "
    "ToneSystem = 'CCIR', CCIRNom = 100, CCIRExt = 200, CCIRMin = 700, CCIRMax = 1300, ZVEINom = 70, "
    "ZVEIExt = 140, ZVEIMin = 500, ZVEIMax = 900, TxOn = 100, TxOff = 60, RegCallSeqMax = 8, "
    "RegTimelagMin = 100, RegTimelagMax = 300, RegTimelagDec = 500, Rx1CallLen = 5, Rx1CallTlgr = '12345', "
    "Rx1RingFreq = 1000 WHERE ID = ?",
    "UPDATE Channels SET Rx = 146025, Tx = 146025, ChExt = -1 WHERE id = ?",
    "INSERT INTO Channels (id, Channel, Rx, Tx, TxInhabit, Dub, ChExt, Scn) VALUES (?, 1, 150000, 154000, 'PILOT', "
    "-1, 0, -1)",
    "INSERT INTO Channels (id, Channel, Rx, Tx, TxInhabit, Dub, ChExt, Scn) VALUES (?, 100, 0, 147000, 'NONE', 0, "
    "0, 0)",
    "INSERT INTO TxExt (id, Ch, Type, UseStandard, Transmit, NoOfTones, Pause, IdPause) VALUES (?, 100, 1, 0, "
    "'123', 3, 2, 1)",
    "INSERT INTO RxExt (id, Ch, Type, UseStandard, CallLen, CallTlg, AckTlg, RingLev, RingNo, Pause, RingFreq) "
    "VALUES (?, 0, 1, 0, 5, '54321', '9', 3, 2, 1, 1000)",
    "INSERT INTO TxExt (id, Ch, Type, UseStandard, RepTlg, Transmit, NoOfTones, Pause, IdPause) VALUES (?, 0, 2, "
    "0, '77', '12X4', 4, 3, 5)",
    "INSERT INTO RxExt (id, Ch, Type, UseStandard) VALUES (?, 0, 3, -1)",
};

// Each line holds 32 bytes behind a decimal address, so EepSize has to be a multiple of 32 or the
// last line would read past the array.
QString hexLines(const EepromImages::Bytes &bytes)
{
    QString text;
    for (int a = 0; a < EepromImages::EepSize; a += 32)
        text += QStringLiteral("%1: %2\n").arg(a, 3).arg(DigitCodec::hexBytes(bytes.data() + a, 32));
    return text;
}

} // namespace

ImportHarness::ImportHarness()
{
    QString error;
    // m_dir is declared before m_database and so destroyed after it, which lets the database go
    // before its directory is removed.
    if (!m_dir.isValid() || !m_database.open(m_dir.filePath(QStringLiteral("qx40.mdb")), error)) {
        std::fprintf(stderr, "cannot open the scratch database: %s\n", qPrintable(error));
        return;
    }
    // A scratch file: durability does not matter, speed does.
    for (const char *pragma : { "PRAGMA synchronous = OFF", "PRAGMA journal_mode = MEMORY" }) {
        QSqlQuery query(m_database.connection());
        query.exec(QLatin1String(pragma));
        query.finish();
    }
    m_ready = prepareSetup();
}

bool ImportHarness::prepareSetup()
{
    const auto id = SetupRecords(m_database, m_dialogs).createSetup(QStringLiteral("Fuzz"), QStringLiteral("target"));
    if (!id) {
        std::fprintf(stderr, "cannot create the setup: %s\n", qPrintable(m_dialogs.lines().join(QLatin1Char('|'))));
        return false;
    }
    m_setup = *id;
    // Each statement takes the setup's ID as its one placeholder. The order counts: the UPDATE of
    // Channels matches every channel of the setup, so it has to precede the inserts of channels 1
    // and 100, whose frequencies it would overwrite.
    for (const char *statement : preparation) {
        QSqlQuery query(m_database.connection());
        query.prepare(QLatin1String(statement));
        query.addBindValue(m_setup);
        if (!query.exec()) {
            std::fprintf(stderr, "%s: %s\n", statement, qPrintable(query.lastError().text()));
            return false;
        }
    }
    const bool built = SetupBuild(m_database, m_images, m_dialogs, m_setup).EEPromData();
    m_seedMain = m_images.EepStaging;
    // Runs even when the main build failed, so that the report below can cover both images.
    const bool builtExt = SetupBuild(m_database, m_images, m_dialogs, m_setup).EEPDataExt();
    m_seedExt = m_images.EepExtStaging;
    if (!built || !builtExt)
        std::fprintf(stderr, "the prepared setup does not build: %s\n", qPrintable(m_dialogs.lines().join('|')));
    return built && builtExt;
}

QStringList ImportHarness::setupRows(qint64 id) const
{
    QStringList rows;
    const auto collect = [&](const QString &statement) {
        QSqlQuery query(m_database.connection());
        query.prepare(statement);
        query.addBindValue(id);
        // A failed query leaves its error as a row, not an empty result that would look like a
        // table without rows.
        if (!query.exec())
            rows << QStringLiteral("error: ") + query.lastError().text();
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            rows << fields.join(QLatin1Char('|'));
        }
    };
    collect(QStringLiteral("SELECT * FROM List WHERE ID = ?"));
    for (const char *table : setupTables)
        collect(QStringLiteral("SELECT * FROM %1 WHERE id = ? ORDER BY rowid").arg(QLatin1String(table)));
    return rows;
}

void ImportHarness::runInput(const quint8 *data, size_t size)
{
    const bool ext = size > 0 && (data[0] & 1);
    EepromImages::Bytes bytes = ext ? m_seedExt : m_seedMain;
    // Byte i of the input lands at i - 1, as the first byte only chose the image. Input 03 AA BB
    // gives the extended seed with its first two bytes replaced; an empty input gives the main
    // seed, and surplus bytes are ignored.
    for (size_t i = 1; i < size && i <= bytes.size(); ++i)
        bytes[i - 1] = data[i];
    runImage(bytes, ext);
}

void ImportHarness::runImage(const EepromImages::Bytes &bytes, bool ext)
{
    m_dialogs.clear();
    const QStringList before = setupRows(m_setup);
    if (!SetupImport(m_database, m_images, m_dialogs, m_setup).importImage(bytes, ext)) {
        ++m_refused;
        if (setupRows(m_setup) != before)
            broken("a refused import changed the setup", bytes, ext);
        return;
    }
    ++m_imported;
    checkTextForms(ext, bytes);
    checkRebuild(ext, bytes);
}

// The setup as its main and extended images, or what the builds said when they failed.
QStringList ImportHarness::built(qint64 id)
{
    QStringList images;
    for (const bool ext : { false, true }) {
        m_dialogs.clear();
        SetupBuild build(m_database, m_images, m_dialogs, id);
        if (ext ? build.EEPDataExt() : build.EEPromData())
            images << hexLines(ext ? m_images.EepExtStaging : m_images.EepStaging);
        else
            images << QStringLiteral("no image: ") + m_dialogs.lines().join(QLatin1Char('|'));
    }
    return images;
}

// An imported setup comes back whole from its text forms: its JSON makes a new setup that
// exports to the same JSON and builds to the same images (or fails to build as it does), and
// its channel table as CSV, read back into that copy, gives the same images again. Only a
// setup that does not build may have a JSON that is refused, as the build refuses it.
void ImportHarness::checkTextForms(bool ext, const EepromImages::Bytes &input)
{
    QString error;
    const auto json = SetupJson::read(m_database, m_setup, error);
    if (!json)
        broken(qPrintable(QStringLiteral("the imported setup has no JSON: ") + error), input, ext);
    const auto copy = SetupJson::write(m_database, *json, 0, error);
    if (!copy) {
        // A file is refused what the build refuses: the imported setup must not build either.
        if (built(m_setup).first().startsWith(QLatin1String("no image")))
            return;
        broken(
            qPrintable(QStringLiteral("the JSON of an imported setup that builds is refused: ") + error), input, ext);
    }
    const auto removeCopy = qScopeGuard([&] {
        QSqlQuery query(m_database.connection());
        query.exec(QStringLiteral("DELETE FROM List WHERE ID = %1").arg(*copy));
        for (const char *table : setupTables)
            query.exec(QStringLiteral("DELETE FROM %1 WHERE id = %2").arg(QLatin1String(table)).arg(*copy));
    });
    if (SetupJson::read(m_database, *copy, error) != json)
        broken("the setup made from the JSON of an imported setup has another JSON", input, ext);
    const auto csv = ChannelCsv::write(m_database, m_setup, error);
    const QStringList images = built(m_setup);
    if (built(*copy) != images)
        broken("the setup made from the JSON of an imported setup builds to another image", input, ext);
    if (!csv)
        broken(qPrintable(QStringLiteral("the channels of an imported setup have no CSV: ") + error), input, ext);
    // A file without a channel row is refused, as a file that holds no channel table.
    const bool noChannel = !csv->contains(QLatin1Char('\n')) || csv->indexOf(QLatin1Char('\n')) == csv->size() - 1;
    if (ChannelCsv::read(m_database, *copy, *csv, QString(), error) == noChannel)
        broken(qPrintable(QStringLiteral("the channels of an imported setup as CSV: ") + error), input, ext);
    if (built(*copy) != images)
        broken("the channels of an imported setup, as CSV, build to another image", input, ext);
    ++m_textForms;
}

// A setup that an import filled builds to an image that, imported and built once more, gives
// the same image again (as far as a verify compares).
void ImportHarness::checkRebuild(bool ext, const EepromImages::Bytes &input)
{
    SetupBuild build(m_database, m_images, m_dialogs, m_setup);
    if (!(ext ? build.EEPDataExt() : build.EEPromData()))
        return; // what the image held is not a buildable setup; the messages said why
    const EepromImages::Bytes first = ext ? m_images.EepExtStaging : m_images.EepStaging;
    if (!SetupImport(m_database, m_images, m_dialogs, m_setup).importImage(first, ext))
        broken("a built image was not imported", input, ext);
    SetupBuild rebuild(m_database, m_images, m_dialogs, m_setup);
    if (!(ext ? rebuild.EEPDataExt() : rebuild.EEPromData()))
        broken("a setup imported from a built image does not build", input, ext);
    const EepromImages::Bytes second = ext ? m_images.EepExtStaging : m_images.EepStaging;
    const QStringList differences = ext ? extDifferences(first, second) : mainDifferences(first, second);
    if (!differences.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(differences.join('\n')));
        broken("build, import and build again do not agree", input, ext);
    }
    ++m_rebuilt;
}

void ImportHarness::broken(const char *what, const EepromImages::Bytes &bytes, bool ext) const
{
    std::fprintf(
        stderr, "import fuzz: %s (%s image)\n%s", what, ext ? "extended" : "main", qPrintable(hexLines(bytes)));
    std::fprintf(stderr, "messages: %s\n", qPrintable(m_dialogs.lines().join(QLatin1Char('|'))));
    std::fprintf(stderr, "rows of the setup:\n%s\n", qPrintable(setupRows(m_setup).join(QLatin1Char('\n'))));
    // Ends the process without running destructors, so the scratch directory stays on disk.
    std::abort();
}
