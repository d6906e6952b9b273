#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

// The program's cursors: "HAND" (screen cursor 1, on everything that reacts to a click)
// and "MOVE" (screen cursor 2), black outlines filled white, the rest transparent.
namespace art {

QCursor HandCursor();
QCursor MoveCursor();

// The pictures behind them, with the hot spot (for tests and for a caller that needs
// the picture itself).
struct CursorPicture
{
    QImage image; // ARGB32, transparent outside the outline
    QPoint hotSpot;
};
CursorPicture HandCursorPicture();
CursorPicture MoveCursorPicture();

} // namespace art
