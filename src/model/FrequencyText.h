// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How channel frequencies (kHz) are written for the user, in the editors and the report.
namespace FrequencyText {

// As the masked frequency boxes show it ("###,###.#"): "146,012.5", "068,000.0".
QString mask(double kHz);

// As the channel list shows it: thousands grouped, two decimals ("146,012.50").
QString listed(double kHz);

} // namespace FrequencyText
