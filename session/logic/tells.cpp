/*
 * Classifies server lines as tells, says, shouts, draw offers or channel messages, pulls out the
 * sender, and picks the chat window that takes each one. Every reader first passes the line
 * through zStripPrompts, so prompts before a message never count as its first word.
 */
#include "session/logic/tells.h"

#include <array>

#include "session/logic/textnum.h"

using textnum::trimBlanks;

namespace {

struct Keyword
{
    QStringView text;
    int kind;
};

// No phrase is a prefix of another, so at most one of them matches a line.
constexpr std::array<Keyword, 5> kKeywords{{
    {u"tells you:", TellKind::Tell},
    {u"would like to", TellKind::WouldLike},
    {u"says:", TellKind::Says},
    {u"offers you a draw", TellKind::DrawOffer},
    {u"shouts:", TellKind::Shout},
}};

// True for text of at most one character or with a non-zero leading number: "50" and "7" count as
// channels, while "bob" (leading number 0) is a handle.
bool isChannelPartner(QStringView partner)
{
    return partner.size() <= 1 || textnum::leadingNumber(partner) != 0;
}

} // namespace

bool zNextChars(QStringView a, qsizetype i, QStringView phrase)
{
    if (i < 0 || i > a.size())
        return false;
    return a.sliced(i).startsWith(phrase);
}

QStringView zStripPrompts(QStringView line, QStringView prompt)
{
    if (prompt.isEmpty())
        return line;
    qsizetype start = 0;
    for (int n = 0; n < 10 && zNextChars(line, start, prompt); ++n)
        start += prompt.size();
    // With prompt "> ", the line "> > hi" gives start 4 and returns "hi"; the line "> x" gives
    // start 2 and size 3, so it stays whole.
    return line.size() > start + 1 ? line.sliced(start) : line;
}

int zTellLine(QStringView a, QStringView prompt, QString &channelSender)
{
    const QStringView s = zStripPrompts(a, prompt);
    const qsizetype blank = s.indexOf(u' ');
    if (blank < 0)
        return TellKind::None;
    for (const Keyword &k : kKeywords) {
        if (zNextChars(s, blank + 1, k.text))
            return k.kind;
    }
    // A channel message: the first word ends with "(" n "):", n of one to three characters.
    const qsizetype close = s.indexOf(u"):");
    if (close < 0 || close > blank)
        return TellKind::None;
    qsizetype open = -1;
    // The "(" is looked for one to four characters before "):", nearest first; a pair with nothing
    // between them gives length 0 and is rejected below.
    for (qsizetype back = 1; back <= 4 && open < 0; ++back) {
        if (close - back >= 0 && s[close - back] == u'(')
            open = close - back;
    }
    if (open < 0)
        return TellKind::None;
    const qsizetype length = close - open - 1;
    if (length < 1 || length > 3)
        return TellKind::None;
    channelSender = s.first(open).toString();
    // For "bob(50): hi", close is 6, open is 3 and length is 2, so channelSender becomes "bob" and
    // the kind is 1050.
    return textnum::leadingInt(s.sliced(open + 1, length)) + TellKind::kChannel;
}

QString zGetTell(QString &buddy, QStringView prompt, const QString &previous)
{
    qsizetype lead = 0;
    // Characters below code 33 are blanks and control characters; they are removed from the
    // caller's buddy itself.
    while (lead < buddy.size() && buddy[lead].unicode() < 33)
        ++lead;
    if (lead > 0)
        buddy.remove(0, lead);
    const QStringView s = zStripPrompts(buddy, prompt);
    const qsizetype blank = s.indexOf(u' ');
    if (blank < 0)
        return previous;
    const qsizetype paren = s.first(blank).indexOf(u'(');
    return s.first(paren >= 0 ? paren : blank).toString();
}

QStringView zChatText(QStringView line)
{
    const qsizetype p = line.indexOf(u"tells you:");
    if (p < 0)
        return line;
    // 11 is the length of "tells you:" plus the blank after it; a line that ends at the phrase
    // gives an empty view.
    return p + 11 <= line.size() ? line.sliced(p + 11) : QStringView();
}

ChatMatch zFindChat(const QList<ChatPartner> &chats, QStringView partner)
{
    if (isChannelPartner(partner)) {
        for (qsizetype i = 0; i < chats.size(); ++i) {
            if (chats[i].buddy == partner)
                return {int(i), true};
        }
        return {};
    }
    const QStringView handle = trimBlanks(partner);
    for (qsizetype i = 0; i < chats.size(); ++i) {
        if (trimBlanks(chats[i].buddy).compare(handle, Qt::CaseInsensitive) == 0)
            return {int(i), false};
    }
    // A window still asking for its partner has none: it takes nobody's tells.
    for (qsizetype i = 0; i < chats.size(); ++i) {
        // A blank unconfirmed partner is skipped: it would otherwise take a tell from any sender.
        if (!chats[i].known && !trimBlanks(chats[i].buddy).isEmpty()
            && zStartsWith(chats[i].buddy, partner))
            return {int(i), false};
    }
    return {};
}
