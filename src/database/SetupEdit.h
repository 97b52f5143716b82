// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class SetupDatabase;

// Changes fields of one setup by assignments of the form FIELD=VALUE, each checked by the rule
// of its field (SetupColumns), the keys of a row by the rules of their columns:
//   FIELD                    a field of the setup's List row (ChannelRaster=12.5)
//   Tx.FIELD, Dial.FIELD, Scan.FIELD   a field of the setup's one row of that table
//   Channels.CH.FIELD        a field of channel CH (the Channel number, 0 for the first)
//   RxExt.CH.TYPE.FIELD, TxExt.CH.TYPE.FIELD   a field of a tone setup of channel CH
// A row that does not exist yet is added (a channel as the channel editor's New adds it, and it
// needs its Rx and Tx in the same call). A radio type brings the band edges of its band unless
// the call gives them. What the call touched is then checked as a whole setup (SetupChecks):
// a change that would keep a setup that builds from building is refused. The sub-bands of the
// channels follow their frequencies, as the channel editor's Save stores them. All of one call
// is one transaction.
class SetupEdit {
public:
    SetupEdit(SetupDatabase &database, qint64 setupId);

    // False with the first refusal in error; the setup is then unchanged.
    bool apply(const QStringList &assignments, QString &error);

    // Whether a setup (its JSON, SetupJson) holds the value of a condition written as an
    // assignment (RadioType=VHF1, Channels.0.Rx=146025), both read by the field's rule; a row
    // that is not there holds no value. Nothing when the condition names no field or breaks its
    // field's rule (error says why).
    static std::optional<bool> holds(const QJsonObject &setup, const QString &condition, QString &error);

private:
    SetupDatabase &m_database;
    qint64 m_setupId;
};
