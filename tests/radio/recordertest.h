#pragma once

// What the recorder's tests share: wave files of a known length, the program's own
// presses of the recorder's buttons, opening a file through the menu, and the player's
// state as a user sees it.

#include "radiorig.h"

#include "controls/animate.h"
#include "controls/slideru.h"
#include "platform/core/exceptions.h"
#include "platform/core/timer.h"
#include "radio/recorder.h"
#include "radio/wavefiles.h"
#include "tests/platform/audio/wavbytes.h"
#include "tests/platform/audio/wavdata.h"
#include "ui_radiou.h"

#include <QFile>
#include <QProcess>

namespace recordertest {

// A wave file of ms milliseconds at hostPath, its bytes counting up from 0.
inline QString writeWave(const QString& hostPath, int ms, int channels = 1, int rate = 11025, int bits = 8)
{
    const int align = channels * bits / 8;
    QByteArray data(qsizetype(int64_t(ms) * rate / 1000 * align), '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i);
    QFile file(hostPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(wavbytes::riff(wavbytes::pcm(uint16_t(channels), uint32_t(rate), uint16_t(bits))
                                  + wavbytes::chunk("data", data)));
    return hostPath;
}

// The program's press of a button of MediaPlayer1; an exception that escapes it reaches
// the error box, as the application's event loop shows one.
inline void press(radio::TMainForm& form, TMPBtnType button)
{
    try {
        form.Form()->MediaPlayer1->Click(button);
    } catch (const std::exception& e) {
        plat::ShowException(e);
    }
}

// Opens hostPath through the menu's Open, the dialog answering with it.
inline void openWave(RadioRig& rig, const QString& hostPath)
{
    rig.fileDialogs.answers << hostPath;
    rig.form().Files().Open1Click();
}

inline TMediaPlayer* player(RadioRig& rig)
{
    return rig.form().Form()->MediaPlayer1;
}

inline bool enabled(RadioRig& rig, TMPBtnType button)
{
    return player(rig)->EnabledButtons().Contains(button);
}

inline int32_t position(RadioRig& rig)
{
    return player(rig)->Position();
}

inline QString soxi(const QString& option, const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("soxi"), {option, path});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace recordertest
