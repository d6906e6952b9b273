/*
 * Keeps each port's state in mPorts and moves bytes without any waiting. WriteComm passes the data
 * to the attached model and queues its replies as input, which ReadComm then takes from the front.
 * Calls on an id need a successful OpenComm first, since openPort yields nothing for a closed
 * port. Read failures are shared by all ports, not set for each one.
 */
#include "tools/fakecomm.h"

#include <algorithm>
#include <cstring>

void FakeComm::attach(int n, AdapterModel* model)
{
    port(n).attached = true;
    port(n).model = model;
}

void FakeComm::setOpenError(int n, int16_t code)
{
    port(n).openError = code;
}

void FakeComm::setStateError(int n, int16_t code)
{
    port(n).stateError = code;
}

void FakeComm::failReads(uint16_t word, int count)
{
    mReadWord = word;
    mFailingReads = count;
}

void FakeComm::deliver(int n, const QByteArray& bytes)
{
    port(n).input += bytes;
}

FakeComm::Port* FakeComm::openPort(int16_t id)
{
    if (id < 0 || id >= 4 || !mPorts[id].open)
        return nullptr;
    return &mPorts[id];
}

int16_t FakeComm::OpenComm(const QString& name, uint16_t, uint16_t)
{
    const int n = plat::ComPortNumber(name);
    // Tested before port(n), which would clamp 0 to COM1.
    if (n == 0)
        return plat::IE_BADID;
    Port& p = port(n);
    // A set error wins over the checks below, even on a port never attached.
    if (p.openError < 0)
        return p.openError;
    if (!p.attached)
        return plat::IE_BADID;
    if (p.open)
        return plat::IE_OPEN;
    p.open = true;
    // Settings start afresh at each opening, but input is kept, so bytes delivered beforehand can
    // be read.
    p.dcb = plat::TDCB{};
    p.dcb.Id = static_cast<int16_t>(n - 1);
    p.dcb.BaudRate = 9600;
    return p.dcb.Id;
}

int16_t FakeComm::GetCommState(int16_t id, plat::TDCB& dcb)
{
    Port* p = openPort(id);
    if (!p)
        return plat::IE_NOPEN;
    dcb = p->dcb;
    return 0;
}

int16_t FakeComm::SetCommState(const plat::TDCB& dcb)
{
    Port* p = openPort(dcb.Id);
    if (!p)
        return plat::IE_NOPEN;
    if (p->stateError < 0)
        return p->stateError;
    p->dcb = dcb;
    return 0;
}

int16_t FakeComm::WriteComm(int16_t id, const uint8_t* bytes, int16_t count)
{
    Port* p = openPort(id);
    if (!p)
        return plat::IE_NOPEN;
    const QByteArray data(reinterpret_cast<const char*>(bytes), std::max<int16_t>(count, 0));
    p->written += data;
    // Replies are queued before this call returns, so a ReadComm straight after it finds them.
    if (p->model) {
        for (const auto& exchange : p->model->receive(data))
            p->input += exchange.reply;
    }
    return count;
}

int16_t FakeComm::ReadComm(int16_t id, uint8_t* bytes, int16_t count)
{
    Port* p = openPort(id);
    if (!p)
        return plat::IE_NOPEN;
    // A failing read leaves the input untouched; the same bytes are there for the next read that
    // succeeds.
    if (mFailingReads > 0) {
        --mFailingReads;
        mPendingWord = mReadWord;
        return -1;
    }
    // Takes what is there and never waits: with 8 bytes queued a count of 4 leaves 4, and an empty
    // queue gives 0.
    const int16_t n = static_cast<int16_t>(std::min<qsizetype>(std::max<int16_t>(count, 0), p->input.size()));
    std::memcpy(bytes, p->input.constData(), static_cast<size_t>(n));
    p->input.remove(0, n);
    return n;
}

int16_t FakeComm::FlushComm(int16_t id, int16_t queue)
{
    Port* p = openPort(id);
    if (!p)
        return plat::IE_NOPEN;
    if (queue == plat::kReceiveQueue)
        p->input.clear();
    return 0;
}

uint16_t FakeComm::GetCommError(int16_t id, plat::TComStat* stat)
{
    Port* p = openPort(id);
    if (!p)
        return 0;
    if (stat) {
        stat->cbInQue = static_cast<uint16_t>(p->input.size());
        stat->cbOutQue = 0;
    }
    // Reading the word clears it, so a second call returns 0 unless another read has failed in
    // between.
    const uint16_t word = mPendingWord;
    mPendingWord = 0;
    return word;
}

int16_t FakeComm::CloseComm(int16_t id)
{
    Port* p = openPort(id);
    if (!p)
        return plat::IE_NOPEN;
    p->open = false;
    return 0;
}
