#pragma once

#include "platform/profile/privateprofile.h"

#include <QList>
#include <QString>

#include <cstdint>

class TProfile;

namespace radio {

struct TRadiouState;

// radio.ini as the window and its panels read and write it: one key at a time through the
// window's INI key component, several keys of a dialog in one rewrite, the option flags
// as "1" or "0". A write that fails tells the user once in a run (TellSettingsNotKept).
class RadioSettings
{
public:
    // The record keeps whether the user was told.
    RadioSettings(TProfile& profile, TRadiouState& radiou) : mProfile(profile), mRadiou(radiou) {}

    QString ReadText(const QString& section, const QString& entry);
    int32_t ReadValue(const QString& section, const QString& entry);
    void Write(const QString& section, const QString& entry, const QString& text);
    void WriteFlag(const QString& section, const QString& entry, bool on);
    void WriteKeys(const QList<plat::ProfileKey>& keys);

private:
    TProfile& mProfile;
    TRadiouState& mRadiou;
};

} // namespace radio
