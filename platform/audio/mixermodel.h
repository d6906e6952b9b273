#pragma once

#include "platform/audio/mixer.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <optional>
#include <vector>

namespace plat {

// The lines and controls of one mixer device, as the mixer model describes them.
// Destination d has the line identifier (d << 16) | 0xFFFF, its source s (d << 16) | s;
// controls are numbered from 1 in the order they are added.
class MixerTopology
{
public:
    MIXERCAPS caps;

    uint32_t addDestination(uint32_t componentType, const QString& name, uint32_t channels);
    uint32_t addSource(uint32_t destination, uint32_t componentType, const QString& name,
                       uint32_t channels);
    // Adds a control to the line; returns its identifier. Volumes run 0..65535, the
    // others 0..1.
    uint32_t addControl(uint32_t lineID, uint32_t controlType, uint32_t fdwControl,
                        uint32_t items, const QString& name);

    static uint32_t destinationLineID(uint32_t destination) { return destination << 16 | 0xFFFF; }
    static uint32_t sourceLineID(uint32_t destination, uint32_t source) { return destination << 16 | source; }

    const MIXERLINE* destination(uint32_t index) const;
    const MIXERLINE* source(uint32_t destination, uint32_t index) const;
    const MIXERLINE* line(uint32_t lineID) const;
    const MIXERCONTROL* control(uint32_t controlID) const;
    const MIXERCONTROL* controlByType(uint32_t lineID, uint32_t controlType) const;
    // The line a control belongs to.
    const MIXERLINE* lineOf(uint32_t controlID) const;
    std::vector<uint32_t> lineIDs() const;

private:
    struct Line
    {
        MIXERLINE line;
        std::vector<uint32_t> controls;
    };
    struct Destination
    {
        Line line;
        std::vector<Line> sources;
    };
    Line* findLine(uint32_t lineID);
    const Line* findLine(uint32_t lineID) const;

    std::vector<Destination> mDestinations;
    std::vector<MIXERCONTROL> mControls;
    std::vector<uint32_t> mControlLines; // the line of each control
};

// The manager's calls over a device's topology: handles, look-ups, the checks of
// control details, uniform reads and writes, and the notices. Notices a device reports
// are gathered and delivered by one queued event, so a burst of changes is one update
// per changed line or control. The sound card and the fake derive from it.
class MixerModel : public QObject, public MixerManager
{
public:
    ~MixerModel() override;

    uint16_t mixerGetNumDevs() override;
    MMRESULT mixerGetDevCaps(uint16_t device, MIXERCAPS& caps) override;
    MMRESULT mixerOpen(HMIXER* handle, uint16_t device, QObject* callback, uint32_t instance,
                       uint32_t flags) override;
    MMRESULT mixerClose(HMIXER handle) override;
    MMRESULT mixerGetLineInfo(HMIXER handle, MIXERLINE& line, uint32_t flags) override;
    MMRESULT mixerGetLineControls(HMIXER handle, MIXERLINECONTROLS& controls, uint32_t flags) override;
    MMRESULT mixerGetControlDetails(HMIXER handle, MIXERCONTROLDETAILS& details, uint32_t flags) override;
    MMRESULT mixerSetControlDetails(HMIXER handle, const MIXERCONTROLDETAILS& details,
                                    uint32_t flags) override;

    // Handles that are open, including those of a device that went away.
    int openHandleCount() const { return int(mHandles.size()); }
    // Why the device went away or could not be opened; empty when it did not.
    QString lastErrorText() const { return mErrorText; }

protected:
    // Whether the device is there at all, and its capabilities, also while not attached.
    virtual bool probeDevice(MIXERCAPS& caps) = 0;
    // Makes the device usable for the first open handle; fills topology().
    virtual MMRESULT attachDevice() = 0;
    // The last handle of the device was closed, or the device went away.
    virtual void detachDevice() = 0;
    // The current values of a control: its line's channels × max(1, items) values.
    virtual MMRESULT readControl(const MIXERCONTROL& control, const MIXERLINE& line,
                                 std::vector<int32_t>& values) = 0;
    virtual MMRESULT writeControl(const MIXERCONTROL& control, const MIXERLINE& line,
                                  const std::vector<int32_t>& values) = 0;
    virtual const MixerTopology& topology() const = 0;

    // For the device: report a change (delivered later, once per burst).
    void noteControlChanged(uint32_t controlID);
    void noteLineChanged(uint32_t lineID);
    // For the device: it is gone. Detaches it; the open handles stay, their calls fail
    // with MMSYSERR_NODRIVER until they are closed, and each gets a line notice.
    void deviceGone(const QString& why);
    void setErrorText(const QString& text) { mErrorText = text; }
    bool isAttached() const { return mAttached; }

    bool event(QEvent* e) override;

private:
    struct Handle
    {
        QPointer<QObject> callback;
        bool live = true;
    };
    MMRESULT check(HMIXER handle) const;
    MMRESULT checkDetails(HMIXER handle, const MIXERCONTROLDETAILS& details, bool flagsValid,
                          const MIXERCONTROL*& control, const MIXERLINE*& line) const;
    void postUpdate();
    void deliverNotices();

    std::map<HMIXER, Handle> mHandles;
    HMIXER mNextHandle = 1;
    bool mAttached = false;
    bool mUpdatePending = false;
    std::vector<uint32_t> mChangedLines;
    std::vector<uint32_t> mChangedControls;
    QString mErrorText;
};

} // namespace plat
