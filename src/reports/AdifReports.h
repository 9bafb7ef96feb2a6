#pragma once

#include "reports/ReportFile.h"

#include <string_view>

namespace kestrova {

// Reads an ADIF (.adi) log into `file`, one report per QSO record (ended by
// <EOR>): a contact that took place, so heard; its position from LAT and LON
// (ADIF's "XDDD MM.MMM") or else GRIDSQUARE (the square's centre, its half
// diagonal kept as the position's uncertainty); its level from `signalField`
// (RST_RCVD by default: the S-unit of the report; an APP_ field may also hold
// "S7" or "-84 dBm"); CALL as its name, QSO_DATE and TIME_ON as its time,
// COMMENT as its notes. Text before <EOH> is the header. A record without a
// position, or with a field whose length is not a number or runs past the end of
// the file, is a problem named by its record number. Pure: thread-safe.
void readAdif(std::string_view text, std::string_view signalField, ReportFile& file);

}  // namespace kestrova
