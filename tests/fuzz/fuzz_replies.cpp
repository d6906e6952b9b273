// Adapter replies are outside input: whatever bytes come back, in whatever pieces, the
// component must judge them into its few states, keep its channel in the band and never
// hang. The input is a script: each step is an operation byte, a length byte and that
// many bytes that arrive on the line before the operation.
#include "devices/radiocom.h"
#include "platform/core/virtualclock.h"
#include "tools/fakecomm.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxChunk = 24;
constexpr int kScanSteps = 40;

bool validLock(TRadioMode mode) { return mode == NONE || mode == LOCK_MODE || mode == UNLOCK_MODE; }
bool validStereo(TRadioMode mode) { return mode == NONE || mode == STEREO_MODE || mode == MONO_MODE; }

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static plat::VirtualClock clock;
    const plat::Service<plat::TickSource>::Override useClock(clock);
    FakeComm comm;
    const plat::Service<plat::CommApi>::Override useComm(comm);
    comm.attach(1, nullptr); // the reply bytes come from the script only
    TVarnelRadio radio;
    radio.SetPort(1);
    check(radio.OpenPort());
    radio.SetPower(true);
    int steps = 0;
    radio.OnFreqChange = [&](QObject*, float) {
        if (++steps >= kScanSteps)
            radio.StopScan();
    };

    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t op = data[at];
        const size_t length = std::min<size_t>(data[at + 1] % (kMaxChunk + 1), size - at - 2);
        const QByteArray bytes(reinterpret_cast<const char*>(data + at + 2), static_cast<int>(length));
        at += 2 + length;
        comm.deliver(1, bytes);
        switch (op % 5) {
        case 0:
            check(validStereo(radio.GetStereo()));
            break;
        case 1: {
            int16_t channel = 0;
            std::memcpy(&channel, bytes.constData(), std::min<size_t>(length, sizeof channel));
            radio.SetChannel(channel);
            break;
        }
        case 2: {
            float freq = 0.0f;
            std::memcpy(&freq, bytes.constData(), std::min<size_t>(length, sizeof freq));
            radio.SetFreq(freq);
            break;
        }
        case 3:
            steps = 0;
            radio.Scan((op & 0x80) != 0);
            break;
        default:
            radio.SetJapan((op & 0x80) != 0);
            break;
        }
        check(validLock(radio.Lock()));
        check(validStereo(radio.LastStereo()));
        check(radio.Channel() == 0 || (radio.Channel() >= BandMinChannel && radio.Channel() <= BandMaxChannel));
    }
    return 0;
}
