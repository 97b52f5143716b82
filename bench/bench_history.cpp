// SPDX-License-Identifier: GPL-3.0-or-later
// The versions of the setups at scale, on a database of many setups (each with 20 channels and
// rows in every table) that hold several versions each, and a radio log of many radios:
//  - Save: the window's Save of a setup's description (RecordManager::saveNames) with the version
//    it keeps, against the same statement in its transaction without one; the median of each and
//    the time the version adds, in ms, each on a setup chosen at random;
//  - radios --outdated: corvane-cli as a whole process, from its start to its end, over the radio
//    log; and the reading of the radios (KnownRadios::read) in this process.
//
//   bench_history [SETUPS [VERSIONS [RADIOS [ROWS]]]]      (default 100000 10 10000 100000)
//
// CORVANE_BENCH_DATABASE=URL runs it on a PostgreSQL database (which it empties) instead.

#include "BenchDatabase.h"
#include "EepromImages.h"
#include "KnownRadios.h"
#include "PrintedDialogs.h"
#include "RecordAccess.h"
#include "RecordManager.h"
#include "SetupDatabase.h"
#include "SetupHistory.h"
#include "SetupJson.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int SaveRuns = 201;
constexpr int CommandRuns = 11;
constexpr int VersionStep = 10; // the change counter between two versions
constexpr int SetupsPerRadioGroup = 20; // radios written from one setup

// The radio log's rows of a radio, in turn, and what each writes.
struct LogStep {
    const char *operation;
    bool written;
};
constexpr LogStep Steps[]
    = { { "write", true }, { "verify", false }, { "read", false }, { "write", true }, { "verify", false },
          { "version", false }, { "write", true }, { "read-image", false }, { "verify", false }, { "write", true } };

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

SetupDatabase &openDatabase(SetupDatabase &database, const DatabaseLocation &location)
{
    QString error;
    if (!database.open(location, error))
        qFatal("cannot open %s: %s", qPrintable(location.displayName()), qPrintable(error));
    return database;
}

// Gives every setup versions versions: those of the first setup of its band, each with another
// LsVolume (the JSON of a setup that differs from the stored one in a few fields), numbered
// VersionStep apart; the change counters follow them.
void fillVersions(SetupDatabase &database, int setups, int versions)
{
    QSqlDatabase db = database.connection();
    struct Kept {
        QByteArray packed;
        QString sha256;
    };
    QList<QList<Kept>> byBand;
    for (int band = 0; band < benchBands(); ++band) {
        QString error;
        QJsonObject setup = *SetupJson::read(database, band + 1, error);
        QList<Kept> kept;
        for (int v = 0; v < versions; ++v) {
            QJsonObject list = setup.value(QStringLiteral("List")).toObject();
            list.insert(QStringLiteral("LsVolume"), v % 16);
            setup.insert(QStringLiteral("List"), list);
            const QByteArray json = QJsonDocument(setup).toJson(QJsonDocument::Compact);
            kept.append({ qCompress(json), sha256(json) });
        }
        byBand.append(kept);
    }
    db.transaction();
    RowInserter rows(db, "SetupVersions",
        { "SetupId", "Version", "Time", "Host", "UserName", "Source", "Summary", "Fields", "Sha256", "Setup" });
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    for (int i = 0; i < setups; ++i) {
        const QList<Kept> &kept = byBand[i % benchBands()];
        for (int v = 0; v < versions; ++v)
            rows.insert({ i + 1, (v + 1) * VersionStep, time, "bench", "bench", "corvane-cli set",
                QStringLiteral("LsVolume %1 → %2").arg(v).arg(v + 1), "LsVolume", kept[v].sha256, kept[v].packed });
    }
    QSqlQuery(db).exec(QStringLiteral("UPDATE List SET ChangeCount = %1").arg(versions * VersionStep));
    if (!db.commit())
        qFatal("commit: %s", qPrintable(db.lastError().text()));
}

// RADIOS radios, SetupsPerRadioGroup to a setup, with rows rows of the radio log each; every other
// radio's last write wrote the version before its setup's newest.
void fillRadioLog(SetupDatabase &database, int radios, int rows, int versions)
{
    QSqlDatabase db = database.connection();
    db.transaction();
    RowInserter log(db, "RadioLog",
        { "Time", "Host", "UserName", "Port", "Operation", "SetupId", "SetupName", "ImageHash", "Identity", "Result",
            "DurationMs", "Label", "Written", "VersionSetup", "Version" });
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    const int perRadio = std::max(1, rows / radios);
    for (int r = 0; r < radios; ++r) {
        const int setup = r / SetupsPerRadioGroup + 1;
        // A tenth of them without a label: those of one setup share its identity.
        const QString label = r % 10 == 9 ? QString() : QStringLiteral("Radio %1").arg(r, 5, 10, QLatin1Char('0'));
        const QString identity = QStringLiteral("CORV%1 / %2 / ID").arg(setup, 4, 10, QLatin1Char('0')).arg(setup);
        int version = 0;
        for (int k = 0; k < perRadio; ++k) {
            const LogStep &step = Steps[k % std::size(Steps)];
            if (step.written)
                version = std::min(versions, version + 3);
            const bool last = k == perRadio - 1;
            const int held = last && r % 2 == 1 ? versions - 1 : (last ? versions : version);
            const int number = held * VersionStep;
            const bool image = qstrcmp(step.operation, "version") != 0;
            log.insert({ start.addSecs(qint64(r) * perRadio + k).toString(Qt::ISODate), "bench", "bench",
                QStringLiteral("/dev/ttyUSB%1").arg(r % 8), step.operation, setup, "bench",
                image ? sha256(QByteArray::number(setup * 1000 + held)) : QString(), image ? identity : QString(), "ok",
                3800, label, step.written ? -1 : 0, image ? QVariant(setup) : QVariant(),
                image ? QVariant(number) : QVariant() });
        }
    }
    if (!db.commit())
        qFatal("commit: %s", qPrintable(db.lastError().text()));
}

struct SaveFigures {
    double with = 0;
    double without = 0;
};

SaveFigures measureSave(SetupDatabase &database, int setups)
{
    EepromImages images;
    PrintedDialogs dialogs;
    RecordManager records(database, images, dialogs);
    std::vector<double> with;
    std::vector<double> without;
    for (int run = 0; run < 2 * SaveRuns; ++run) {
        const qint64 id = QRandomGenerator::global()->bounded(1, setups + 1);
        const auto names = records.storedNames(id);
        const QString description
            = names->firstName.endsWith(u'*') ? names->firstName.chopped(1) : names->firstName.left(19) + u'*';
        if (run % 2 == 0) {
            with.push_back(elapsedMs([&] {
                if (records.saveNames(id, names->lastName, description, names->changeCount)
                    != RecordManager::Saved::Stored)
                    qFatal("the save of setup %lld failed", id);
            }));
        } else {
            without.push_back(elapsedMs([&] {
                Transaction transaction(database.connection());
                RecordAccess(database.connection())
                    .exec(SetupQueries::UpdateNamesSeen, { names->lastName, description, id, names->changeCount });
                transaction.commit();
            }));
        }
    }
    return { median(with), median(without) };
}

// The median time of the command, and how many radios it listed.
std::pair<double, qsizetype> measureRadiosCommand(const QString &dataDirectory, const DatabaseLocation &location)
{
    QStringList arguments { QStringLiteral("--data-dir"), dataDirectory };
    if (!location.isSqlite())
        arguments << QStringLiteral("--database") << location.argument();
    arguments << QStringLiteral("radios") << QStringLiteral("--outdated");
    std::vector<double> times;
    qsizetype lines = 0;
    for (int run = 0; run < CommandRuns; ++run) {
        QProcess process;
        times.push_back(elapsedMs([&] {
            process.start(QStringLiteral(CORVANE_CLI), arguments);
            process.waitForFinished(-1);
        }));
        if (process.exitCode() != 0)
            qFatal("radios failed: %s", process.readAllStandardError().constData());
        lines = process.readAllStandardOutput().count('\n');
    }
    return { median(times), lines };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int setups = args.size() > 1 ? args[1].toInt() : 100000;
    const int versions = args.size() > 2 ? args[2].toInt() : 10;
    const int radios = args.size() > 3 ? args[3].toInt() : 10000;
    const int rows = args.size() > 4 ? args[4].toInt() : 100000;
    if (radios / SetupsPerRadioGroup > setups)
        qFatal("%d radios need %d setups", radios, radios / SetupsPerRadioGroup);

    QTemporaryDir dir;
    const DatabaseLocation location = benchLocation(dir.path());
    QTextStream out(stdout);
    out << "filling " << setups << " setups ... " << Qt::flush;
    const double fill = elapsedMs([&] { fillDatabase(location, setups); });
    SetupDatabase database;
    openDatabase(database, location);
    const double versionFill = elapsedMs([&] { fillVersions(database, setups, versions); });
    const double logFill = elapsedMs([&] { fillRadioLog(database, radios, rows, versions); });
    out << QString::asprintf("%.0f s, their %d versions each %.0f s, the radio log %.0f s\n", fill / 1000, versions,
        versionFill / 1000, logFill / 1000);

    const SaveFigures save = measureSave(database, setups);
    std::vector<double> reads;
    for (int run = 0; run < CommandRuns; ++run) {
        QString error;
        reads.push_back(elapsedMs([&] {
            if (!KnownRadios::read(database, error))
                qFatal("%s", qPrintable(error));
        }));
    }
    const auto [command, listed] = measureRadiosCommand(dir.path(), location);
    database.close();

    const QFileInfo file(location.path());
    out << "engine: " << (location.isSqlite() ? "SQLite" : "PostgreSQL");
    if (location.isSqlite())
        out << QString::asprintf(", file %.0f MB", double(file.size()) / (1 << 20));
    out << "\n";
    out << QString::asprintf("%-44s %10s\n", "medians in ms", "");
    out << QString::asprintf("%-44s %10.2f\n", "Save with its version", save.with);
    out << QString::asprintf("%-44s %10.2f\n", "Save's statement without a version", save.without);
    out << QString::asprintf("%-44s %10.2f\n", "added by the version", save.with - save.without);
    out << QString::asprintf("%-44s %10.1f\n",
        qPrintable(QStringLiteral("radios --outdated, %1 radios, %2 log rows").arg(radios).arg(rows)), command);
    out << QString::asprintf("%-44s %10.1f\n", "of it, reading the radios (KnownRadios)", median(reads));
    out << listed << " of the radios need a change\n";
    return 0;
}
