/*
 * Holds the setup program's texts as one compile-time table of numbers and texts, and serves them
 * by number. LoadStr hands the whole table and the id to the platform's shared lookup, so nothing
 * here keeps state or needs setting up first. The order of the table is checked while compiling,
 * so a misplaced entry stops the build and never reaches a running setup.
 */
#include "setup/strings.h"

#include "platform/core/stringtable.h"

namespace setup {

namespace {

// Texts with %s or %d are printf-style patterns, and LoadStr takes no values for them, so the code
// that loads one has to supply arguments that match in number and type: 1002 and 1024 take two
// strings, 1000 one, 17 one integer. Changing a placeholder means changing its callers too. The
// numbers have gaps, such as 3 and 1028, and equal texts keep separate numbers, as 1004, 1008 and
// 1014 do, so each can be reworded alone. An & in a button caption marks its shortcut letter.
constexpr plat::StringEntry kStrings[] = {
    {1, "Cannot open"},
    {2, "Are you sure to exit Setup now?"},
    {4, "Cannot Create target directory"},
    {5, ". Continue?"},
    {6, "The MCI driver for WaveAudio cannot be opened. To ensure the recorder's functions in Radio software can be used, you'd better check if the MCI WaveAudio driver of the sound card is correctly installed."},
    {7, "The WaveAudio playing function of your sound card doesn't work."},
    {8, "The WaveAudio recording function of your sound card doesn't work."},
    {9, "Since your sound card has some problems (sound card driver may not be correctly installed, sound card does not exist, or sound card is in use),  the LR volume indicator and recorder in Radio software will not work."},
    {10, "Continue Installation?"},
    {11, "Sound Card Wave Audio Test Report"},
    {12, "During installation, setup will check the sound card's wave recording and playing functions.\nIf the computer locks or resets, you can restart the setup program to read the error log file."},
    {15, "Success"},
    {16, "Fail"},
    {17, "Opening COM%d"},
    {18, "Sending Radio Command to COM%d"},
    {20, "Test sound card's low level wave recording function ..."},
    {21, "Use MCI wave control to OPEN a sample wav file"},
    {22, "Use MCI wave control to PLAY a sample wav file"},
    {23, "Use MCI wave control to RECORD a sample wav file"},
    {1000, "%s Setup"},
    {1001, "Welcome to %s"},
    {1002, "Welcome to %s Setup for Windows. Setup will help you get %s driver for Windows running on your computer."},
    {1003, "You will be able to choose where you would like %s utility to be installed."},
    {1004, "To proceed, click Next."},
    {1005, "Hardware Installation"},
    {1006, "Firstly, make sure you have correctly plugged the Radio Adapter in any of the RS-232C ports.(see: right Fig.)"},
    {1007, "Secondly, make sure you have correctly connected RCA jack of the Radio Adapter into any sound card's LINE IN."},
    {1008, "To proceed, click Next."},
    {1009, "Setup program will automatically check where the Radio adapter is installed."},
    {1010, "Program Location"},
    {1011, "%s driver can be copied to the location below. If you want to copy the programs to another location, click Other Location."},
    {1012, "C:\\Kelvo\\"},
    {1013, "&Other Location"},
    {1014, "To proceed, click Next."},
    {1015, "Radio Adapter is found on COM%1d port"},
    {1016, "%s Setup is ready to install the files to destination drive."},
    {1017, "Click the Back button if you would like to change any of the settings."},
    {1018, "If you would like Setup to install the drivers in your system, click the Install button."},
    {1019, "If you would like to exit Setup without installing any file, click the Cancel button."},
    {1020, "To proceed, click Install"},
    {1021, "Source:"},
    {1022, "Destination:"},
    {1023, "Congratulations !"},
    {1024, "%s drivers have been successfully installed in the %s group !"},
    {1025, "To proceed, click Finish"},
    {1026, "This will completely remove all the components that previously installed by Setup program!"},
    {1027, "All the components have been removed successfully!"},
    {1030, "Add Radio Program to Startup group!"},
    {1500, "&Back"},
    {1501, "&Next"},
    {1502, "&Cancel"},
    {1503, "&Install"},
    {1504, "&Finish"},
    {1600, "Cannot locate the Radio adapter on all COM ports"},
    {1601, "COM Ports Checking Log File:"},
    {1602, "Situations and Suggestions:"},
    {1603, "Continue to next setup step ?"},
    {1700, "Abnormal Terminate Report of Radio Setup"},
    {1701, "Log File of unsuccessful setup:"},
    {1702, "Suggestion:"},
    {1703, "Continue to next setup step ?"},
};

// Strictly ascending means that a repeated number fails as well as one out of order. A new entry
// therefore goes at its numeric place: 1028 belongs between 1027 and 1030, and at the end of the
// table it would not compile.
static_assert(plat::IsStrictlyAscending(kStrings));

} // namespace

QString LoadStr(int id)
{
    return plat::LoadTableString(kStrings, id);
}

} // namespace setup
