/*
 * Presents one ALSA card as numbered lines and controls, with volumes scaled to 0..65535 and
 * playback switches turned into mutes. Attaching opens the card, builds the topology together with
 * a parallel list of bindings to ALSA elements, records every control's current values and starts
 * watching the mixer's descriptors. Control identifier n belongs to entry n - 1 of the bindings
 * and of the last known values, so these lists must be filled and cleared together. Outside
 * changes travel from a descriptor through the element callback into a list of dirty elements, and
 * our own writes join the same list; one comparison with the last known values then decides which
 * controls get a notice. The bindings hold raw element pointers, which are valid only while the
 * mixer that supplied them stays open.
 */
#include "platform/audio/mixeralsa.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdarg>

#include <alsa/asoundlib.h>
#include <poll.h>

Q_LOGGING_CATEGORY(lcMixer, "tunora.mixer")

// alsa-lib 1.2.8 declares this one outside its extern "C" block, so C++ code would look
// for a mangled name; the label binds the library's own symbol.
extern "C" snd_local_error_handler_t SetLocalAlsaErrorHandler(snd_local_error_handler_t handler)
    __asm__("snd_lib_error_set_local");

namespace plat {

namespace {

// Top of the volume scale shown to callers; ToScale and FromScale must share it, or a round trip
// would drift.
constexpr int64_t kScale = 65535;
constexpr qsizetype kProductNameLength = 31;
// A sound server's descriptor also wakes us for news that are no control events, now
// and then; one that does so this often within a second is broken, and we stop watching
// it rather than spin.
constexpr int kMaxIdleWakeupsPerSecond = 500;

// ALSA reports its errors on standard error unless told otherwise; we keep them as
// texts and report them ourselves. Thread-local, so other users of ALSA are unaffected.
void QuietHandler(const char*, int, const char*, int, const char*, va_list) {}

// Silences ALSA for the lifetime of the object and puts the earlier handler back afterwards.
// Because the earlier handler is remembered, scopes may nest, as when writeControl ends up in
// read() while its own guard is alive.
class QuietAlsa
{
public:
    QuietAlsa() : mPrevious(SetLocalAlsaErrorHandler(QuietHandler)) {}
    ~QuietAlsa() { SetLocalAlsaErrorHandler(mPrevious); }
    // A copy would restore the handler a second time, possibly in the middle of another scope.
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    snd_local_error_handler_t mPrevious;
};

// Gives texts such as "snd_mixer_load(hw:0): ..."; err is a negative ALSA or errno code. All three
// parts go into one arg() call, so a percent sign in the card name is not taken for a placeholder.
QString AlsaError(const char* call, const QString& card, int err)
{
    return QStringLiteral("%1(%2): %3").arg(QLatin1String(call), card, QString::fromUtf8(snd_strerror(err)));
}

// 0..65535 from an element's range, rounded so that a value read and written back
// lands on the same step.
int32_t ToScale(long v, long min, long max)
{
    // An element without a usable range reads as 0, which also keeps the division below from
    // dividing by zero.
    if (max <= min)
        return 0;
    // Widened before subtracting, because the distance between two long values may not fit in a
    // long.
    const int64_t range = int64_t(max) - min;
    const int64_t offset = std::clamp<int64_t>(int64_t(v) - min, 0, range);
    // Adding half the divisor rounds to nearest. With a range of 0..87, step 64 gives (64 * 65535
    // * 2 + 87) / 174 = 48210, and FromScale turns 48210 back into 64. The round trip is exact as
    // long as the range spans no more than 65535 steps.
    return int32_t((offset * kScale * 2 + range) / (range * 2));
}

// The inverse of ToScale, rounded the same way. Input outside 0..65535 is clamped, so the result
// stays within min..max; an empty range gives min.
long FromScale(int32_t w, long min, long max)
{
    if (max <= min)
        return min;
    const int64_t range = int64_t(max) - min;
    // The product is never negative and min is added only after the division, so ranges that start
    // below zero round like the others.
    return long(min + (int64_t(std::clamp<int32_t>(w, 0, int32_t(kScale))) * range * 2 + kScale) / (kScale * 2));
}

// Matches the whole name without regard to case: "Mic" is a microphone, "Mic Boost" is undefined.
// Callers pass the bare element name, not ElementName's numbered form, so a second "Mic" is still
// recognised.
uint32_t ComponentTypeOf(const QString& name)
{
    const QString n = name.toLower();
    if (n == u"line")
        return MIXERLINE_COMPONENTTYPE_SRC_LINE;
    if (n == u"pcm" || n == u"wave")
        return MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    if (n == u"cd")
        return MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
    if (n == u"mic")
        return MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
    return MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED;
}

// ALSA tells elements of the same name apart by index, so the index becomes part of the visible
// name: "Mic" for index 0, "Mic 1" for index 1.
QString ElementName(snd_mixer_elem_t* elem)
{
    const QString name = QString::fromUtf8(snd_mixer_selem_get_name(elem));
    const unsigned index = snd_mixer_selem_get_index(elem);
    return index == 0 ? name : QStringLiteral("%1 %2").arg(name).arg(index);
}

// An element may satisfy both this and CanRecord; it then appears on the playback and the
// recording side.
bool CanPlay(snd_mixer_elem_t* e)
{
    return snd_mixer_selem_has_playback_volume(e) || snd_mixer_selem_has_playback_switch(e);
}

bool CanRecord(snd_mixer_elem_t* e)
{
    return snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e);
}

// Lists the ALSA channel numbers of one side of an element. The position in this list, not the
// ALSA number, is the channel index used in control values. A null element is allowed and counts
// as mono.
std::vector<int> Channels(snd_mixer_elem_t* e, bool capture)
{
    std::vector<int> channels;
    if (e && !(capture ? snd_mixer_selem_is_capture_mono(e) : snd_mixer_selem_is_playback_mono(e)))
        for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
            const auto id = snd_mixer_selem_channel_id_t(c);
            if (capture ? snd_mixer_selem_has_capture_channel(e, id) : snd_mixer_selem_has_playback_channel(e, id))
                channels.push_back(c);
        }
    // The list is never empty: a line has at least one channel, and read() and writeControl()
    // always have a block to work on.
    if (channels.empty())
        channels.push_back(SND_MIXER_SCHN_MONO);
    return channels;
}

// The item names of the card's "Capture Source" list, in its order.
QStringList CaptureSourceOrder(snd_mixer_t* mixer, const QString& card)
{
    QStringList names;
    snd_hctl_t* hctl = nullptr;
    // Here and below a failure yields an empty list, which leaves the recording sources in the
    // order ALSA gave them.
    if (snd_mixer_get_hctl(mixer, card.toUtf8().constData(), &hctl) < 0)
        return names;
    snd_ctl_elem_id_t* id;
    // Allocated on this function's stack, so the early returns need no cleanup.
    snd_ctl_elem_id_alloca(&id);
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, "Capture Source");
    snd_hctl_elem_t* elem = snd_hctl_find_elem(hctl, id);
    snd_ctl_elem_info_t* info;
    snd_ctl_elem_info_alloca(&info);
    if (!elem || snd_hctl_elem_info(elem, info) < 0
        || snd_ctl_elem_info_get_type(info) != SND_CTL_ELEM_TYPE_ENUMERATED)
        return names;
    const unsigned items = snd_ctl_elem_info_get_items(info);
    for (unsigned k = 0; k < items; ++k) {
        // ALSA hands out one item name per query: the wanted item is set first, then the
        // information is fetched again. A failure part way keeps the names read so far.
        snd_ctl_elem_info_set_item(info, k);
        if (snd_hctl_elem_info(elem, info) < 0)
            break;
        names.append(QString::fromUtf8(snd_ctl_elem_info_get_item_name(info)));
    }
    return names;
}

} // namespace

// Owns the mixer handle of one card. The destructor closes it however far openMixer got, so that
// function's error paths can simply return.
struct AlsaMixer::Opened
{
    // The name the mixer was attached under; ALSA needs the same name to look up the card's
    // control handle, and error texts quote it.
    QString card;
    snd_mixer_t* mixer = nullptr;
    QString productName;

    ~Opened()
    {
        if (!mixer)
            return;
        QuietAlsa quiet;
        // Closing removes the elements; their callbacks must not see that as a card
        // going away.
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e))
            snd_mixer_elem_set_callback(e, nullptr);
        snd_mixer_close(mixer);
    }
};

AlsaMixer::AlsaMixer() = default;

AlsaMixer::~AlsaMixer()
{
    // The notifiers watch descriptors of the open mixer, so they go first; mOpened closes the
    // mixer only when the members are destroyed after this body.
    qDeleteAll(mNotifiers);
}

// The environment variable wins, then the first card ALSA knows, then ALSA's "default" device. It
// is evaluated at each probe and attach, so a card that appears later can be found.
QString AlsaMixer::CardName()
{
    const QString named = qEnvironmentVariable("TUNORA_MIXER").trimmed();
    if (!named.isEmpty())
        return named;
    int card = -1;
    QuietAlsa quiet;
    // Starting from -1 asks for the first card. With no card the call still succeeds but leaves
    // -1, hence the second test.
    if (snd_card_next(&card) == 0 && card >= 0)
        return QStringLiteral("hw:%1").arg(card);
    return QStringLiteral("default");
}

Result AlsaMixer::openMixer(const QString& card, Opened& opened)
{
    QuietAlsa quiet;
    opened.card = card;
    const QByteArray name = card.toUtf8();
    const auto failed = [&card](const char* step, int err) {
        return Error{MMSYSERR_NODRIVER, AlsaError(step, card, err)};
    };
    // The order is ALSA's: the simple element class must be registered before loading, since
    // loading is what creates the elements the rest of the code walks through.
    int err = snd_mixer_open(&opened.mixer, 0);
    if (err < 0) {
        // Keeps the destructor from closing a handle that was never opened.
        opened.mixer = nullptr;
        return failed("snd_mixer_open", err);
    }
    if ((err = snd_mixer_attach(opened.mixer, name.constData())) < 0)
        return failed("snd_mixer_attach", err);
    if ((err = snd_mixer_selem_register(opened.mixer, nullptr, nullptr)) < 0)
        return failed("snd_mixer_selem_register", err);
    if ((err = snd_mixer_load(opened.mixer)) < 0)
        return failed("snd_mixer_load", err);

    // The product name is optional: if these queries fail it stays empty and the card still counts
    // as opened.
    snd_hctl_t* hctl = nullptr;
    snd_ctl_card_info_t* info;
    snd_ctl_card_info_alloca(&info);
    if (snd_mixer_get_hctl(opened.mixer, name.constData(), &hctl) == 0
        && snd_ctl_card_info(snd_hctl_ctl(hctl), info) == 0) {
        opened.productName = QString::fromUtf8(snd_ctl_card_info_get_mixername(info)).trimmed();
        // Some cards report no mixer name; the card's own name stands in.
        if (opened.productName.isEmpty())
            opened.productName = QString::fromUtf8(snd_ctl_card_info_get_name(info)).trimmed();
    }
    opened.productName.truncate(kProductNameLength);
    return {};
}

// The model of one card in three steps: the elements sorted into the speakers, the wave
// input and their sources; the speakers with their sources; the wave input with its
// selector and sources. Each control gets its binding in the same order.
struct AlsaMixer::TopologyBuilder
{
    MixerTopology& t;
    // Null when only the description is wanted, as in probeDevice.
    std::vector<Binding>* bindings;
    std::vector<snd_mixer_elem_t*> playback;
    std::vector<snd_mixer_elem_t*> recording;
    // Stays null only when no element can play, because sortElements promotes the first playback
    // element otherwise.
    snd_mixer_elem_t* master = nullptr;
    snd_mixer_elem_t* capture = nullptr;

    // A control whose channels move together when the line has one or ALSA joins them.
    static uint32_t uniformFlag(const std::vector<int>& channels, bool joined)
    {
        return channels.size() == 1 || joined ? MIXERCONTROL_CONTROLF_UNIFORM : 0;
    }

    // Every control must be added through here: the topology entry and its binding are appended
    // together, which keeps control i + 1 matched to binding i.
    void addControl(uint32_t lineID, uint32_t type, uint32_t flags, uint32_t items, const QString& name,
                    Binding binding)
    {
        t.addControl(lineID, type, flags, items, name);
        if (bindings)
            bindings->push_back(std::move(binding));
    }

    // "Master" and "Capture" (index 0) are the destinations, the other elements that can
    // play or record their sources; without "Master" the first playback element stands in.
    void sortElements(snd_mixer_t* mixer)
    {
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
            const bool first = snd_mixer_selem_get_index(e) == 0;
            const QString name = QString::fromUtf8(snd_mixer_selem_get_name(e));
            if (CanPlay(e)) {
                // Only the first match at index 0 becomes the destination; a "Master" with index 1
                // is listed as an ordinary source. The recording side is sorted separately below,
                // so one element can land on both.
                if (!master && first && name == u"Master")
                    master = e;
                else
                    playback.push_back(e);
            }
            if (CanRecord(e)) {
                if (!capture && first && name == u"Capture")
                    capture = e;
                else
                    recording.push_back(e);
            }
        }
        if (!master && !playback.empty()) {
            master = playback.front();
            playback.erase(playback.begin());
        }
    }

    void addPlaybackControls(uint32_t lineID, snd_mixer_elem_t* e, const std::vector<int>& channels)
    {
        const QString name = ElementName(e);
        if (snd_mixer_selem_has_playback_volume(e))
            addControl(lineID, MIXERCONTROL_CONTROLTYPE_VOLUME,
                       uniformFlag(channels, snd_mixer_selem_has_playback_volume_joined(e)), 0,
                       name + QStringLiteral(" Volume"), Binding{Kind::PlaybackVolume, e, channels});
        if (snd_mixer_selem_has_playback_switch(e))
            addControl(lineID, MIXERCONTROL_CONTROLTYPE_MUTE,
                       uniformFlag(channels, snd_mixer_selem_has_playback_switch_joined(e)), 0,
                       name + QStringLiteral(" Mute"), Binding{Kind::PlaybackMute, e, channels});
    }

    void addSpeakers()
    {
        // No master means the playback list is empty too, so nothing is lost by leaving out the
        // speakers.
        if (!master)
            return;
        const std::vector<int> channels = Channels(master, false);
        const uint32_t d = t.addDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, ElementName(master),
                                            uint32_t(channels.size()));
        addPlaybackControls(MixerTopology::destinationLineID(d), master, channels);
        for (snd_mixer_elem_t* e : playback) {
            const std::vector<int> sourceChannels = Channels(e, false);
            const uint32_t s = t.addSource(d, ComponentTypeOf(QString::fromUtf8(snd_mixer_selem_get_name(e))),
                                           ElementName(e), uint32_t(sourceChannels.size()));
            addPlaybackControls(MixerTopology::sourceLineID(d, s), e, sourceChannels);
        }
    }

    // The card's capture-source list decides the order; elements it does not name follow.
    void orderRecordingSources(snd_mixer_t* mixer, const QString& card)
    {
        const QStringList order = CaptureSourceOrder(mixer, card);
        // Names found in the list rank by position, others rank after all of them. With the order
        // "Mic", "Line" and the elements Line, CD, Mic, the ranks are 1, 2, 0 and the result is
        // Mic, Line, CD. The sort is stable, so unnamed elements keep their relative order.
        std::stable_sort(recording.begin(), recording.end(), [&](snd_mixer_elem_t* a, snd_mixer_elem_t* b) {
            auto rank = [&](snd_mixer_elem_t* e) {
                const qsizetype i = order.indexOf(ElementName(e));
                return i < 0 ? order.size() : i;
            };
            return rank(a) < rank(b);
        });
    }

    // The sources' capture switches as one selector: a multiplexer when any is exclusive,
    // else a mixer; none when no source has a switch.
    void addRecordingSelector(uint32_t waveIn, const std::vector<int>& channels)
    {
        Binding selector{Kind::Selector, nullptr, channels};
        for (snd_mixer_elem_t* e : recording) {
            const bool hasSwitch = snd_mixer_selem_has_capture_switch(e);
            // A source without a switch keeps an empty place, so item k of the selector is always
            // source k of the wave input.
            selector.items.push_back(hasSwitch ? e : nullptr);
            selector.exclusive = selector.exclusive || (hasSwitch && snd_mixer_selem_has_capture_switch_exclusive(e));
        }
        const bool anySwitch = std::any_of(selector.items.begin(), selector.items.end(),
                                           [](snd_mixer_elem_t* e) { return e != nullptr; });
        if (!anySwitch)
            return;
        const uint32_t type = selector.exclusive ? MIXERCONTROL_CONTROLTYPE_MUX : MIXERCONTROL_CONTROLTYPE_MIXER;
        // Counted in a statement of its own, because the call below moves the selector away and
        // the order in which arguments are evaluated is not fixed.
        const uint32_t items = uint32_t(selector.items.size());
        addControl(waveIn, type, MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE, items,
                   QStringLiteral("Recording Source"), std::move(selector));
    }

    void addWaveIn(snd_mixer_t* mixer, const QString& card)
    {
        // The wave input exists as soon as something can record; without a "Capture" element it
        // gets that name, a single channel and no volume or switch of its own.
        if (!capture && recording.empty())
            return;
        // Must come before the selector and the sources are added, since both follow the order of
        // this list.
        orderRecordingSources(mixer, card);
        const std::vector<int> channels = Channels(capture, true);
        const uint32_t d = t.addDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN,
                                            capture ? ElementName(capture) : QStringLiteral("Capture"),
                                            uint32_t(channels.size()));
        const uint32_t waveIn = MixerTopology::destinationLineID(d);
        if (capture && snd_mixer_selem_has_capture_volume(capture))
            addControl(waveIn, MIXERCONTROL_CONTROLTYPE_VOLUME,
                       uniformFlag(channels, snd_mixer_selem_has_capture_volume_joined(capture)), 0,
                       QStringLiteral("Recording Volume"), Binding{Kind::CaptureVolume, capture, channels});
        if (capture && snd_mixer_selem_has_capture_switch(capture))
            addControl(waveIn, MIXERCONTROL_CONTROLTYPE_ONOFF,
                       uniformFlag(channels, snd_mixer_selem_has_capture_switch_joined(capture)), 0,
                       QStringLiteral("Recording Switch"), Binding{Kind::CaptureSwitch, capture, channels});
        addRecordingSelector(waveIn, channels);
        for (snd_mixer_elem_t* e : recording) {
            const std::vector<int> sourceChannels = Channels(e, true);
            const uint32_t s = t.addSource(d, ComponentTypeOf(QString::fromUtf8(snd_mixer_selem_get_name(e))),
                                           ElementName(e), uint32_t(sourceChannels.size()));
            // Only the volume becomes a control of the source line; its capture switch is already
            // an item of the selector.
            if (snd_mixer_selem_has_capture_volume(e))
                addControl(MixerTopology::sourceLineID(d, s), MIXERCONTROL_CONTROLTYPE_VOLUME,
                           uniformFlag(sourceChannels, snd_mixer_selem_has_capture_volume_joined(e)), 0,
                           ElementName(e) + QStringLiteral(" Recording Volume"),
                           Binding{Kind::CaptureVolume, e, sourceChannels});
        }
    }
};

// Replaces the whole model. Identifiers follow from the order of the steps: a Master with volume
// and mute gets controls 1 and 2, a PCM source with only a volume gets 3, and the wave input's
// first control is then 4. The bindings point into opened's mixer and must not outlive it.
void AlsaMixer::buildTopology(const Opened& opened, MixerTopology& t, std::vector<Binding>* bindings)
{
    t = MixerTopology();
    t.caps.szPname = opened.productName;
    if (bindings)
        bindings->clear();
    TopologyBuilder builder{t, bindings};
    builder.sortElements(opened.mixer);
    builder.addSpeakers();
    builder.addWaveIn(opened.mixer, opened.card);
}

bool AlsaMixer::probeDevice(MIXERCAPS& caps)
{
    // An open card is described from the model in use; otherwise it is opened just for this call
    // and closed again on return.
    if (mOpened) {
        caps = mTopology.caps;
        return true;
    }
    Opened opened;
    if (const Result result = openMixer(CardName(), opened); !result) {
        setErrorText(result.Text());
        return false;
    }
    MixerTopology t;
    buildTopology(opened, t, nullptr);
    caps = t.caps;
    return true;
}

// Members are filled while the mixer is still held by a local pointer, so a failure closes it on
// return. Ownership passes to mOpened only after the last step that can fail.
MMRESULT AlsaMixer::attachDevice()
{
    auto opened = std::make_unique<Opened>();
    if (const Result result = openMixer(CardName(), *opened); !result) {
        setErrorText(result.Text());
        return MMRESULT(result.Code());
    }
    buildTopology(*opened, mTopology, &mBindings);

    QuietAlsa quiet;
    const int count = snd_mixer_poll_descriptors_count(opened->mixer);
    // The count may be a negative error code, which must not become a huge size; the next line
    // reports it.
    std::vector<pollfd> fds(size_t(std::max(count, 0)));
    if (count < 0 || snd_mixer_poll_descriptors(opened->mixer, fds.data(), unsigned(count)) < 0) {
        setErrorText(AlsaError("snd_mixer_poll_descriptors", opened->card, count < 0 ? count : -EIO));
        // The bindings point into the mixer that closes now.
        mTopology = MixerTopology();
        mBindings.clear();
        return MMSYSERR_ERROR;
    }
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(opened->mixer); e; e = snd_mixer_elem_next(e)) {
        snd_mixer_elem_set_callback_private(e, this);
        snd_mixer_elem_set_callback(e, &AlsaMixer::elementCallback);
    }
    mOpened = std::move(opened);
    mRemoved = false;
    mIdleWakeups = 0;
    mIdleWindow.start();
    mDirty.clear();
    // The starting point for later comparisons: without it, the first event would report controls
    // whose values had not changed.
    mLastValues.assign(mBindings.size(), {});
    for (size_t i = 0; i < mBindings.size(); ++i) {
        const MIXERCONTROL& c = *mTopology.control(uint32_t(i + 1));
        read(mBindings[i], mLastValues[i], std::max<uint32_t>(1, c.cMultipleItems));
    }
    for (const pollfd& p : fds) {
        // Has no parent object; detachDevice or the destructor deletes it.
        auto* notifier = new QSocketNotifier(p.fd, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, this, [this] { onReadable(); });
        mNotifiers.push_back(notifier);
    }
    return MMSYSERR_NOERROR;
}

void AlsaMixer::detachDevice()
{
    // May run inside a notifier's own signal: disable now, delete later.
    for (QSocketNotifier* n : mNotifiers) {
        // Disabled at once because the mixer, and with it the descriptor, closes at the end of
        // this function, while the notifier lives until the event loop runs again.
        n->setEnabled(false);
        n->deleteLater();
    }
    mNotifiers.clear();
    // The bindings go before the mixer they point into.
    mBindings.clear();
    mLastValues.clear();
    mDirty.clear();
    mTopology = MixerTopology();
    mOpened.reset();
}

// Called by ALSA from within snd_mixer_handle_events, so it only takes notes; closing the mixer
// here would free what ALSA is still walking through. onReadable acts on the notes afterwards.
int AlsaMixer::elementCallback(snd_mixer_elem_t* elem, unsigned int mask)
{
    auto* self = static_cast<AlsaMixer*>(snd_mixer_elem_get_callback_private(elem));
    if (!self)
        return 0;
    // The removal mask has all bits set, so it must be compared whole and tested before the value
    // bit, which it contains as well.
    if (mask == SND_CTL_EVENT_MASK_REMOVE)
        self->mRemoved = true;
    else if (mask & SND_CTL_EVENT_MASK_VALUE)
        self->elementChanged(elem);
    return 0;
}

void AlsaMixer::elementChanged(snd_mixer_elem_t* elem)
{
    // One entry per element is enough however many events arrive, as the values are read once
    // afterwards.
    if (std::find(mDirty.begin(), mDirty.end(), elem) == mDirty.end())
        mDirty.push_back(elem);
}

void AlsaMixer::onReadable()
{
    if (!mOpened)
        return;
    QuietAlsa quiet;
    snd_mixer_t* mixer = mOpened->mixer;
    // Names the call in progress, so that the single error exit below can say which one failed.
    const char* step = "snd_mixer_poll_descriptors";
    const int count = snd_mixer_poll_descriptors_count(mixer);
    std::vector<pollfd> fds(size_t(std::max(count, 0)));
    unsigned short revents = 0;
    int err = count < 0 ? count : snd_mixer_poll_descriptors(mixer, fds.data(), unsigned(count));
    if (err >= 0) {
        step = "poll";
        // Polled again without waiting, because ALSA needs the result flags of all its descriptors
        // to work out what happened, and the notifier knows only its own.
        err = poll(fds.data(), nfds_t(fds.size()), 0) < 0 ? -errno : 0;
    }
    if (err >= 0) {
        step = "snd_mixer_poll_descriptors_revents";
        err = snd_mixer_poll_descriptors_revents(mixer, fds.data(), unsigned(fds.size()), &revents);
        // An error or hang-up on the descriptor is treated like a removed card, even though the
        // ALSA call itself succeeded.
        if (err >= 0 && (revents & (POLLERR | POLLHUP | POLLNVAL)))
            err = -ENODEV;
    }
    int handled = 0;
    if (err >= 0 && (revents & POLLIN)) {
        step = "snd_mixer_handle_events";
        err = handled = snd_mixer_handle_events(mixer);
    }
    // mRemoved can be set although handling the events succeeded, so it is checked on its own and
    // reported as a missing device.
    if (err < 0 || mRemoved) {
        const QString why = AlsaError(step, mOpened->card, err < 0 ? err : -ENODEV);
        qCWarning(lcMixer).noquote() << "the sound card's mixer went away:" << why;
        deviceGone(why);
        return;
    }
    if (mIdleWindow.elapsed() > 1000) {
        mIdleWindow.restart();
        mIdleWakeups = 0;
    }
    // Only wake-ups without events count. Up to 500 within one window are tolerated, the next one
    // stops the watch.
    if (handled == 0 && ++mIdleWakeups > kMaxIdleWakeupsPerSecond) {
        const QString why = QStringLiteral("%1: the mixer's descriptor stays readable without events")
                                .arg(mOpened->card);
        qCWarning(lcMixer).noquote() << why;
        // The card stays open, so controls can still be read and written; only changes from
        // outside are no longer noticed.
        for (QSocketNotifier* n : mNotifiers)
            n->setEnabled(false);
        setErrorText(why);
        return;
    }
    noteChangedControls();
}

// A notice for each control whose values differ from what the components were last
// told: one element can stand behind several lines (a source that plays and records),
// and a change of one of its sides must not look like a change of the others.
void AlsaMixer::noteChangedControls()
{
    if (mDirty.empty())
        return;
    // Taken out first, so elements marked from here on wait for the next pass instead of altering
    // the list being searched.
    const std::vector<snd_mixer_elem_t*> dirty = std::exchange(mDirty, {});
    auto touches = [&](const Binding& b) {
        // A selector has no element of its own; it is found through its items instead.
        if (std::find(dirty.begin(), dirty.end(), b.elem) != dirty.end())
            return true;
        return std::any_of(b.items.begin(), b.items.end(), [&](snd_mixer_elem_t* e) {
            return e && std::find(dirty.begin(), dirty.end(), e) != dirty.end();
        });
    };
    for (size_t i = 0; i < mBindings.size(); ++i) {
        if (!touches(mBindings[i]))
            continue;
        const MIXERCONTROL& c = *mTopology.control(uint32_t(i + 1));
        std::vector<int32_t> now;
        // An unreadable control keeps its last known values and sends no notice.
        if (read(mBindings[i], now, std::max<uint32_t>(1, c.cMultipleItems)) != MMSYSERR_NOERROR)
            continue;
        if (now != mLastValues[i]) {
            // Stored before the notice, so the record already matches the card when the change is
            // announced.
            mLastValues[i] = std::move(now);
            noteControlChanged(uint32_t(i + 1));
        }
    }
}

// The element's own range behind a volume control; other controls have none.
void AlsaMixer::volumeRange(const Binding& b, long& min, long& max)
{
    if (b.kind == Kind::PlaybackVolume)
        snd_mixer_selem_get_playback_volume_range(b.elem, &min, &max);
    else if (b.kind == Kind::CaptureVolume)
        snd_mixer_selem_get_capture_volume_range(b.elem, &min, &max);
}

// Fills one block of items values per channel, with item k of channel c at c * items + k. Volumes
// and switches write to values[c], which relies on items being 1 for them. On an error the rest
// stays 0, so the values count only when the result is MMSYSERR_NOERROR.
MMRESULT AlsaMixer::read(const Binding& b, std::vector<int32_t>& values, size_t items) const
{
    QuietAlsa quiet;
    values.assign(b.channels.size() * items, 0);
    long min = 0;
    long max = 0;
    volumeRange(b, min, max);
    for (size_t c = 0; c < b.channels.size(); ++c) {
        const auto channel = snd_mixer_selem_channel_id_t(b.channels[c]);
        long v = 0;
        int sw = 0;
        int err = 0;
        switch (b.kind) {
        case Kind::PlaybackVolume:
            err = snd_mixer_selem_get_playback_volume(b.elem, channel, &v);
            values[c] = ToScale(v, min, max);
            break;
        case Kind::CaptureVolume:
            err = snd_mixer_selem_get_capture_volume(b.elem, channel, &v);
            values[c] = ToScale(v, min, max);
            break;
        case Kind::PlaybackMute:
            err = snd_mixer_selem_get_playback_switch(b.elem, channel, &sw);
            // ALSA's playback switch is on when sound passes, the mute control is 1 when it does
            // not, so the value is reversed here and again in writeControl.
            values[c] = sw ? 0 : 1;
            break;
        case Kind::CaptureSwitch:
            err = snd_mixer_selem_get_capture_switch(b.elem, channel, &sw);
            values[c] = sw ? 1 : 0;
            break;
        case Kind::Selector:
            for (size_t k = 0; k < b.items.size() && k < items; ++k) {
                snd_mixer_elem_t* e = b.items[k];
                if (!e)
                    continue;
                // A source counts as selected when any of its channels is switched on; a channel
                // that cannot be read counts as off.
                int on = 0;
                for (int source : Channels(e, true))
                    if (snd_mixer_selem_get_capture_switch(e, snd_mixer_selem_channel_id_t(source), &sw) == 0 && sw)
                        on = 1;
                values[c * items + k] = on;
            }
            break;
        }
        if (err < 0)
            return MMSYSERR_ERROR;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT AlsaMixer::readControl(const MIXERCONTROL& control, const MIXERLINE&, std::vector<int32_t>& values)
{
    // Identifiers start at 1. An identifier of 0 wraps to the largest 32-bit value and is refused
    // by the range check.
    const size_t index = control.dwControlID - 1;
    if (!mOpened || index >= mBindings.size())
        return MMSYSERR_NODRIVER;
    return read(mBindings[index], values, std::max<uint32_t>(1, control.cMultipleItems));
}

MMRESULT AlsaMixer::writeControl(const MIXERCONTROL& control, const MIXERLINE&, const std::vector<int32_t>& values)
{
    const size_t index = control.dwControlID - 1;
    if (!mOpened || index >= mBindings.size())
        return MMSYSERR_NODRIVER;
    const Binding& b = mBindings[index];
    const size_t items = std::max<uint32_t>(1, control.cMultipleItems);
    std::vector<int32_t> current;
    // The current values decide what has to be written below; if they cannot be read, nothing is
    // changed.
    if (const MMRESULT result = read(b, current, items))
        return result;

    QuietAlsa quiet;
    int err = 0;
    if (b.kind == Kind::Selector) {
        // The items are the same on every channel; the first block decides.
        for (size_t k = 0; k < b.items.size() && k < items && err >= 0; ++k) {
            snd_mixer_elem_t* e = b.items[k];
            if (!e || values[k] == current[k])
                continue;
            // Switching one exclusive source on switches the others off; switching one
            // off on its own is not something such a card can do.
            if (values[k] == 0 && snd_mixer_selem_has_capture_switch_exclusive(e))
                continue;
            // With exclusive sources Mic on and Line off, writing 0, 1 over 1, 0 skips Mic and
            // switches Line on, and the card itself drops Mic.
            err = snd_mixer_selem_set_capture_switch_all(e, values[k]);
        }
        return finishWrite(b, err);
    }

    long min = 0;
    long max = 0;
    volumeRange(b, min, max);
    // The first failure ends the loop; channels written before it keep their new values.
    for (size_t c = 0; c < b.channels.size() && err >= 0; ++c) {
        // A channel already on the written step is left alone, so writing back what was
        // read never moves the element.
        if (values[c] == current[c])
            continue;
        const auto channel = snd_mixer_selem_channel_id_t(b.channels[c]);
        switch (b.kind) {
        case Kind::PlaybackVolume:
            // The card keeps only whole steps: on a range of 0..87, 32768 becomes step 44, which
            // reads back as 33144. Callers should expect the step's value, not the one they wrote.
            err = snd_mixer_selem_set_playback_volume(b.elem, channel, FromScale(values[c], min, max));
            break;
        case Kind::CaptureVolume:
            err = snd_mixer_selem_set_capture_volume(b.elem, channel, FromScale(values[c], min, max));
            break;
        case Kind::PlaybackMute:
            err = snd_mixer_selem_set_playback_switch(b.elem, channel, values[c] ? 0 : 1);
            break;
        case Kind::CaptureSwitch:
            err = snd_mixer_selem_set_capture_switch(b.elem, channel, values[c] ? 1 : 0);
            break;
        case Kind::Selector:
            break;
        }
    }
    return finishWrite(b, err);
}

// The simple mixer takes our own writes into its cache at once, so the card's event
// for them shows no change and brings no callback: our own changes are reported here,
// still through the event loop.
MMRESULT AlsaMixer::finishWrite(const Binding& b, int err)
{
    if (b.elem)
        elementChanged(b.elem);
    for (snd_mixer_elem_t* e : b.items)
        if (e)
            elementChanged(e);
    // Runs before the error check because a failed write may already have changed some channels,
    // and those changes need their notice too.
    noteChangedControls();
    if (err < 0) {
        setErrorText(AlsaError("snd_mixer_selem_set", mOpened->card, err));
        return MMSYSERR_ERROR;
    }
    return MMSYSERR_NOERROR;
}

} // namespace plat
