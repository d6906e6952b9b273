/*
 * Answers the mixer calls from a topology of lines and controls, leaving the device access to a
 * derived class. The first open attaches the device and closing the last live handle detaches it;
 * in between, look-ups are served from the topology, and control values go through readControl and
 * writeControl once checkDetails has accepted the request. Changes the device notes are collected
 * in two lists and sent to the handles' callback objects from one posted event. When the device
 * goes away, its handles turn dead but stay in the map until they are closed, and a later open
 * attaches afresh.
 */
#include "platform/audio/mixermodel.h"

#include <QCoreApplication>

#include <algorithm>

namespace plat {

namespace {

constexpr qsizetype kShortNameLength = 15;
constexpr qsizetype kLongNameLength = 63;
constexpr int32_t kVolumeMaximum = 65535;

QEvent::Type UpdateEventType()
{
    // Registered once and kept: registering on each call would give a new number, and event()
    // would not recognise the posted event.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// An item count of 0 still means one value per channel.
uint32_t Blocks(uint32_t items) { return std::max<uint32_t>(1, items); }

void AppendOnce(std::vector<uint32_t>& ids, uint32_t id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

} // namespace

uint32_t MixerTopology::addDestination(uint32_t componentType, const QString& name, uint32_t channels)
{
    const uint32_t index = uint32_t(mDestinations.size());
    Destination d;
    d.line.line.dwDestination = index;
    d.line.line.dwLineID = destinationLineID(index);
    d.line.line.dwComponentType = componentType;
    d.line.line.cChannels = channels;
    d.line.line.szShortName = name.left(kShortNameLength);
    d.line.line.szName = name.left(kLongNameLength);
    mDestinations.push_back(std::move(d));
    caps.cDestinations = uint32_t(mDestinations.size());
    return index;
}

uint32_t MixerTopology::addSource(uint32_t destination, uint32_t componentType, const QString& name,
                                  uint32_t channels)
{
    // at() throws for a destination that was not added. The reference stays valid below because
    // only this destination's own source list grows.
    Destination& d = mDestinations.at(destination);
    const uint32_t index = uint32_t(d.sources.size());
    Line s;
    s.line.dwDestination = destination;
    s.line.dwSource = index;
    s.line.dwLineID = sourceLineID(destination, index);
    s.line.dwComponentType = componentType;
    s.line.cChannels = channels;
    s.line.szShortName = name.left(kShortNameLength);
    s.line.szName = name.left(kLongNameLength);
    d.sources.push_back(std::move(s));
    d.line.line.cConnections = uint32_t(d.sources.size());
    return index;
}

// Identifiers are the position in mControls plus one, so 0 can report an unknown line without
// naming a control. The control, its line and the line's own list are updated together because the
// look-ups depend on all three.
uint32_t MixerTopology::addControl(uint32_t lineID, uint32_t controlType, uint32_t fdwControl,
                                   uint32_t items, const QString& name)
{
    Line* l = findLine(lineID);
    if (!l)
        return 0;
    MIXERCONTROL c;
    c.dwControlID = uint32_t(mControls.size() + 1);
    c.dwControlType = controlType;
    c.fdwControl = fdwControl;
    c.cMultipleItems = items;
    c.szShortName = name.left(kShortNameLength);
    c.szName = name.left(kLongNameLength);
    c.lMaximum = controlType == MIXERCONTROL_CONTROLTYPE_VOLUME ? kVolumeMaximum : 1;
    mControls.push_back(c);
    mControlLines.push_back(lineID);
    l->controls.push_back(c.dwControlID);
    l->line.cControls = uint32_t(l->controls.size());
    return c.dwControlID;
}

MixerTopology::Line* MixerTopology::findLine(uint32_t lineID)
{
    return const_cast<Line*>(std::as_const(*this).findLine(lineID));
}

// Splits the identifier into halves: 0x0001FFFF is destination 1 itself, 0x00010002 its source 2.
// Returns null when either half is out of range. The pointer leads into the vectors, so adding a
// destination or source may invalidate it.
const MixerTopology::Line* MixerTopology::findLine(uint32_t lineID) const
{
    const uint32_t d = lineID >> 16;
    const uint32_t s = lineID & 0xFFFF;
    if (d >= mDestinations.size())
        return nullptr;
    const Destination& dest = mDestinations[d];
    if (s == 0xFFFF)
        return &dest.line;
    return s < dest.sources.size() ? &dest.sources[s] : nullptr;
}

const MIXERLINE* MixerTopology::destination(uint32_t index) const
{
    return index < mDestinations.size() ? &mDestinations[index].line.line : nullptr;
}

const MIXERLINE* MixerTopology::source(uint32_t destination, uint32_t index) const
{
    if (destination >= mDestinations.size() || index >= mDestinations[destination].sources.size())
        return nullptr;
    return &mDestinations[destination].sources[index].line;
}

const MIXERLINE* MixerTopology::line(uint32_t lineID) const
{
    const Line* l = findLine(lineID);
    return l ? &l->line : nullptr;
}

const MIXERCONTROL* MixerTopology::control(uint32_t controlID) const
{
    return controlID >= 1 && controlID <= mControls.size() ? &mControls[controlID - 1] : nullptr;
}

// When a line has several controls of the type, the one added first is returned.
const MIXERCONTROL* MixerTopology::controlByType(uint32_t lineID, uint32_t controlType) const
{
    const Line* l = findLine(lineID);
    if (!l)
        return nullptr;
    for (uint32_t id : l->controls)
        if (mControls[id - 1].dwControlType == controlType)
            return &mControls[id - 1];
    return nullptr;
}

const MIXERLINE* MixerTopology::lineOf(uint32_t controlID) const
{
    return control(controlID) ? line(mControlLines[controlID - 1]) : nullptr;
}

std::vector<uint32_t> MixerTopology::lineIDs() const
{
    std::vector<uint32_t> ids;
    for (const Destination& d : mDestinations) {
        ids.push_back(d.line.line.dwLineID);
        for (const Line& s : d.sources)
            ids.push_back(s.line.dwLineID);
    }
    return ids;
}

MixerModel::~MixerModel() = default;

uint16_t MixerModel::mixerGetNumDevs()
{
    MIXERCAPS caps;
    return mAttached || probeDevice(caps) ? 1 : 0;
}

MMRESULT MixerModel::mixerGetDevCaps(uint16_t device, MIXERCAPS& caps)
{
    if (device != 0)
        return MMSYSERR_BADDEVICEID;
    if (mAttached) {
        caps = topology().caps;
        return MMSYSERR_NOERROR;
    }
    return probeDevice(caps) ? MMSYSERR_NOERROR : MMSYSERR_BADDEVICEID;
}

MMRESULT MixerModel::mixerOpen(HMIXER* handle, uint16_t device, QObject* callback, uint32_t,
                               uint32_t flags)
{
    if (!handle)
        return MMSYSERR_INVALPARAM;
    if (callback && flags != CALLBACK_WINDOW)
        return MMSYSERR_INVALFLAG;
    if (device != 0)
        return MMSYSERR_BADDEVICEID;
    // Dead handles do not keep the device attached, so an open after it went away attaches it
    // anew. If attaching fails, no handle is created and *handle is left as it was.
    if (!mAttached) {
        const MMRESULT result = attachDevice();
        if (result != MMSYSERR_NOERROR)
            return result;
        mAttached = true;
        mErrorText.clear();
    }
    *handle = mNextHandle++;
    // Numbers count upwards and are not reused after a close, which lets a delivery in progress
    // recognise a closed handle by its number.
    mHandles[*handle] = Handle{callback, true};
    return MMSYSERR_NOERROR;
}

MMRESULT MixerModel::mixerClose(HMIXER handle)
{
    const auto it = mHandles.find(handle);
    if (it == mHandles.end())
        return MMSYSERR_INVALHANDLE;
    mHandles.erase(it);
    // Only live handles keep the device attached; dead ones from an earlier attachment may still
    // be in the map. After deviceGone() mAttached is already false, so closing the dead handles
    // does not detach a second time.
    const bool anyLive = std::any_of(mHandles.begin(), mHandles.end(),
                                     [](const auto& h) { return h.second.live; });
    if (mAttached && !anyLive) {
        mAttached = false;
        // Notices still waiting are dropped, or they would reach the handles of a later open.
        mChangedLines.clear();
        mChangedControls.clear();
        detachDevice();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT MixerModel::check(HMIXER handle) const
{
    // A closed or unknown handle is told apart from one whose device went away, which still has to
    // be closed. Callers test the result directly, as MMSYSERR_NOERROR is zero.
    const auto it = mHandles.find(handle);
    if (it == mHandles.end())
        return MMSYSERR_INVALHANDLE;
    return it->second.live ? MMSYSERR_NOERROR : MMSYSERR_NODRIVER;
}

MMRESULT MixerModel::mixerGetLineInfo(HMIXER handle, MIXERLINE& line, uint32_t flags)
{
    if (const MMRESULT result = check(handle))
        return result;
    const MixerTopology& t = topology();
    const MIXERLINE* found = nullptr;
    // The flags decide which fields of line are read as the key. On success the whole structure is
    // overwritten; on failure it is left alone.
    switch (flags) {
    case MIXER_GETLINEINFOF_DESTINATION: found = t.destination(line.dwDestination); break;
    case MIXER_GETLINEINFOF_SOURCE: found = t.source(line.dwDestination, line.dwSource); break;
    case MIXER_GETLINEINFOF_LINEID: found = t.line(line.dwLineID); break;
    default: return MMSYSERR_INVALFLAG;
    }
    if (!found)
        return flags == MIXER_GETLINEINFOF_DESTINATION ? MMSYSERR_INVALPARAM : MIXERR_INVALLINE;
    line = *found;
    return MMSYSERR_NOERROR;
}

MMRESULT MixerModel::mixerGetLineControls(HMIXER handle, MIXERLINECONTROLS& controls, uint32_t flags)
{
    if (const MMRESULT result = check(handle))
        return result;
    if (!controls.pamxctrl || controls.cControls != 1)
        return MMSYSERR_INVALPARAM;
    const MixerTopology& t = topology();
    const MIXERCONTROL* found = nullptr;
    switch (flags) {
    case MIXER_GETLINECONTROLSF_ONEBYID:
        found = t.control(controls.dwControlID);
        if (found)
            controls.dwLineID = t.lineOf(found->dwControlID)->dwLineID;
        break;
    case MIXER_GETLINECONTROLSF_ONEBYTYPE:
        // Checked first so that an unknown line is told apart from a line without such a control.
        if (!t.line(controls.dwLineID))
            return MIXERR_INVALLINE;
        found = t.controlByType(controls.dwLineID, controls.dwControlType);
        break;
    default: return MMSYSERR_INVALFLAG;
    }
    if (!found)
        return MIXERR_INVALCONTROL;
    *controls.pamxctrl = *found;
    return MMSYSERR_NOERROR;
}

// The control the details name, and whether they fit it: one value, or one per channel
// of its line, for each of its items.
MMRESULT MixerModel::checkDetails(HMIXER handle, const MIXERCONTROLDETAILS& details, bool flagsValid,
                                  const MIXERCONTROL*& control, const MIXERLINE*& line) const
{
    if (const MMRESULT result = check(handle))
        return result;
    if (!flagsValid)
        return MMSYSERR_INVALFLAG;
    const MixerTopology& t = topology();
    control = t.control(details.dwControlID);
    if (!control)
        return MIXERR_INVALCONTROL;
    line = t.lineOf(control->dwControlID);
    // On a stereo line a control with 3 items takes 3 values when cChannels is 1 and 6 when it is
    // 2. A larger buffer is accepted, a smaller one refused.
    if ((details.cChannels != 1 && details.cChannels != line->cChannels)
        || details.cMultipleItems != control->cMultipleItems
        || details.paDetails.size() < size_t(details.cChannels) * Blocks(control->cMultipleItems))
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT MixerModel::mixerGetControlDetails(HMIXER handle, MIXERCONTROLDETAILS& details, uint32_t flags)
{
    const MIXERCONTROL* control = nullptr;
    const MIXERLINE* line = nullptr;
    if (const MMRESULT result = checkDetails(handle, details, flags == MIXER_GETCONTROLDETAILSF_VALUE, control, line))
        return result;
    const uint32_t items = Blocks(control->cMultipleItems);

    std::vector<int32_t> values;
    if (const MMRESULT result = readControl(*control, *line, values))
        return result;
    const uint32_t channels = std::max<uint32_t>(1, line->cChannels);
    // The code below indexes by channel and item, so a device that returns another number of
    // values is refused.
    if (values.size() != size_t(channels) * items)
        return MMSYSERR_ERROR;
    if (details.cChannels == 1) {
        // One value for the whole line: the loudest channel; a line is muted only when
        // every channel is.
        const bool isMute = control->dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE;
        for (uint32_t k = 0; k < items; ++k) {
            // Values lie channel by channel: item k of channel c is at c * items + k. Volumes
            // 30000 and 50000 give 50000; mutes 1 and 0 give 0, not muted.
            int32_t v = values[k];
            for (uint32_t c = 1; c < channels; ++c)
                v = isMute ? std::min(v, values[c * items + k]) : std::max(v, values[c * items + k]);
            details.paDetails[k] = v;
        }
    } else {
        std::copy(values.begin(), values.end(), details.paDetails.begin());
    }
    return MMSYSERR_NOERROR;
}

MMRESULT MixerModel::mixerSetControlDetails(HMIXER handle, const MIXERCONTROLDETAILS& details,
                                            uint32_t flags)
{
    const MIXERCONTROL* control = nullptr;
    const MIXERLINE* line = nullptr;
    if (const MMRESULT result = checkDetails(handle, details, flags == MIXER_SETCONTROLDETAILSF_VALUE, control, line))
        return result;
    const uint32_t items = Blocks(control->cMultipleItems);

    const uint32_t channels = std::max<uint32_t>(1, line->cChannels);
    std::vector<int32_t> values(size_t(channels) * items);
    for (uint32_t c = 0; c < channels; ++c)
        for (uint32_t k = 0; k < items; ++k) {
            // A single set of values is applied to every channel. With 3 items, item 2 of channel
            // 1 comes from index 2 of a uniform request and from index 5 of a per-channel one.
            const uint32_t from = details.cChannels == 1 ? k : c * items + k;
            int32_t v = details.paDetails[from];
            // A volume of 70000 becomes 65535. Values of other controls become exactly 0 or 1,
            // which the search for 1 below relies on.
            if (control->dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME)
                v = std::clamp(v, control->lMinimum, control->lMaximum);
            else
                v = v != 0 ? 1 : 0;
            values[c * items + k] = v;
        }
    if (control->dwControlType == MIXERCONTROL_CONTROLTYPE_MUX) {
        // A single choice: the first item written on is the one selected.
        for (uint32_t c = 0; c < channels; ++c) {
            // Items 0, 1, 1 become 0, 1, 0. A channel with no item on fails the whole request
            // before the device is written.
            const auto block = values.begin() + c * items;
            const auto first = std::find(block, block + items, 1);
            if (first == block + items)
                return MIXERR_INVALVALUE;
            std::fill(block, block + items, 0);
            *first = 1;
        }
    }
    return writeControl(*control, *line, values);
}

void MixerModel::noteControlChanged(uint32_t controlID)
{
    AppendOnce(mChangedControls, controlID);
    postUpdate();
}

void MixerModel::noteLineChanged(uint32_t lineID)
{
    AppendOnce(mChangedLines, lineID);
    postUpdate();
}

void MixerModel::deviceGone(const QString& why)
{
    mErrorText = why;
    if (!mAttached)
        return;
    // Copied first, since detachDevice() may clear the topology.
    const std::vector<uint32_t> lines = topology().lineIDs();
    mAttached = false;
    mChangedLines.clear();
    mChangedControls.clear();
    detachDevice();
    // Every line changed: its look-ups now fail, so that the components can close their
    // handles and open the card again later.
    std::vector<std::pair<HMIXER, QPointer<QObject>>> receivers;
    // Every handle turns dead before the first notice goes out, so a receiver that calls back with
    // one gets MMSYSERR_NODRIVER. The separate list lets receivers close or open handles without
    // disturbing the iteration.
    for (auto& [id, h] : mHandles) {
        h.live = false;
        receivers.emplace_back(id, h.callback);
    }
    for (const auto& [id, callback] : receivers)
        for (uint32_t line : lines) {
            // Tested before each notice, as the previous one may have made the receiver close this
            // handle or be destroyed.
            if (!callback || mHandles.find(id) == mHandles.end())
                break;
            MixerNotifyEvent notice(MM_MIXM_LINE_CHANGE, id, line);
            QCoreApplication::sendEvent(callback, &notice);
        }
}

void MixerModel::postUpdate()
{
    // One queued event covers everything noted until it is handled.
    if (mUpdatePending)
        return;
    mUpdatePending = true;
    QCoreApplication::postEvent(this, new QEvent(UpdateEventType()));
}

bool MixerModel::event(QEvent* e)
{
    if (e->type() != UpdateEventType())
        return QObject::event(e);
    // Cleared before delivery, so a change noted by a receiver while it runs posts a further
    // update instead of waiting unsent.
    mUpdatePending = false;
    deliverNotices();
    return true;
}

void MixerModel::deliverNotices()
{
    // Emptying the lists up front leaves changes noted during delivery for the next update.
    const std::vector<uint32_t> lines = std::exchange(mChangedLines, {});
    const std::vector<uint32_t> controls = std::exchange(mChangedControls, {});
    // Handles opened during delivery are not in this list and get none of these notices.
    std::vector<HMIXER> handles;
    for (const auto& [id, h] : mHandles)
        if (h.live && h.callback)
            handles.push_back(id);
    // A receiver may close any handle, its own included, while we deliver.
    auto send = [this](HMIXER id, uint32_t message, uint32_t param) {
        const auto it = mHandles.find(id);
        if (it == mHandles.end() || !it->second.live || !it->second.callback)
            return;
        MixerNotifyEvent notice(message, id, param);
        QCoreApplication::sendEvent(it->second.callback, &notice);
    };
    // A handle gets its line notices before its control notices.
    for (HMIXER id : handles) {
        for (uint32_t line : lines)
            send(id, MM_MIXM_LINE_CHANGE, line);
        for (uint32_t control : controls)
            send(id, MM_MIXM_CONTROL_CHANGE, control);
    }
}

} // namespace plat
