/*
 * Serves single-key reads and writes through one shared TProfile, selecting section and entry anew
 * before each access, so that no call depends on the key an earlier one left selected.
 */
#include "radio/settingsfile.h"

#include "devices/profile.h"
#include "radio/settingsnotice.h"

namespace radio {

QString RadioSettings::ReadText(const QString& section, const QString& entry)
{
    mProfile.SetSection(section);
    mProfile.SetEntry(entry);
    return mProfile.GetText();
}

int32_t RadioSettings::ReadValue(const QString& section, const QString& entry)
{
    mProfile.SetSection(section);
    mProfile.SetEntry(entry);
    return mProfile.GetValue();
}

void RadioSettings::Write(const QString& section, const QString& entry, const QString& text)
{
    mProfile.SetSection(section);
    mProfile.SetEntry(entry);
    mProfile.SetText(text);
}

void RadioSettings::WriteFlag(const QString& section, const QString& entry, bool on)
{
    Write(section, entry, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void RadioSettings::WriteKeys(const QList<plat::ProfileKey>& keys)
{
    // The keys go to the component's file directly, past its selected section and entry; the
    // result comes back here, so a failure is reported from here.
    if (const plat::Result written = plat::WritePrivateProfileKeys(keys, mProfile.FileName()); !written)
        TellSettingsNotKept(mRadiou, mProfile.FileName(), written.Text());
}

} // namespace radio
