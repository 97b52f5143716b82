// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The fields of a setup that builds, as the README makes one, for corvane-cli set: a VHF1 CCIR
// radio with one channel.
inline const QStringList BuildingSetupFields { "RadioType=VHF1", "ChannelRaster=12.5", "ChannelRangeMin=146",
    "ChannelRangeMax=174", "ToneSystem=CCIR", "CCIRNom=100", "CCIRExt=700", "CCIRMin=60", "CCIRMax=120", "ZVEINom=70",
    "ZVEIExt=450", "ZVEIMin=40", "ZVEIMax=90", "TxOn=200", "TxOff=120", "RegCallSeqMax=8", "RegTimelagMin=50",
    "RegTimelagMax=130", "RegTimelagDec=1000", "Channels.0.Rx=146025", "Channels.0.Tx=146025" };
