#pragma once

#include "platform/core/service.h"

#include <QEvent>
#include <QString>

#include <cstdint>
#include <vector>

class QObject;

// The mixer manager of the old sound system, as the components expect it: devices with
// destinations (the speakers, the wave input), the source lines that feed them, and
// the controls of each line, addressed by index, identifier or type. Records are typed
// structures rather than byte layouts; everything else keeps the model's names and
// values so that code written against it reads the same.
namespace plat {

using HMIXER = uint32_t; // 0 is never a valid handle
using MMRESULT = uint32_t;

// Result codes.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIXERR_INVALLINE = 1024;
constexpr MMRESULT MIXERR_INVALCONTROL = 1025;
constexpr MMRESULT MIXERR_INVALVALUE = 1026;

// Line component types.
constexpr uint32_t MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_DST_WAVEIN = 7;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED = 0x1000;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_LINE = 0x1002;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE = 0x1003;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;

// Control types and flags.
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MUTE = 0x20010002;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_ONOFF = 0x20010001;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MUX = 0x70010001;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MIXER = 0x71010001;
constexpr uint32_t MIXERCONTROL_CONTROLF_UNIFORM = 0x1;
constexpr uint32_t MIXERCONTROL_CONTROLF_MULTIPLE = 0x2;

// Query flags.
constexpr uint32_t MIXER_GETLINEINFOF_DESTINATION = 0;
constexpr uint32_t MIXER_GETLINEINFOF_SOURCE = 1;
constexpr uint32_t MIXER_GETLINEINFOF_LINEID = 2;
constexpr uint32_t MIXER_GETLINECONTROLSF_ONEBYID = 1;
constexpr uint32_t MIXER_GETLINECONTROLSF_ONEBYTYPE = 2;
constexpr uint32_t MIXER_GETCONTROLDETAILSF_VALUE = 0;
constexpr uint32_t MIXER_SETCONTROLDETAILSF_VALUE = 0;
constexpr uint32_t CALLBACK_WINDOW = 0x00010000;

// Notices posted to the callback object of an open handle.
constexpr uint32_t MM_MIXM_LINE_CHANGE = 0x3D0;
constexpr uint32_t MM_MIXM_CONTROL_CHANGE = 0x3D1;

struct MIXERCAPS
{
    uint16_t wMid = 0;
    uint16_t wPid = 0;
    uint16_t vDriverVersion = 0;
    QString szPname; // at most 31 characters
    uint32_t cDestinations = 0;
};

struct MIXERLINE
{
    uint32_t dwDestination = 0; // input of a destination or source query
    uint32_t dwSource = 0;      // input of a source query
    uint32_t dwLineID = 0;
    uint32_t dwComponentType = 0;
    uint32_t cChannels = 0;
    uint32_t cConnections = 0; // sources of a destination
    uint32_t cControls = 0;
    QString szShortName; // at most 15 characters
    QString szName;      // at most 63 characters
};

struct MIXERCONTROL
{
    uint32_t dwControlID = 0;
    uint32_t dwControlType = 0;
    uint32_t fdwControl = 0;
    uint32_t cMultipleItems = 0; // items of a selector, 0 for other controls
    QString szShortName;
    QString szName;
    int32_t lMinimum = 0;
    int32_t lMaximum = 0;
};

struct MIXERLINECONTROLS
{
    uint32_t dwLineID = 0;      // input by type; filled by a query by identifier
    uint32_t dwControlID = 0;   // input of MIXER_GETLINECONTROLSF_ONEBYID
    uint32_t dwControlType = 0; // input of MIXER_GETLINECONTROLSF_ONEBYTYPE
    uint32_t cControls = 1;
    MIXERCONTROL* pamxctrl = nullptr; // receives the control
};

// Values of a control: cChannels blocks of max(1, cMultipleItems) values each. With
// cChannels 1 the control is treated as uniform (one value stands for every channel);
// otherwise cChannels is the line's channel count.
struct MIXERCONTROLDETAILS
{
    uint32_t dwControlID = 0;
    uint32_t cChannels = 1;
    uint32_t cMultipleItems = 0;
    std::vector<int32_t> paDetails; // at least cChannels × max(1, cMultipleItems) values
};

// The notice a handle's callback object receives; message is MM_MIXM_LINE_CHANGE or
// MM_MIXM_CONTROL_CHANGE, wParam the handle, lParam the line or control identifier.
class MixerNotifyEvent : public QEvent
{
public:
    MixerNotifyEvent(uint32_t message, HMIXER wParam, uint32_t lParam);
    static QEvent::Type eventType();

    uint32_t message;
    HMIXER wParam;
    uint32_t lParam;
};

// The manager's calls. Notices for changes made by any program, this one included, are
// delivered from the event loop, never inside a call.
class MixerManager
{
public:
    virtual ~MixerManager() = default;

    virtual uint16_t mixerGetNumDevs() = 0;
    virtual MMRESULT mixerGetDevCaps(uint16_t device, MIXERCAPS& caps) = 0;
    // callback: the object that receives MixerNotifyEvents (flags CALLBACK_WINDOW), or
    // nullptr for none.
    virtual MMRESULT mixerOpen(HMIXER* handle, uint16_t device, QObject* callback,
                               uint32_t instance, uint32_t flags) = 0;
    virtual MMRESULT mixerClose(HMIXER handle) = 0;
    virtual MMRESULT mixerGetLineInfo(HMIXER handle, MIXERLINE& line, uint32_t flags) = 0;
    virtual MMRESULT mixerGetLineControls(HMIXER handle, MIXERLINECONTROLS& controls,
                                          uint32_t flags) = 0;
    virtual MMRESULT mixerGetControlDetails(HMIXER handle, MIXERCONTROLDETAILS& details,
                                            uint32_t flags) = 0;
    virtual MMRESULT mixerSetControlDetails(HMIXER handle, const MIXERCONTROLDETAILS& details,
                                            uint32_t flags) = 0;
};

// The program's mixer manager: the sound card's (ALSA) unless a test installed another
// (Service).
template <>
MixerManager& Service<MixerManager>::Real();
inline MixerManager& SystemMixer() { return Service<MixerManager>::Get(); }

} // namespace plat
