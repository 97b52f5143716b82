// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupEdit.h"

#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupFields.h"

#include <QSet>

namespace {

const QString ChannelsTable = QStringLiteral("Channels");
const QStringList SingleRowTables { QStringLiteral("Tx"), QStringLiteral("Dial"), QStringLiteral("Scan") };
const QStringList ExtTables { QStringLiteral("RxExt"), QStringLiteral("TxExt") };
const QStringList BandFields { QStringLiteral("ChannelRangeMin"), QStringLiteral("ChannelRangeMax"),
    QStringLiteral("ChannelRaster") };
const QStringList FrequencyFields { QStringLiteral("Rx"), QStringLiteral("Tx") };

// The field an assignment names: its table, its name and the keys of its row.
struct Target {
    QString table;
    QString field;
    QList<int> keys; // the channel, and the type of a tone setup
};

bool isKey(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n <= 100 && !text.startsWith(QLatin1Char('+'));
}

std::optional<Target> targetOf(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('.'));
    Target target { QStringLiteral("List"), parts.last(), {} };
    const qsizetype keys = parts.size() - 2;
    if (parts.size() > 1)
        target.table = parts.first();
    for (qsizetype i = 1; i <= keys; ++i) {
        if (!isKey(parts[i]))
            return std::nullopt;
        target.keys.append(parts[i].toInt());
    }
    const bool fits = (parts.size() == 1) || (parts.size() == 2 && SingleRowTables.contains(target.table))
        || (keys == 1 && target.table == ChannelsTable) || (keys == 2 && ExtTables.contains(target.table));
    if (!fits || !SetupFields::ruleOf(target.table, target.field))
        return std::nullopt;
    return target;
}

// The condition that selects the target's row, with its values.
struct RowWhere {
    const char *where;
    QVariantList values;
};

RowWhere rowWhere(const Target &target, qint64 setupId)
{
    if (target.table == QLatin1String("List"))
        return { SetupQueries::WhereSetupKey, { setupId } };
    if (target.table == ChannelsTable)
        return { SetupQueries::WhereChannel, { setupId, target.keys[0] } };
    if (ExtTables.contains(target.table))
        return { SetupQueries::WhereExtType, { setupId, target.keys[0], target.keys[1] } };
    return { SetupQueries::WhereSetup, { setupId } };
}

const SetupQuery &rowQuery(const Target &target)
{
    if (target.table == ChannelsTable)
        return SetupQueries::ChannelByNumber;
    if (target.table == QLatin1String("RxExt"))
        return SetupQueries::RxExtOfType;
    if (target.table == QLatin1String("TxExt"))
        return SetupQueries::TxExtOfType;
    if (target.table == QLatin1String("Tx"))
        return SetupQueries::TxOfSetup;
    if (target.table == QLatin1String("Dial"))
        return SetupQueries::DialOfSetup;
    return SetupQueries::ScanOfSetup;
}

// Adds the target's row when the setup has none: a channel as the channel editor's New adds it.
void addMissingRow(const RecordAccess &records, const Target &target, qint64 setupId)
{
    if (target.table == QLatin1String("List"))
        return;
    const RowWhere where = rowWhere(target, setupId);
    if (records.first(rowQuery(target), where.values))
        return;
    QVariantMap row { { QStringLiteral("id"), setupId } };
    if (target.table == ChannelsTable) {
        row.insert({ { QStringLiteral("Channel"), target.keys[0] }, { QStringLiteral("Rx"), 0 },
            { QStringLiteral("Tx"), 0 }, { QStringLiteral("Dub"), 0 }, { QStringLiteral("TxInhabit"), "NONE" },
            { QStringLiteral("RxBn"), 0 }, { QStringLiteral("TxBn"), 0 } });
    } else if (ExtTables.contains(target.table)) {
        row.insert({ { QStringLiteral("Ch"), target.keys[0] }, { QStringLiteral("Type"), target.keys[1] } });
    }
    records.insert(target.table.toLatin1().constData(), row);
}

// Checks the channel frequencies that the call changed (every one but those at 0 when the band
// changed) and stores their sub-bands; the first refusal otherwise.
QString checkChannels(const RecordAccess &records, qint64 setupId, const QSet<int> &changed, bool bandChanged)
{
    const auto list = records.first(SetupQueries::SetupById, { setupId });
    if (!list)
        return {};
    const SetupFields::Band band { list->number(QStringLiteral("ChannelRangeMin"), 0),
        list->number(QStringLiteral("ChannelRangeMax"), 0), list->number(QStringLiteral("ChannelRaster"), 0) };
    for (const FieldValues &row : records.select(SetupQueries::ChannelsInOrder, { setupId })) {
        const int channel = row.integer(QStringLiteral("Channel"), -1);
        if (!changed.contains(channel) && !bandChanged)
            continue;
        QVariantMap subBands;
        for (const QString &f : FrequencyFields) {
            const double kHz = row.number(f, 0);
            if (kHz == 0 && !changed.contains(channel))
                continue;
            const QString problem = SetupFields::checkChannelFrequency(f, kHz, band);
            if (kHz != 0 && !problem.isEmpty())
                return QStringLiteral("Channels.%1: %2").arg(channel).arg(problem);
            subBands.insert(f + QStringLiteral("Bn"), SetupFields::subBand(kHz, band));
        }
        if (!subBands.isEmpty())
            records.update("Channels", subBands, SetupQueries::WhereChannel, { setupId, channel });
    }
    return {};
}

} // namespace

SetupEdit::SetupEdit(SetupDatabase &database, qint64 setupId) : m_database(database), m_setupId(setupId) { }

bool SetupEdit::apply(const QStringList &assignments, QString &error)
{
    try {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        QSet<int> changedChannels;
        bool bandChanged = false;
        for (const QString &assignment : assignments) {
            const qsizetype equals = assignment.indexOf(QLatin1Char('='));
            const auto target = targetOf(assignment.left(equals));
            if (equals < 0 || !target) {
                error = QStringLiteral("%1: no field of a setup (FIELD=VALUE, see set --help)").arg(assignment);
                return false;
            }
            const QString text = assignment.mid(equals + 1);
            const SetupFields::Rule rule = *SetupFields::ruleOf(target->table, target->field);
            const auto value = SetupFields::normalized(rule, text);
            if (!value) {
                error = QStringLiteral("%1: %2").arg(assignment, SetupFields::refusal(target->field, text, rule));
                return false;
            }
            addMissingRow(records, *target, m_setupId);
            const RowWhere where = rowWhere(*target, m_setupId);
            records.update(
                target->table.toLatin1().constData(), { { target->field, *value } }, where.where, where.values);
            if (target->table == ChannelsTable && FrequencyFields.contains(target->field))
                changedChannels.insert(target->keys[0]);
            bandChanged = bandChanged || (target->table == QLatin1String("List") && BandFields.contains(target->field));
        }
        error = checkChannels(records, m_setupId, changedChannels, bandChanged);
        if (!error.isEmpty())
            return false;
        transaction.commit();
        return true;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    } catch (const FieldError &failure) {
        error = failure.message();
    }
    return false;
}
