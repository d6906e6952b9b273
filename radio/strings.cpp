/*
 * Keeps the program's texts in one constant table and finds a text by its number. The table is
 * ordered by id, the build checks that order, and LoadStr relies on it for a binary search. A new
 * text must therefore go in at its place by number, not at the end. Nothing here changes at run
 * time, so a lookup depends on its id alone.
 */
#include "radio/strings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace radio {

namespace {

// One row of the table. The text points to a literal, which lives as long as the program, so no
// row owns or frees anything. LoadStr reads it as Latin-1, one byte to one character; a character
// written in several bytes would come out as several.
struct StringEntry
{
    // Sixteen bits, so a row's number is at most 65535, while LoadStr takes a full int.
    uint16_t id;
    const char* text;
};

// Strictly ascending ids, for the binary search in LoadStr.
constexpr StringEntry kStrings[] = {
    {1, "\nCannot detect the FM Radio adapter on all COM ports.\n\nSuggestion:\nCheck if the FM Radio adapter is correctly installed.\nOr unplug it from computer and replug it."},
    {2, "\n\nCaution:\nThe recording device cannot be opened,\nso LR Volume Indicator will not work.\n"},
    {3, "Radio is sleeping now ... "},
    {4, "Radio is waking up now ..."},
    {10, "Cannot load the logo resource bitmap file %s"},
    {1000, "&WaveFile"},
    {1001, "&New"},
    {1002, "&Open"},
    {1003, "&Save"},
    {1004, "Save &As..."},
    {1005, "E&xit"},
    {1010, "&Options"},
    {1011, "&Recording Setting"},
    {1012, "&Show Station Name"},
    {1013, "S&leep Function"},
    {1014, "&Wake Up Function"},
    {1015, "&LR Volume Indicator"},
    {1016, "&Turn Off Radio On Exit"},
    {1018, "24-&Hour Clock Format"},
    {1019, "&Volume Controllers Setting"},
    {1020, "&Help"},
    {1021, "&Contents"},
    {1022, "&About..."},
    {1030, "Preset Channel"},
    {1040, "Tune"},
    {1050, "Scan"},
    {1060, "Store"},
    {1070, "Edit"},
    {1080, "Sleep"},
    {1090, "Wake"},
    {1100, "Power"},
    {1110, "Sound Recorder && Player"},
    {1200, "Free Disk Resource"},
    {1250, "FM Radio"},
    {1300, "About FM Radio"},
    {1301, "FM Radio"},
    {1302, "Version 2.0"},
    {1303, "Copyright (C) the Tunora project."},
    {1304, "Radio control software of the Tunora project."},
    {1400, "Choose Wave Format"},
    {1401, "&Channels:"},
    {1402, "&Mono"},
    {1403, "Stereo"},
    {1404, "Sampling Rate:"},
    {1405, "Sampling Size:"},
    {1406, "Select Stereo or Mono, sampling frequency and sampling size as default recording settings."},
    {1407, "Recording of 1 sec wave needs %d bytes of disk space."},
    {1408, "The free disk space can record %d secs."},
    {1500, "Set Sleep Time"},
    {1501, "Hour"},
    {1502, "Minute"},
    {1503, "AM"},
    {1504, "PM"},
    {1505, "Start sound recording for wake up."},
    {1510, "Set Wake Up Time"},
    {1600, "Store Preset Frequency and Station Name"},
    {1601, "The current radio station (%6.2f MHz) will be set to ..."},
    {1602, "Channel Number"},
    {1603, "Station Name"},
    {1700, "Edit Preset Frequency and Station Name"},
    {1701, "Channel"},
    {1702, "Frequency"},
    {1703, "Station Name"},
    {1800, "Save recorded data in the Wave Recorder?"},
    {1950, "Master Volume"},
    {1951, "Radio Volume"},
    {1952, "Wave Volume"},
    {1954, "Mute"},
    {1955, "Min"},
    {1956, "Max"},
    {1962, "Stay On Top"},
    {1970, "Volume Controllers Setting"},
    {1971, "Adust the following selection to ensure that all the volume controllers on the radio control panel can work properly."},
    {1972, "Radio input volume controller:(Radio RCA jack connect to)"},
    {1973, "Recording source volume controller:"},
    {1974, "Wavefile playback volume controller:"},
    {1980, "Volume Indicator LED Message"},
    {1981, "Radio use the wave recording function to help it to display the volume indicator LED.\nTherefore, other multimedia applications may not be able to start wave recording/playing functions again while the LED display is working."},
    {1982, "If you want to use other multimedia applications to record the sound of radio.\nPlease turn off the volume indicator LED first."},
    {1983, "Never show this message again."},
    {2041, "Backward Tune"},
    {2042, "Forward Tune"},
    {2051, "Backward Scan"},
    {2052, "Forward Scan"},
    {2060, "Store Frequency"},
    {2070, "Edit Preset Channel"},
    {2080, "Set Sleep Time"},
    {2090, "Set Wake Up Time"},
    {2101, "Turn Power On"},
    {2102, "Turn Power Off"},
    {2111, "Total Length (Min:Sec.00)"},
    {2112, "Current Position (Min:Sec.00)"},
    {2113, "Wave Position"},
    {2954, "Check it to mute"},
    {2957, "Drag the knob to\nadjust Master Volume"},
    {2958, "Drag the knob to\nadjust Radio Volume\nand Recording Level"},
    {2959, "Drag the knob to\nadjust the wavefile\nplaying back Volume"},
    {2960, "Volume Indicator ON/OFF"},
    {2961, "Restore"},
    {2963, "Power ON/OFF"},
    {2965, "Previous Page"},
    {2966, "Next Page"},
};

// The comparison uses <= so that equal ids fail as well as falling ones: is_sorted asks whether a
// later row compares before an earlier one, and for two rows numbered 1301 the answer would be
// yes, which stops the build. A plain < would let the duplicate through, and the search would then
// find just the first of the two.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id <= b.id; }));

// A string arrives in a buffer of 254 characters, terminator included.
constexpr int kMaxLoadedChars = 253;

} // namespace

// The text comes back as it stands in the table: placeholders such as the %d of 1407 and the &
// marks of the menu texts are left for the caller to deal with.
QString LoadStr(int id)
{
    // One past the last row, which is also what the search returns for an id above 2966.
    const auto* end = std::end(kStrings);
    // Finds the first row whose id is not below the wanted one. The key stays an int, so 65537 is
    // not cut down to 1, and a negative id stops at the first row and fails the test below.
    const auto* it = std::lower_bound(std::begin(kStrings), end, id,
                                      [](const StringEntry& e, int key) { return e.id < key; });
    // The search gives a neighbour when the id is absent: 1017 lands on the row of 1018, so the
    // ids must be compared. The test for the end comes first, as there is no row there to read.
    if (it == end || it->id != id)
        return QString();
    // A shorter text passes whole; one of 300 characters would lose its last 47.
    return QString::fromLatin1(it->text).left(kMaxLoadedChars);
}

} // namespace radio
