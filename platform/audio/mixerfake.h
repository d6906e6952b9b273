#pragma once

#include "platform/audio/mixermodel.h"

#include <map>
#include <vector>

namespace plat {

// A mixer device with a scripted topology, for tests and demos: lines and controls are
// added through topology(), values are kept per control (its line's channels × items),
// and it can be absent, fail its capabilities or an open, fail one line query, have a
// control changed by "another program", or vanish.
class FakeMixer : public MixerModel
{
public:
    explicit FakeMixer(const QString& productName = QStringLiteral("Fake Mixer"));

    MixerTopology& script() { return mTopology; }

    // Values without a notice (the state before the test) and with one (a change made
    // by another program, delivered from the event loop).
    void setValues(uint32_t controlID, std::vector<int32_t> values);
    void changeByOtherProgram(uint32_t controlID, std::vector<int32_t> values);
    std::vector<int32_t> values(uint32_t controlID) const;

    void setPresent(bool present) { mPresent = present; }
    void failCaps(bool fail) { mFailCaps = fail; }
    void failOpens(int count) { mFailOpens = count; }
    // Queries of this line by destination or source index fail.
    void failLineQuery(uint32_t lineID) { mFailingLine = lineID; }
    void vanish() { deviceGone(QStringLiteral("the fake device vanished")); }

    uint16_t mixerGetNumDevs() override;
    MMRESULT mixerOpen(HMIXER* handle, uint16_t device, QObject* callback, uint32_t instance,
                       uint32_t flags) override;
    MMRESULT mixerGetLineInfo(HMIXER handle, MIXERLINE& line, uint32_t flags) override;

protected:
    bool probeDevice(MIXERCAPS& caps) override;
    MMRESULT attachDevice() override;
    void detachDevice() override {}
    MMRESULT readControl(const MIXERCONTROL& control, const MIXERLINE& line,
                         std::vector<int32_t>& values) override;
    MMRESULT writeControl(const MIXERCONTROL& control, const MIXERLINE& line,
                          const std::vector<int32_t>& values) override;
    const MixerTopology& topology() const override { return mTopology; }

private:
    size_t valueCount(uint32_t controlID) const;
    std::vector<int32_t>& stored(uint32_t controlID);

    MixerTopology mTopology;
    std::map<uint32_t, std::vector<int32_t>> mValues;
    bool mPresent = true;
    bool mFailCaps = false;
    int mFailOpens = 0;
    uint32_t mFailingLine = 0xFFFFFFFF;
};

} // namespace plat
