#pragma once

#include "platform/audio/mixer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

enum TMixerDstType : uint8_t { PLAYBACK, RECORDING };
enum TMixerSrcType : uint8_t { MASTER_VOLUME_SRC, LINE_IN_SRC, WAVE_OUT_SRC };

using TMixerVolumeChangeEvent = std::function<void(int32_t Value)>;
using TMixerMuteChangeEvent = std::function<void(bool Value)>;

// What a component keeps of one bound control: the line it belongs to, the request
// that re-reads it by identifier, and its description.
struct TMixerBinding
{
    plat::MIXERLINE Line;
    plat::MIXERLINECONTROLS Request;
    plat::MIXERCONTROL Control;
};

// One line of the first mixer device: a destination (the speakers, the wave input) or a
// source feeding it. Open chooses the line by number, by name or by type and binds its
// volume, mute and input selector; Volume and Mute then follow the card, and every
// change of either, by any program, is reported through OnVolumeChange/OnMuteChange.
class TMixer : public QObject
{
    Q_OBJECT

public:
    // It works through the program's mixer manager (plat::SystemMixer()).
    explicit TMixer(QObject* owner = nullptr);
    ~TMixer() override;

    uint16_t ProductID() const { return FProductID; }
    uint16_t ManufacturerID() const { return FManufacturerID; }
    int16_t DriverVersion() const { return FDriverVersion; }
    int16_t OnOffSwitch() const { return FOnOffSwitch; }
    void SetOnOffSwitch(int16_t v) { FOnOffSwitch = v; }
    int16_t IOAddress() const { return FIOAddress; }
    void SetIOAddress(int16_t v) { FIOAddress = v; }
    QString MixerName() const { return FMixerName; }
    void SetMixerName(const QString& v) { FMixerName = v.left(255); }
    int16_t ControlNo() const { return FControlNo; }
    void SetControlNo(int16_t v) { FControlNo = v; }
    TMixerDstType DeviceDstType() const { return FDeviceDstType; }
    void SetDeviceDstType(TMixerDstType v);
    TMixerSrcType DeviceSrcType() const { return FDeviceSrcType; }
    void SetDeviceSrcType(TMixerSrcType v);
    QString ComponentShortName() const { return FComponentShortName; }
    void SetComponentShortName(const QString& v);
    QString ComponentLongName() const { return FComponentLongName; }
    void SetComponentLongName(const QString& v);
    int16_t MixerSelect() const { return FMixerSelect; }
    void SetMixerSelect(int16_t v) { FMixerSelect = v; }
    // The raw value of the bound volume control (0..65535); 0 when closed or unbound.
    int32_t GetVolume();
    void SetVolume(int32_t v);
    // The state of the bound mute control; false when closed or unbound.
    bool GetMute();
    void SetMute(bool b);

    // Opens device 0, chooses the line and binds its controls; true when at least one
    // control was found. Fires OnVolumeChange and OnMuteChange before it returns.
    bool Open();
    bool Close();
    bool IsOpen() const { return FHMixer != 0; }
    // The line that Open bound, numbered as ControlNo numbers lines: 100 the destination,
    // 1 to n a source; 0 when nothing is bound. Unlike ControlNo it also names a line
    // found by its type, so that a caller can keep the number of the line in use.
    int16_t BoundLineNo() const { return mBoundLineNo; }
    // Adds the long names of the sources of the DeviceDstType destination, in source
    // order. Leaves the device open without a binding.
    bool ListSources(QStringList& Strings);

    TMixerVolumeChangeEvent OnVolumeChange;
    TMixerMuteChangeEvent OnMuteChange;

private:
    bool FindDestination(plat::MIXERLINE& destination);
    bool QuerySource(const plat::MIXERLINE& destination, uint32_t source, plat::MIXERLINE& line);
    bool OpenDevice();
    bool BindByNameOrNumber();
    bool BindByType();
    bool BindControls(uint32_t LineID);
    bool BindLine(const plat::MIXERLINE& line, int16_t lineNo);
    bool GetControlByType(uint32_t LineID, uint32_t ControlType, plat::MIXERCONTROL& Control);
    void Bind(TMixerBinding& binding, const plat::MIXERLINE& line, const plat::MIXERCONTROL& control);
    bool ReadValue(const TMixerBinding& binding, int32_t& value);
    void WriteValue(const TMixerBinding& binding, int32_t value);
    void SetSelect(uint16_t Mask);
    void SetOnOff(int32_t Value, uint32_t Channels, const plat::MIXERCONTROL& Control);
    void WndProc(const plat::MixerNotifyEvent& Message);
    void LineChanged(uint32_t LineID);
    void ControlChanged(uint32_t ControlID);

    plat::MixerManager& mManager;
    int16_t FNumDevs = 0;
    uint16_t FProductID = 0;
    uint16_t FManufacturerID = 0;
    int16_t FDriverVersion = 0;
    plat::MMRESULT FLastResult = plat::MMSYSERR_NOERROR; // for diagnosis only
    QObject* FWnd = nullptr; // receives the mixer's notices; a child of this
    plat::MIXERCAPS FCaps;
    plat::HMIXER FHMixer = 0;
    TMixerBinding FVolumeBinding;
    TMixerBinding FMuteBinding;
    TMixerBinding FSelectBinding;
    bool mSelectBound = false; // FSelectBinding holds a selector
    int16_t mBoundLineNo = 0;
    int16_t FOnOffSwitch = 0;
    QString FMixerName;
    int16_t FIOAddress = 0;
    TMixerDstType FDeviceDstType = PLAYBACK;
    TMixerSrcType FDeviceSrcType = MASTER_VOLUME_SRC;
    uint32_t FDstComponentType = 0;
    uint32_t FSrcComponentType = 0;
    QString FComponentShortName;
    QString FComponentLongName;
    int16_t FMixerSelect = 0;
    int16_t FControlNo = 0;
    bool FMuteFound = false;
    bool FVolumeFound = false;
};
