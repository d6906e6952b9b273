#pragma once

#include <QString>
#include <QStringList>

class XServer;

// What the window manager of a test display reports about a window (ids as xdotool gives
// them, in decimal), read with xprop and xwininfo.

// The actions the window manager offers for the window (_NET_WM_ALLOWED_ACTIONS), without
// their prefix: "MINIMIZE", "MAXIMIZE_HORZ", "CLOSE" …; empty when it cannot be read.
QStringList AllowedActions(const XServer& x, const QString& window);

// True when the window is mapped and all its parents are: it can be seen.
bool IsViewable(const XServer& x, const QString& window);

// The managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
QStringList StackingOrder(const XServer& x);

// The functions the window's Motif hints grant (_MOTIF_WM_HINTS): a set of kMotif… bits,
// or kMotifAll when the window names none.
enum MotifFunction : unsigned {
    kMotifAll = 1u << 0,
    kMotifResize = 1u << 1,
    kMotifMove = 1u << 2,
    kMotifMinimize = 1u << 3,
    kMotifMaximize = 1u << 4,
    kMotifClose = 1u << 5,
};
unsigned MotifFunctions(const XServer& x, const QString& window);

// True when the window says it is a dialog (_NET_WM_WINDOW_TYPE).
bool IsDialog(const XServer& x, const QString& window);

// The window the window is transient for (WM_TRANSIENT_FOR); empty for none.
QString TransientFor(const XServer& x, const QString& window);
