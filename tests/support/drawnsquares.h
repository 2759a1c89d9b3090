#pragma once

#include "board/frmchessboard.h"
#include "session/logic/sharedstate.h"
#include "session/logic/textnum.h"

// Whether a square of the drawn board shows a piece: pixels of its middle differ from its colour.
inline bool drawnPiece(const frmChessBoard &b, const SharedState &colours, int sq)
{
    const BoardPicture &pic = *b.picChess;
    const int n = pic.squarePixels();
    const QPoint corner = pic.zGetXY(b.boardState().squareMap(sq));
    const bool light = (pieces::rankOf(sq) + pieces::fileOf(sq)) % 2 == 1;
    const QRgb plain =
        0xFF000000 | textnum::rgbFromBgr(light ? colours.gColorWhite : colours.gColorBlack);
    const QImage squares = pic.image();
    for (int y = n / 4; y < n - n / 4; ++y) {
        for (int x = n / 4; x < n - n / 4; ++x) {
            if (squares.pixel(corner + QPoint(x, y)) != plain)
                return true;
        }
    }
    return false;
}
