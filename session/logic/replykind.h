#pragma once

#include <cstddef>

// The replies the client asks for and then reads as a whole out of the server's text. The
// enumerators stand in dispatch order, which is also the order of the table that says what each
// kind does (kReplyKinds, awaitedreply.h): when several are awaited at once, the first one
// awaited is handed a line first.
enum class ReplyKind
{
    Help, // a help page
    Moves, // a move list ("moves", "smoves")
    GameList, // a history, journal or stored-games listing
    Sought, // the seek ads ("sought")
    Vars, // the server variables ("Vars")
    Notes, // the notes ("Fi")
};
inline constexpr std::size_t kReplyKindCount = 6;

constexpr std::size_t replyIndex(ReplyKind kind)
{
    return std::size_t(kind);
}
