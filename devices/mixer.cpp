#include "devices/mixer.h"

#include "platform/core/format.h"

#include <QCoreApplication>

#include <algorithm>

using namespace plat;

namespace {

// The component's hidden message window: hands the mixer's notices to its owner.
class MixerMessageWindow : public QObject
{
public:
    MixerMessageWindow(QObject* parent, std::function<void(const MixerNotifyEvent&)> wndProc)
        : QObject(parent), mWndProc(std::move(wndProc))
    {
    }

    bool event(QEvent* e) override
    {
        if (e->type() != MixerNotifyEvent::eventType())
            return QObject::event(e);
        // The type test above is what makes this downcast valid.
        mWndProc(static_cast<const MixerNotifyEvent&>(*e));
        return true;
    }

private:
    std::function<void(const MixerNotifyEvent&)> mWndProc;
};

// The details of a control with room for every value it has: one per channel and, for
// a control with items, per item.
MIXERCONTROLDETAILS DetailsOf(const MIXERCONTROL& control, uint32_t channels, int32_t fill)
{
    MIXERCONTROLDETAILS details;
    details.dwControlID = control.dwControlID;
    details.cChannels = channels;
    details.cMultipleItems = control.cMultipleItems;
    // A control without items still gets one entry per channel: 2 channels with 0 items give 2
    // entries, 2 channels with 3 items give 6.
    details.paDetails.assign(size_t(channels) * std::max<uint32_t>(1, control.cMultipleItems), fill);
    return details;
}

// The name and the hexadecimal address of a product name such as "Example Mixer (530)".
// Returns false when the bracket text is no hexadecimal number.
bool ParseProductName(const QString& productName, QString& name, int16_t& address)
{
    // For "Example Mixer (530)" the name becomes "Example Mixer" and the address hexadecimal 530,
    // which is 1328. Square brackets are tried only when there is no round one.
    QString rest = productName;
    QChar closing = u')';
    qsizetype open = rest.indexOf(u'(');
    if (open < 0) {
        open = rest.indexOf(u'[');
        closing = u']';
    }
    if (open >= 0) {
        const qsizetype close = rest.indexOf(closing, open + 1);
        // Without a closing bracket the address keeps its former value, but the name is still cut
        // at the opening one.
        if (close >= 0) {
            const std::optional<int32_t> value =
                ParseInt(QStringLiteral("$") + rest.mid(open + 1, close - open - 1));
            if (!value)
                return false;
            address = int16_t(*value); // a 16-bit field keeps the low half
        }
        rest.truncate(open);
    }
    // Blanks only: other white space is part of the name.
    qsizetype first = 0;
    qsizetype end = rest.size();
    // The end is trimmed first; for a text of blanks alone it reaches 0, which also stops the loop
    // below and leaves an empty name.
    while (end > 0 && rest[end - 1] == u' ')
        --end;
    while (first < end && rest[first] == u' ')
        ++first;
    name = rest.mid(first, end - first);
    return true;
}

// Only a to z are raised, whatever the locale: the names are matched against the
// card's texts letter by letter.
QString UpperAscii(const QString& v)
{
    // Text after the first 255 characters takes no part in the matching.
    QString s = v.left(255);
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

} // namespace

TMixer::TMixer(QObject* owner)
    : QObject(owner), mManager(SystemMixer())
{
    // Before the form's values arrive the types follow the default properties.
    SetDeviceDstType(PLAYBACK);
    SetDeviceSrcType(MASTER_VOLUME_SRC);

    FNumDevs = int16_t(mManager.mixerGetNumDevs());
    if (FNumDevs > 0) {
        FLastResult = mManager.mixerGetDevCaps(0, FCaps);
        if (FLastResult != MMSYSERR_NOERROR) {
            FNumDevs = 0;
        } else {
            FProductID = FCaps.wPid;
            FManufacturerID = FCaps.wMid;
            FDriverVersion = int16_t(FCaps.vDriverVersion);
            QString name;
            if (ParseProductName(FCaps.szPname, name, FIOAddress))
                FMixerName = name;
            else
                FNumDevs = 0; // a name the component cannot read disables it
        }
    }
    FWnd = new MixerMessageWindow(this, [this](const MixerNotifyEvent& m) { WndProc(m); });
}

TMixer::~TMixer()
{
    // The handle was opened with FWnd as the receiver of its notices, so it is closed while that
    // window still exists.
    if (FHMixer != 0)
        mManager.mixerClose(FHMixer);
    // Deleted here rather than left to the QObject base, which would destroy its children after
    // this class's members are gone, while the window's callback still refers to them.
    delete FWnd;
}

void TMixer::SetDeviceDstType(TMixerDstType v)
{
    FDstComponentType = v == RECORDING ? MIXERLINE_COMPONENTTYPE_DST_WAVEIN
                                       : MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    FDeviceDstType = v;
    // The old bindings no longer fit the chosen type, so volume and mute read as 0 and false, and
    // writes are dropped, until the next successful bind.
    FVolumeFound = FMuteFound = false;
}

void TMixer::SetDeviceSrcType(TMixerSrcType v)
{
    switch (v) {
    // Copies the destination type as it is now, so the destination has to be set before the
    // source.
    case MASTER_VOLUME_SRC: FSrcComponentType = FDstComponentType; break;
    case LINE_IN_SRC: FSrcComponentType = MIXERLINE_COMPONENTTYPE_SRC_LINE; break;
    case WAVE_OUT_SRC: FSrcComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT; break;
    }
    FDeviceSrcType = v;
    FVolumeFound = FMuteFound = false;
}

void TMixer::SetComponentShortName(const QString& v) { FComponentShortName = UpperAscii(v); }

void TMixer::SetComponentLongName(const QString& v) { FComponentLongName = UpperAscii(v); }

bool TMixer::ReadValue(const TMixerBinding& binding, int32_t& value)
{
    // One channel entry treats the control as uniform, so a single value stands for the whole
    // line.
    MIXERCONTROLDETAILS details = DetailsOf(binding.Control, 1, 0);
    FLastResult = mManager.mixerGetControlDetails(FHMixer, details, MIXER_GETCONTROLDETAILSF_VALUE);
    if (FLastResult != MMSYSERR_NOERROR)
        return false;
    value = details.paDetails[0];
    return true;
}

void TMixer::WriteValue(const TMixerBinding& binding, int32_t value)
{
    const MIXERCONTROLDETAILS details = DetailsOf(binding.Control, 1, value);
    FLastResult = mManager.mixerSetControlDetails(FHMixer, details, MIXER_SETCONTROLDETAILSF_VALUE);
}

// Returns 0 for a closed device, an unbound control and a failed read alike, so a caller can't
// tell these from a real volume of 0.
int32_t TMixer::GetVolume()
{
    int32_t value = 0;
    if (FHMixer == 0 || !FVolumeFound || !ReadValue(FVolumeBinding, value))
        return 0;
    return value;
}

// The value is passed on without a range check, and without a handle or a bound control the call
// does nothing.
void TMixer::SetVolume(int32_t v)
{
    if (FHMixer != 0 && FVolumeFound)
        WriteValue(FVolumeBinding, v);
}

bool TMixer::GetMute()
{
    int32_t value = 0;
    if (FHMixer == 0 || !FMuteFound || !ReadValue(FMuteBinding, value))
        return false;
    return value != 0;
}

void TMixer::SetMute(bool b)
{
    if (FHMixer != 0 && FMuteFound)
        WriteValue(FMuteBinding, b ? 1 : 0);
}

bool TMixer::OpenDevice()
{
    // Zero means not open throughout the class, so the handle is cleared before the attempt and
    // again after a failure, whatever the manager wrote into it.
    FHMixer = 0;
    FLastResult = mManager.mixerOpen(&FHMixer, 0, FWnd, 0, CALLBACK_WINDOW);
    if (FLastResult != MMSYSERR_NOERROR) {
        FHMixer = 0;
        return false;
    }
    return true;
}

bool TMixer::Open()
{
    if (FHMixer != 0 || FNumDevs < 1)
        return false;
    mBoundLineNo = 0;
    if (!OpenDevice())
        return false;
    if (BindByNameOrNumber() || BindByType())
        return true;
    FLastResult = mManager.mixerClose(FHMixer);
    FHMixer = 0;
    return false;
}

bool TMixer::Close()
{
    FLastResult = mManager.mixerClose(FHMixer);
    if (FLastResult != MMSYSERR_NOERROR)
        return false;
    FHMixer = 0;
    mBoundLineNo = 0;
    return true;
}

bool TMixer::FindDestination(MIXERLINE& destination)
{
    for (uint32_t i = 0; i < FCaps.cDestinations; ++i) {
        MIXERLINE line;
        line.dwDestination = i;
        FLastResult = mManager.mixerGetLineInfo(FHMixer, line, MIXER_GETLINEINFOF_DESTINATION);
        // A destination that can't be queried is skipped. When none matches, FLastResult may still
        // say no error, so callers must go by the return value.
        if (FLastResult == MMSYSERR_NOERROR && line.dwComponentType == FDstComponentType) {
            destination = line;
            return true;
        }
    }
    return false;
}

bool TMixer::QuerySource(const MIXERLINE& destination, uint32_t source, MIXERLINE& line)
{
    // Starts from an empty line so that nothing from an earlier query is sent along; the caller's
    // line is therefore changed even on failure.
    line = MIXERLINE();
    line.dwDestination = destination.dwDestination;
    line.dwSource = source;
    FLastResult = mManager.mixerGetLineInfo(FHMixer, line, MIXER_GETLINEINFOF_SOURCE);
    return FLastResult == MMSYSERR_NOERROR;
}

bool TMixer::ListSources(QStringList& Strings)
{
    if (FHMixer != 0)
        Close();
    mBoundLineNo = 0;
    if (FNumDevs < 1)
        return false;
    if (!OpenDevice())
        return false;
    MIXERLINE destination;
    if (!FindDestination(destination) || destination.cConnections == 0)
        return false;
    for (uint32_t j = 0; j < destination.cConnections; ++j) {
        MIXERLINE source;
        if (!QuerySource(destination, j, source))
            return false;
        Strings.append(source.szName);
    }
    return true;
}

bool TMixer::BindByNameOrNumber()
{
    FVolumeFound = FMuteFound = false;
    const bool noNames = FComponentShortName.isEmpty() && FComponentLongName.isEmpty();
    if (noNames && FControlNo == 0)
        return false;
    MIXERLINE destination;
    if (!FindDestination(destination) || destination.cConnections == 0)
        return false;

    if (FControlNo == 100)
        return BindLine(destination, 100);
    if (FControlNo >= 1 && uint32_t(FControlNo) <= destination.cConnections) {
        MIXERLINE chosen;
        if (!QuerySource(destination, uint32_t(FControlNo - 1), chosen))
            return false;
        return BindLine(chosen, FControlNo);
    }
    if (noNames)
        return false;
    for (uint32_t j = 0; j < destination.cConnections; ++j) {
        MIXERLINE source;
        if (!QuerySource(destination, j, source))
            continue;
        const bool shortMatch = !FComponentShortName.isEmpty()
            && UpperAscii(source.szShortName).contains(FComponentShortName);
        const bool longMatch = !FComponentLongName.isEmpty()
            && UpperAscii(source.szName).contains(FComponentLongName);
        if (shortMatch || longMatch) {
            FControlNo = int16_t(j + 1);
            return BindLine(source, FControlNo);
        }
    }
    return false;
}

// ControlNo is left as the caller set it; BoundLineNo tells which line was bound.
bool TMixer::BindByType()
{
    FVolumeFound = FMuteFound = false;
    MIXERLINE destination;
    if (!FindDestination(destination))
        return false;
    if (destination.dwComponentType == FSrcComponentType)
        return BindLine(destination, 100);
    for (uint32_t j = 0; j < destination.cConnections; ++j) {
        MIXERLINE source;
        if (QuerySource(destination, j, source) && source.dwComponentType == FSrcComponentType)
            return BindLine(source, int16_t(j + 1));
    }
    return false;
}

bool TMixer::BindLine(const MIXERLINE& line, int16_t lineNo)
{
    if (!BindControls(line.dwLineID))
        return false;
    mBoundLineNo = lineNo;
    return true;
}

bool TMixer::GetControlByType(uint32_t LineID, uint32_t ControlType, MIXERCONTROL& Control)
{
    MIXERLINECONTROLS request;
    request.dwLineID = LineID;
    request.dwControlType = ControlType;
    // Asks for one control of the type, which the manager writes into Control through the pointer.
    request.cControls = 1;
    request.pamxctrl = &Control;
    FLastResult = mManager.mixerGetLineControls(FHMixer, request, MIXER_GETLINECONTROLSF_ONEBYTYPE);
    return FLastResult == MMSYSERR_NOERROR;
}

void TMixer::Bind(TMixerBinding& binding, const MIXERLINE& line, const MIXERCONTROL& control)
{
    binding.Line = line;
    binding.Control = control;
    binding.Request = MIXERLINECONTROLS();
    binding.Request.dwControlID = control.dwControlID;
    binding.Request.cControls = 1;
    // Points into this same binding, so a copied TMixerBinding would still refer to the control of
    // the original.
    binding.Request.pamxctrl = &binding.Control;
}

bool TMixer::BindControls(uint32_t LineID)
{
    MIXERLINE line;
    line.dwLineID = LineID;
    FLastResult = mManager.mixerGetLineInfo(FHMixer, line, MIXER_GETLINEINFOF_LINEID);
    if (FLastResult != MMSYSERR_NOERROR || line.cControls == 0)
        return false;

    bool anyFound = false;
    // Reused for each type in turn, which works because Bind takes a copy.
    MIXERCONTROL control;
    if (GetControlByType(LineID, MIXERCONTROL_CONTROLTYPE_VOLUME, control)) {
        Bind(FVolumeBinding, line, control);
        FVolumeFound = anyFound = true;
        // Sends itself a change notice so that OnVolumeChange reports the starting value.
        // sendEvent delivers at once, so the binding and its flag must already be set, and the
        // handler runs before Open returns.
        MixerNotifyEvent notice(MM_MIXM_CONTROL_CHANGE, FHMixer, control.dwControlID);
        QCoreApplication::sendEvent(FWnd, &notice);
    }
    if (GetControlByType(LineID, MIXERCONTROL_CONTROLTYPE_MUTE, control)) {
        Bind(FMuteBinding, line, control);
        FMuteFound = anyFound = true;
        MixerNotifyEvent notice(MM_MIXM_CONTROL_CHANGE, FHMixer, control.dwControlID);
        QCoreApplication::sendEvent(FWnd, &notice);
    }
    if (GetControlByType(LineID, MIXERCONTROL_CONTROLTYPE_MUX, control)) {
        Bind(FSelectBinding, line, control);
        mSelectBound = anyFound = true;
        SetSelect(uint16_t(FMixerSelect));
    }
    if (GetControlByType(LineID, MIXERCONTROL_CONTROLTYPE_MIXER, control)) {
        // Shares its binding with the selector above: on a line with both, this one replaces it,
        // and notices for the other are no longer matched.
        Bind(FSelectBinding, line, control);
        mSelectBound = anyFound = true;
        // A mask of 0 switches all items on.
        SetSelect(0);
    }
    if (GetControlByType(LineID, MIXERCONTROL_CONTROLTYPE_ONOFF, control)) {
        // Counts as found, so Open can succeed on this control alone, but it is not bound and its
        // later changes are not reported.
        anyFound = true;
        SetOnOff(1, line.cChannels, control);
    }
    return anyFound;
}

void TMixer::SetSelect(uint16_t Mask)
{
    MIXERCONTROLDETAILS details = DetailsOf(FSelectBinding.Control, 1, 0);
    FLastResult = mManager.mixerGetControlDetails(FHMixer, details, MIXER_GETCONTROLDETAILSF_VALUE);
    // Bit 0 belongs to item 1: mask 5, binary 101, switches items 1 and 3 on and the others off.
    // With no items the loop is skipped and the details go back as read.
    for (uint32_t k = 1; k <= details.cMultipleItems; ++k) {
        // Items past the sixteenth have no bit in the mask: a mask switches them off.
        const bool on = Mask == 0 || (k <= 16 && (Mask >> (k - 1)) & 1u);
        details.paDetails[k - 1] = on ? 1 : 0;
    }
    FLastResult = mManager.mixerSetControlDetails(FHMixer, details, MIXER_SETCONTROLDETAILSF_VALUE);
}

void TMixer::SetOnOff(int32_t Value, uint32_t Channels, const MIXERCONTROL& Control)
{
    // 0 leaves the device's switch untouched.
    if (FOnOffSwitch == 0)
        return;
    const bool uniform = Control.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM;
    // A uniform control has one value for all channels, so it gets a single entry.
    MIXERCONTROLDETAILS details = DetailsOf(Control, uniform ? 1 : Channels, 0);
    FLastResult = mManager.mixerGetControlDetails(FHMixer, details, MIXER_GETCONTROLDETAILSF_VALUE);
    std::fill(details.paDetails.begin(), details.paDetails.end(), Value);
    // The first entry follows the setting, where 1 writes 0 and 2 writes 1; further channels keep
    // Value.
    if (!details.paDetails.empty())
        details.paDetails[0] = FOnOffSwitch - 1;
    FLastResult = mManager.mixerSetControlDetails(FHMixer, details, MIXER_SETCONTROLDETAILSF_VALUE);
}

void TMixer::WndProc(const MixerNotifyEvent& Message)
{
    if (Message.message == MM_MIXM_LINE_CHANGE)
        LineChanged(Message.lParam);
    else if (Message.message == MM_MIXM_CONTROL_CHANGE)
        ControlChanged(Message.lParam);
}

void TMixer::LineChanged(uint32_t) {}

void TMixer::ControlChanged(uint32_t ControlID)
{
    TMixerBinding* binding = nullptr;
    // The flags are tested along with the IDs because a binding keeps its old control after its
    // flag is cleared.
    if (FVolumeFound && FVolumeBinding.Control.dwControlID == ControlID)
        binding = &FVolumeBinding;
    else if (FMuteFound && FMuteBinding.Control.dwControlID == ControlID)
        binding = &FMuteBinding;
    else if (mSelectBound && FSelectBinding.Control.dwControlID == ControlID)
        binding = &FSelectBinding;
    // Notices also come for controls that this component has not bound.
    if (!binding)
        return;

    binding->Request.dwControlID = ControlID;
    binding->Request.cControls = 1;
    binding->Request.pamxctrl = &binding->Control;
    // Refreshes the binding's description of the control, not its value.
    FLastResult = mManager.mixerGetLineControls(FHMixer, binding->Request, MIXER_GETLINECONTROLSF_ONEBYID);

    // The notice carries just the control's ID, so the handler is given a value freshly read from
    // the device, or 0 if that read fails. A change of the selector has no handler.
    if (binding == &FVolumeBinding && OnVolumeChange)
        OnVolumeChange(GetVolume());
    if (binding == &FMuteBinding && OnMuteChange)
        OnMuteChange(GetMute());
}
