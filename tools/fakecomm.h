#pragma once

#include "platform/comm/comm.h"
#include "tools/adaptermodel.h"

#include <QByteArray>

// Serial ports in memory for tests that need no real line: each of COM1..COM4 can have an
// AdapterModel on its far end (which answers at once), be silent, be missing or refuse
// to open, and reads can be made to fail with a chosen error word.
class FakeComm : public plat::CommApi
{
public:
    // COMn answers as model (not owned); nullptr makes it a silent port.
    void attach(int n, AdapterModel* model);
    // OpenComm of COMn gives code (< 0) until cleared with 0; a port never attached
    // gives IE_BADID.
    void setOpenError(int n, int16_t code);
    // SetCommState of COMn gives code (< 0) until cleared with 0.
    void setStateError(int n, int16_t code);
    // The next count reads fail, GetCommError then returning word.
    void failReads(uint16_t word, int count = 1);
    // Bytes that arrive for the host on COMn, after what is already waiting.
    void deliver(int n, const QByteArray& bytes);

    // Everything the host wrote to COMn.
    QByteArray written(int n) const { return port(n).written; }
    bool isOpen(int n) const { return port(n).open; }

    int16_t OpenComm(const QString& name, uint16_t inQueue, uint16_t outQueue) override;
    int16_t GetCommState(int16_t id, plat::TDCB& dcb) override;
    int16_t SetCommState(const plat::TDCB& dcb) override;
    int16_t WriteComm(int16_t id, const uint8_t* bytes, int16_t count) override;
    int16_t ReadComm(int16_t id, uint8_t* bytes, int16_t count) override;
    int16_t FlushComm(int16_t id, int16_t queue) override;
    uint16_t GetCommError(int16_t id, plat::TComStat* stat) override;
    int16_t CloseComm(int16_t id) override;

private:
    struct Port {
        bool attached = false;
        AdapterModel* model = nullptr;
        int16_t openError = 0;
        int16_t stateError = 0;
        bool open = false;
        plat::TDCB dcb;
        QByteArray input;
        QByteArray written;
    };

    // Ids are the port number minus 1.
    Port* openPort(int16_t id);
    Port& port(int n) { return mPorts[qBound(1, n, 4) - 1]; }
    const Port& port(int n) const { return mPorts[qBound(1, n, 4) - 1]; }

    Port mPorts[4];
    uint16_t mReadWord = 0;
    int mFailingReads = 0;
    uint16_t mPendingWord = 0;
};
