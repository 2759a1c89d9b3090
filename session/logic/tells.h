#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "session/logic/commandmatch.h"

// Tells, says, shouts and channel messages: what kind a server line is, who sent it, and which
// open chat window takes it.

// Tell kinds as zTellLine gives them; a channel message is kChannel plus its channel number.
namespace TellKind {
constexpr int None = 0;
constexpr int Tell = 1; // "tells you:"
constexpr int WouldLike = 2; // "would like to"
constexpr int Says = 3; // "says:"
constexpr int DrawOffer = 4; // "offers you a draw"
constexpr int Shout = 5; // "shouts:"
constexpr int kChannel = 1000;
} // namespace TellKind

// True when the characters of a from index i, as many as phrase has, equal phrase exactly.
bool zNextChars(QStringView a, qsizetype i, QStringView phrase);

// The line without the prompts it begins with (up to ten of them). A prompt further on in the
// line is part of the message and stays, so a shout that quotes the prompt is not taken for
// what follows it. A line that is only prompts, or prompts and one character, stays whole.
QStringView zStripPrompts(QStringView line, QStringView prompt);

// The tell kind of a server line; keywords stand right after the line's first blank. For a
// channel message ("handle(50): text") channelSender becomes the text before the "(".
int zTellLine(QStringView a, QStringView prompt, QString &channelSender);

// The sender's handle of a tell line, without a title such as "(C)". Strips leading blanks and
// control characters from buddy itself. A line without a blank gives previous.
QString zGetTell(QString &buddy, QStringView prompt, const QString &previous);

// The text a chat window shows for a line: what follows "tells you: ", or the whole line
// (channel and continuation lines keep their sender). The line break stays.
QStringView zChatText(QStringView line);

// One open chat window as the dispatcher sees it.
struct ChatPartner
{
    QString buddy; // xBuddy: a handle, a channel number, or what the user typed
    bool known = false; // a tell from that handle has confirmed it
};

// The chat window that takes a message from partner (a handle or a channel number as text).
struct ChatMatch
{
    int index = -1; // in chats; -1 when none takes it
    bool byChannel = false; // matched as a channel (or one-character partner): exactly
};

// A channel number (or a one-character partner) takes the first window whose partner is exactly
// that text. A handle takes the first window whose partner is that handle in any case, else the
// first window whose partner is still unconfirmed and a prefix of it. A window without a
// partner yet (its question is still open) takes nothing. A confirmed partner takes that exact
// handle only: a window for "bob" never takes a tell from "bobby".
ChatMatch zFindChat(const QList<ChatPartner> &chats, QStringView partner);
