#pragma once

#include "platform/audio/mixermodel.h"
#include "platform/core/result.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;
typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;

namespace plat {

// The sound card's mixer through ALSA's simple mixer. The speakers are "Master" (or the
// first playback element) with the other playback elements as sources; the wave input
// is "Capture" with the elements that can record as sources, in the order of the card's
// capture-source list, and their capture switches as its input selector. Volumes are
// scaled to 0..65535. Changes by any program arrive through the control's poll
// descriptors; a card that goes away is closed and reported, never polled in a loop.
//
// The card is TUNORA_MIXER when set (an ALSA control name such as "hw:1" or "pulse"),
// otherwise the first card, otherwise "default".
class AlsaMixer : public MixerModel
{
public:
    AlsaMixer();
    ~AlsaMixer() override;

    static QString CardName();

protected:
    bool probeDevice(MIXERCAPS& caps) override;
    MMRESULT attachDevice() override;
    void detachDevice() override;
    MMRESULT readControl(const MIXERCONTROL& control, const MIXERLINE& line,
                         std::vector<int32_t>& values) override;
    MMRESULT writeControl(const MIXERCONTROL& control, const MIXERLINE& line,
                          const std::vector<int32_t>& values) override;
    const MixerTopology& topology() const override { return mTopology; }

private:
    enum class Kind { PlaybackVolume, PlaybackMute, CaptureVolume, CaptureSwitch, Selector };
    // What stands behind one control of the model.
    struct Binding
    {
        Kind kind;
        snd_mixer_elem_t* elem = nullptr;
        std::vector<int> channels;             // the line's ALSA channel ids
        std::vector<snd_mixer_elem_t*> items;  // a selector's sources, nullptr without a switch
        bool exclusive = false;
    };
    struct Opened;
    struct TopologyBuilder;

    // The error holds the mixer's result code.
    static Result openMixer(const QString& card, Opened& opened);
    static void buildTopology(const Opened& opened, MixerTopology& topology, std::vector<Binding>* bindings);
    static void volumeRange(const Binding& binding, long& min, long& max);
    MMRESULT read(const Binding& binding, std::vector<int32_t>& values, size_t items) const;
    void onReadable();
    void elementChanged(snd_mixer_elem_t* elem);
    void noteChangedControls();
    MMRESULT finishWrite(const Binding& binding, int err);
    static int elementCallback(snd_mixer_elem_t* elem, unsigned int mask);

    std::unique_ptr<Opened> mOpened;
    MixerTopology mTopology;
    std::vector<Binding> mBindings;             // by control identifier − 1
    std::vector<std::vector<int32_t>> mLastValues; // what the components were last told
    std::vector<snd_mixer_elem_t*> mDirty;
    std::vector<QSocketNotifier*> mNotifiers;
    bool mRemoved = false;
    int mIdleWakeups = 0; // readable descriptors that brought no event, in mIdleWindow
    QElapsedTimer mIdleWindow;
};

} // namespace plat
