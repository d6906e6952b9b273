#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

// The program's cursors, black outlines filled white, the rest transparent: "HAND" (screen
// cursor 1, on everything that reacts to a click) and "MOVE" (screen cursor 2, loaded with
// it but shown by no control, so only its picture is kept).
namespace art {

QCursor HandCursor();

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
