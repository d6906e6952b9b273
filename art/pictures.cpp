#include "art/pictures.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/registry.h"

// Every picture: its resource name and the function in art/ that draws it. Adding a
// picture is one line here (and its own file with the function).
#define TUNORA_PICTURES(PICTURE) \
    PICTURE("LED", LedStrip)     \
    PICTURE("DIGIT", DigitStrip) \
    PICTURE("LR", LevelStrip)    \
    PICTURE("sLR", SmallLevelStrip) \
    PICTURE("Rule", ScaleRule)       \
    PICTURE("sLogo", SmallLogo)      \
    PICTURE("Light", LampStrip)      \
    PICTURE("sLight", SmallLampStrip) \
    PICTURE("WavePlay", WavePlayStrip) \
    PICTURE("StartUp", StartUpPicture) \
    PICTURE("RADIO", SetupRadioPicture) \
    PICTURE("MAIN", HardwarePicture)    \
    PICTURE("DISKS", SetupDisksPicture) \
    PICTURE("UNINSTALL", SetupRemovePicture) \
    PICTURE("LOGO", ProductLogo) \
    PICTURE("Recorder", RecorderIcon) \
    PICTURE("Door", CassetteDoor)     \
    PICTURE("Reels", CassetteReels) \
    PICTURE("sFM", SmallFMBadge)        \
    PICTURE("sRestore", RestoreGlyph)   \
    PICTURE("sPower", PowerGlyph)       \
    PICTURE("sAmpTude", AmpTudeGlyph)

namespace art {

#define TUNORA_DECLARE_PICTURE(name, function) plat::Bitmap function();
TUNORA_PICTURES(TUNORA_DECLARE_PICTURE)
#undef TUNORA_DECLARE_PICTURE

void RegisterPictures()
{
#define TUNORA_REGISTER_PICTURE(name, function) plat::RegisterBitmap(QStringLiteral(name), function);
    TUNORA_PICTURES(TUNORA_REGISTER_PICTURE)
#undef TUNORA_REGISTER_PICTURE
}

} // namespace art
