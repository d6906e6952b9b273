#pragma once

#include <QString>

namespace radio {

struct TRadiouState;

// Tells the user that the settings will not be kept: once in a run, at the first failed
// write of radio.ini (or at start, when drive C: or its Windows directory could not be
// made), naming the file or folder and the reason. The file is left as it is; a user who
// learnt it once is not told again at every click.
void TellSettingsNotKept(TRadiouState& radiou, const QString& fileName, const QString& reason);

// At start: a drive C: without its Windows directory keeps no setting at all.
void TellDriveProblem(TRadiouState& radiou);

} // namespace radio
