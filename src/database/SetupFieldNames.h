// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Names of the fields that come in sets: set i (0-2) of the receive and transmit telegrams,
// position k (1-8) of the flag rows.
namespace SetupFieldNames {

inline QString rxField(int i, const char *name) { return QStringLiteral("Rx%1%2").arg(i + 1).arg(QLatin1String(name)); }
inline QString txField(int i, const char *name) { return QStringLiteral("Tx%1%2").arg(i + 1).arg(QLatin1String(name)); }
inline QString rxDisplay(int i, int k) { return QStringLiteral("Rx%1Dsp%2").arg(i + 1).arg(k); }
inline QString txExtended(int i, int k) { return QStringLiteral("Tx%1Ext%2").arg(i + 1).arg(k); }

// The fields whose names do not follow the pattern of their set.
constexpr const char *ChkCallIdPause[] = { "ChkCallIdPause", "ChkCallIdPause1", "ChkCallIdPause2" };
constexpr const char *TxNoOfTones[] = { "Tx1NoOftones", "Tx2NoOfTones", "Tx3NoOfTones" };
constexpr const char *TxIdPause[] = { "Tx11Pause", "Tx22Pause", "Tx33Pause" };
constexpr const char *TxChoice[] = { "Choice", "Chocie2", "Chocie3" };

} // namespace SetupFieldNames
