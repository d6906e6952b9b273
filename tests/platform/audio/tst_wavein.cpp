/*
 * Opens WaveIn on ALSA capture devices and checks the notices it posts to a QObject. A prepared
 * buffer is handed over with AddBuffer, is filled once Start has been called, and comes back to
 * the test inside a Data notice. Notices reach the target only while the event loop runs, so the
 * tests wait for them with the QTRY macros and can also check that nothing arrives sooner.
 */
#include "platform/audio/wavein.h"

#include "alsatestconfig.h"

#include <QTest>

#include <memory>

namespace {
// Collects the notices of a wave input in the order they arrive.
class Target : public QObject
{
public:
    struct Notice
    {
        plat::WaveInEvent::Kind kind;
        std::unique_ptr<plat::WaveInBuffer> buffer;
    };
    std::vector<Notice> notices;

    bool event(QEvent* e) override
    {
        if (e->type() != plat::WaveInEvent::EventType())
            return QObject::event(e);
        auto* n = static_cast<plat::WaveInEvent*>(e);
        // Qt deletes a posted event once it is delivered, so the buffer has to be moved out here
        // to outlive this call.
        notices.push_back({n->kind(), n->takeBuffer()});
        return true;
    }
    int count(plat::WaveInEvent::Kind kind) const
    {
        return int(std::count_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.kind == kind; }));
    }
};

// PrepareHeader has to come before AddBuffer, which answers kWaveInUnprepared to a buffer that did
// not go through it.
std::unique_ptr<plat::WaveInBuffer> prepared(plat::WaveIn& in, uint32_t length)
{
    auto buffer = std::make_unique<plat::WaveInBuffer>(length);
    in.PrepareHeader(*buffer);
    return buffer;
}

const plat::PcmWaveFormat kMeter = plat::MakePcmFormat(2, 11025, 8);
} // namespace

class TestWaveIn : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so the missing device set up in one row does not
    // carry over to the next.
    void init() { mAlsa.useCapture(); }
    void openResults_data();
    void openResults();
    void noticesComeQueuedAndInOrder();
    void captureWaitsForBuffers();
    void stopHandsBackPartialBuffer();

private:
    AlsaTestConfig mAlsa;
};

void TestWaveIn::openResults_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("expected");
    QTest::newRow("opens") << "capture" << 2 << int(plat::kWaveInOk);
    QTest::newRow("no such device") << "missing" << 2 << int(plat::kWaveInNoDevice);
    QTest::newRow("format refused") << "capture" << 3 << int(plat::kWaveInBadFormat);
}

void TestWaveIn::openResults()
{
    QFETCH(QString, device);
    QFETCH(int, channels);
    QFETCH(int, expected);
    if (device == QLatin1String("missing"))
        mAlsa.useMissingDevice();
    // Declared before the input, so that it is destroyed after it and the notices have a receiver
    // to the end.
    Target target;
    std::unique_ptr<plat::WaveIn> in;
    const plat::PcmWaveFormat format = plat::MakePcmFormat(uint16_t(channels), 11025, 8);
    QCOMPARE(int(plat::WaveIn::Open(in, format, &target)), expected);
    QCOMPARE(bool(in), expected == 0);
}

void TestWaveIn::noticesComeQueuedAndInOrder()
{
    Target target;
    std::unique_ptr<plat::WaveIn> in;
    QCOMPARE(plat::WaveIn::Open(in, kMeter, &target), uint16_t(plat::kWaveInOk));
    QVERIFY(target.notices.empty()); // the open notice is posted, not sent
    auto unprepared = std::make_unique<plat::WaveInBuffer>(64);
    QCOMPARE(in->AddBuffer(std::move(unprepared)), uint16_t(plat::kWaveInUnprepared));
    for (uint32_t length : {100u, 200u, 300u})
        QCOMPARE(in->AddBuffer(prepared(*in, length)), uint16_t(plat::kWaveInOk));
    // Never started, the input gives its three buffers back empty, in the order they were queued.
    in->Reset();
    in->Close();
    QVERIFY(target.notices.empty());

    // One Opened, three Data and one Closed; the refused buffer brings no notice.
    QTRY_COMPARE(target.notices.size(), size_t(5));
    QCOMPARE(target.notices[0].kind, plat::WaveInEvent::Opened);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(target.notices[1 + i].kind, plat::WaveInEvent::Data);
        QCOMPARE(target.notices[1 + i].buffer->data.size(), size_t(100 * (i + 1)));
        QCOMPARE(target.notices[1 + i].buffer->bytesRecorded, 0u);
    }
    QCOMPARE(target.notices[4].kind, plat::WaveInEvent::Closed);

    // Closing with buffers still queued returns them first.
    target.notices.clear();
    QCOMPARE(plat::WaveIn::Open(in, kMeter, &target), uint16_t(plat::kWaveInOk));
    in->AddBuffer(prepared(*in, 16));
    in->Close();
    QTRY_COMPARE(target.notices.size(), size_t(3));
    QCOMPARE(target.notices[1].kind, plat::WaveInEvent::Data);
    QCOMPARE(target.notices[2].kind, plat::WaveInEvent::Closed);
}

void TestWaveIn::captureWaitsForBuffers()
{
    Target target;
    std::unique_ptr<plat::WaveIn> in;
    QCOMPARE(plat::WaveIn::Open(in, kMeter, &target), uint16_t(plat::kWaveInOk));
    in->AddBuffer(prepared(*in, 1024));
    in->AddBuffer(prepared(*in, 1024));
    in->Start();
    QTRY_COMPARE(target.count(plat::WaveInEvent::Data), 2);
    // With no buffer queued nothing is read, so nothing is lost either.
    QTest::qWait(50);
    QCOMPARE(target.count(plat::WaveInEvent::Data), 2);
    // This buffer has to go on at byte 2048 of the input. Had reading continued without a buffer,
    // the comparison with the first 3072 bytes below would fail.
    in->AddBuffer(prepared(*in, 1024));
    QTRY_COMPARE(target.count(plat::WaveInEvent::Data), 3);

    QByteArray all;
    for (const auto& n : target.notices)
        if (n.kind == plat::WaveInEvent::Data)
            all += QByteArray(reinterpret_cast<const char*>(n.buffer->data.data()), int(n.buffer->bytesRecorded));
    QCOMPARE(all.toHex(), mAlsa.input().left(3072).toHex());
    in->Close();
}

void TestWaveIn::stopHandsBackPartialBuffer()
{
    // This test needs paced sound: the capture file PCM delivers as fast as it is read and could
    // fill the big buffer before Stop is called.
    if (!mAlsa.usePulse())
        QSKIP("no test sound server (run through scripts/test)");
    Target target;
    std::unique_ptr<plat::WaveIn> in;
    QCOMPARE(plat::WaveIn::Open(in, kMeter, &target), uint16_t(plat::kWaveInOk));
    // At 22050 bytes a second this one fills in about 46 ms, the next one would take about 47
    // seconds.
    in->AddBuffer(prepared(*in, 1024));
    in->AddBuffer(prepared(*in, 1 << 20)); // far more than the wait fills
    in->AddBuffer(prepared(*in, 1024));
    in->Start();
    QTRY_COMPARE(target.count(plat::WaveInEvent::Data), 1); // the sound flows
    QTest::qWait(100);
    in->Stop();
    // Stop hands back only the buffer being filled. The third stays queued until Reset, which
    // brings the count to 3.
    QTRY_COMPARE(target.count(plat::WaveInEvent::Data), 2);
    const plat::WaveInBuffer& partial = *target.notices.back().buffer;
    QVERIFY2(partial.bytesRecorded > 0 && partial.bytesRecorded < partial.data.size(),
             qPrintable(QString::number(partial.bytesRecorded)));
    QCOMPARE(partial.bytesRecorded % 2, 0u);
    in->Reset();
    in->Close();
    // Closed is the last notice, so once it is here no Data notice is still on its way and the
    // count can be compared without waiting.
    QTRY_COMPARE(target.count(plat::WaveInEvent::Closed), 1);
    QCOMPARE(target.count(plat::WaveInEvent::Data), 3);
}

QTEST_GUILESS_MAIN(TestWaveIn)
#include "tst_wavein.moc"
