#pragma once

#include <QStringView>

#include "board/logic/moverules.h"

// Moves written in Standard Algebraic Notation ("e4", "Nbd7", "exd8=Q", "O-O", "N@f3"), as move
// lists and PGN files hold them, turned back into squares on a position.
namespace san {

// Resolves the text for the side to move. Castling ("O-O", "o-o-o", either case, then only check
// or annotation marks) gives the king's two-file move from e1 or e8 when the side's king stands
// there; a promotion names Q, R, B or N (none: a queen); a drop gives from = kInHand and the piece
// to drop; otherwise the first piece of the right kind, in square order a1, b1, ... h8 within any
// file, rank or square hint, that the movement rules let reach the target. When several can, the
// first whose move leaves its own king unattacked is taken (a pinned piece is passed over). False,
// with move unchanged, when the text names no square or no piece of the side can make the move.
bool zdeAnn(const moverules::Position &pos, QStringView text, moverules::Move &move);

// One step of a replay: resolves the text and makes the move when the movement rules allow it
// (a drop is not checked). False, with the position unchanged, when the text names no move.
bool playSan(moverules::Position &pos, QStringView text, moverules::MoveEffect *effect = nullptr);

} // namespace san
