// Board lines parsed per second, and ordinary lines passed over per second: every server line
// goes through the parser's tag search first.
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include "session/logic/style12.h"

using namespace Qt::StringLiterals;

int main()
{
    // Two board lines, one with White and one with Black to move, taken in turn so the parser
    // never sees the same text twice running.
    const QStringList lines = {
        u"<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -------- PPPP-PPP RNBQKBNR W 4 1 1 1 "
        "1 0 7 GuestAAAA GuestBBBB 1 3 0 39 39 178 176 2 P/e7-e5 (0:04) e5 0 0 0\r\n"_s,
        u"<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -----N-- PPPP-PPP RNBQKB-R B -1 1 1 "
        "1 1 1 7 GuestAAAA GuestBBBB -1 3 0 39 39 176 176 2 N/g1-f3 (0:02) Nf3 0 0 0\r\n"_s,
    };
    // A line with no board tag: the parser must reject it, and the second loop times how fast it
    // does so.
    const QString ordinary =
        u"GuestAAAA(U)(44): a channel line of ordinary length, as most server lines are\r\n"_s;
    constexpr int kRounds = 500000;
    QTextStream out(stdout);
    Style12Rec rec;

    QElapsedTimer timer;
    timer.start();
    int parsed = 0;
    for (int i = 0; i < kRounds; ++i)
        parsed += parseStyle12(lines[i & 1], rec) ? 1 : 0;
    const double boardSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    int passed = 0;
    for (int i = 0; i < kRounds; ++i)
        passed += parseStyle12(ordinary, rec) ? 0 : 1;
    const double plainSeconds = timer.nsecsElapsed() / 1e9;

    out << "board lines: " << qRound(parsed / boardSeconds) << " per second\n"
        << "other lines: " << qRound(passed / plainSeconds) << " per second\n";
    // Exit status 1 if any board line failed or the ordinary line was ever accepted, so the bench
    // also checks the parser's answers.
    return parsed == kRounds && passed == kRounds ? 0 : 1;
}
