/*
 * Simulates a mixer device in memory: the inherited calls do the handle, argument and notice work,
 * while the overrides here supply stored values and scripted failures. Values live in one map and
 * are sized on access from the control's line and item count, so a control has to be in the
 * topology before values are set for it. Changes are queued as notices for the event loop.
 */
#include "platform/audio/mixerfake.h"

#include <algorithm>

namespace plat {

FakeMixer::FakeMixer(const QString& productName)
{
    mTopology.caps.szPname = productName;
}

size_t FakeMixer::valueCount(uint32_t controlID) const
{
    const MIXERCONTROL* control = mTopology.control(controlID);
    const MIXERLINE* line = mTopology.lineOf(controlID);
    if (!control || !line)
        return 0;
    // A line without channels or a control without items still counts as one: 2 channels × 3 items
    // give 6 values, 2 channels × 0 items give 2.
    return size_t(std::max<uint32_t>(1, line->cChannels)) * std::max<uint32_t>(1, control->cMultipleItems);
}

std::vector<int32_t>& FakeMixer::stored(uint32_t controlID)
{
    std::vector<int32_t>& v = mValues[controlID];
    v.resize(valueCount(controlID), 0);
    return v;
}

void FakeMixer::setValues(uint32_t controlID, std::vector<int32_t> values)
{
    std::vector<int32_t>& v = stored(controlID);
    // Surplus values are dropped; with too few, the remaining ones keep what they held.
    std::copy_n(values.begin(), std::min(values.size(), v.size()), v.begin());
}

void FakeMixer::changeByOtherProgram(uint32_t controlID, std::vector<int32_t> values)
{
    setValues(controlID, std::move(values));
    if (isAttached())
        noteControlChanged(controlID);
}

std::vector<int32_t> FakeMixer::values(uint32_t controlID) const
{
    std::vector<int32_t> v(valueCount(controlID), 0);
    const auto it = mValues.find(controlID);
    if (it != mValues.end())
        std::copy_n(it->second.begin(), std::min(v.size(), it->second.size()), v.begin());
    return v;
}

MMRESULT FakeMixer::mixerGetLineInfo(HMIXER handle, MIXERLINE& line, uint32_t flags)
{
    const bool byIndex = flags == MIXER_GETLINEINFOF_DESTINATION || flags == MIXER_GETLINEINFOF_SOURCE;
    if (byIndex) {
        const MIXERLINE* target = flags == MIXER_GETLINEINFOF_DESTINATION
            ? mTopology.destination(line.dwDestination)
            : mTopology.source(line.dwDestination, line.dwSource);
        // Tested before the handle is checked; a query by line identifier is not failed here.
        if (target && target->dwLineID == mFailingLine)
            return MMSYSERR_ERROR;
    }
    return MixerModel::mixerGetLineInfo(handle, line, flags);
}

bool FakeMixer::probeDevice(MIXERCAPS& caps)
{
    if (!mPresent || mFailCaps)
        return false;
    caps = mTopology.caps;
    return true;
}

uint16_t FakeMixer::mixerGetNumDevs()
{
    // Unlike the base, this ignores failCaps(), so a device can be counted while its capabilities
    // fail.
    return mPresent ? 1 : 0;
}

MMRESULT FakeMixer::mixerOpen(HMIXER* handle, uint16_t device, QObject* callback, uint32_t instance,
                             uint32_t flags)
{
    // With a count of 2 the next two opens fail, whatever their arguments, and the third reaches
    // the base.
    if (mFailOpens > 0) {
        --mFailOpens;
        return MMSYSERR_ERROR;
    }
    return MixerModel::mixerOpen(handle, device, callback, instance, flags);
}

MMRESULT FakeMixer::attachDevice()
{
    return mPresent ? MMSYSERR_NOERROR : MMSYSERR_NODRIVER;
}

MMRESULT FakeMixer::readControl(const MIXERCONTROL& control, const MIXERLINE&, std::vector<int32_t>& values)
{
    values = stored(control.dwControlID);
    return MMSYSERR_NOERROR;
}

MMRESULT FakeMixer::writeControl(const MIXERCONTROL& control, const MIXERLINE&,
                                 const std::vector<int32_t>& values)
{
    std::vector<int32_t>& v = stored(control.dwControlID);
    // Writing equal values queues no notice.
    if (v != values) {
        v = values;
        noteControlChanged(control.dwControlID);
    }
    return MMSYSERR_NOERROR;
}

} // namespace plat
