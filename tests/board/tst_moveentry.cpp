/*
 * Drives the move-entry logic of the board through scripted mouse, timer and menu events and
 * checks the effects it returns, turned into short texts. Rig holds the shared, board and play
 * state that MoveEntry works on. Its run method feeds each scripted event to MoveEntry and
 * describes each returned effect. The table-driven cases then keep only the effect kinds they
 * watch and compare those, in order. Further cases query MoveEntry's state after a lift, a
 * put-down or a game end, and test its static helpers: the anti-slip delay table and the
 * conversion between screen points and squares.
 */
#include <QTest>

#include "board/logic/moveentry.h"
#include "session/logic/sharedstate.h"
#include "tests/board/fentext.h"
#include "tests/board/playfixture.h"

using namespace Qt::StringLiterals;

namespace {

// The standard start with White to move; kStartBlack below has the same placement with Black to
// move, so the user (White) has to wait for the opponent.
const QString kStart = fentext::kStart.toString();
const QString kStartBlack = u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"_s;
// The position after Black's reply e5, with White to move again; the premove cases load it as the
// opponent's move arriving.
const QString kAfterE5 = u"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6"_s;

// "off" for a point outside the board.
int squareOf(QStringView name)
{
    // Every other text goes through squareFromName, including the arguments of non-square events
    // such as "promote 5"; run computes that value but ignores it for those events.
    return name == u"off" ? BoardState::kNoSquare : pieces::squareFromName(name);
}

QString nameOf(int sq)
{
    // This is the inverse of squareOf, so an effect on a point outside the board reads as "off",
    // e.g. "putdown off".
    return pieces::onBoard(sq) ? pieces::squareName(sq) : u"off"_s;
}

// One effect as a short text: "lift e2 -1 P", "send e2-e4", "made e2 e4 e4" ...
QString describe(const EntryEffect &fx)
{
    // Each text begins with one word per kind, which is what watched filters on; only the fields
    // each kind carries are printed, e.g. Lift prints square, value and piece letter, so a normal
    // lift of the e2 pawn reads "lift e2 -1 P".
    switch (fx.kind) {
    case EntryEffect::Lift:
        return u"lift "_s + nameOf(fx.square) + u' ' + QString::number(fx.value) + u' '
               + pieces::toLetter(fx.piece);
    case EntryEffect::Follow:
        return u"follow"_s;
    case EntryEffect::PutDown:
        return u"putdown "_s + nameOf(fx.square);
    case EntryEffect::Paint:
        return u"paint "_s + nameOf(fx.square) + u' ' + QString::number(fx.value);
    case EntryEffect::Cursor:
        return u"cursor "_s + QString::number(fx.value);
    case EntryEffect::StartSlipTimer:
        return u"timer "_s + QString::number(fx.value);
    case EntryEffect::StopSlipTimer:
        return u"stop"_s;
    case EntryEffect::AskPromotion:
        return u"ask "_s + nameOf(fx.square) + u' ' + nameOf(fx.to);
    case EntryEffect::ShowDropMenu:
        return u"menu "_s + nameOf(fx.square);
    case EntryEffect::MoveMade:
        return u"made "_s + nameOf(fx.square) + u' ' + nameOf(fx.to) + u' ' + fx.text;
    case EntryEffect::Send:
        return u"send "_s + fx.text;
    case EntryEffect::FocusCommandLine:
        return u"focus"_s;
    case EntryEffect::ResetSelfCheck:
        return u"selfcheck"_s;
    case EntryEffect::Notice:
        return u"notice "_s + nameOf(fx.square);
    }
    // This is reached only for a kind value outside the enum's listed cases.
    return u"?"_s;
}

// A board with its move entry, set up by words (see playfixture::setUp).
struct Rig
{
    SharedState shared;
    BoardState state;
    PlayState play;
    // Members are built in declaration order, so shared, state and play already exist when entry
    // is constructed with references to them; moving this line above them would hand MoveEntry
    // unbuilt objects.
    MoveEntry entry{state, play, shared};

    Rig(const QString &setup, const QString &fen)
    {
        // The setup words (e.g. "live 1 click slip 4") and the FEN are applied by the fixture
        // before any event runs; an empty setup gives a local board.
        playfixture::setUp(shared, state, play, setup, fen);
    }

    // Runs a script of events separated by ";": "press e2", "rpress e2" (right button),
    // "move e3" (no button), "drag e3" (left button held), "release e4", "rrelease e4",
    // "tick" (the anti-slip wait is over), "promote N", "dropmenu N", "update R FEN" (a new
    // position arrives with relation R). Returns every effect, described.
    QStringList run(const QString &script)
    {
        QStringList out;
        // Empty parts are skipped, so a trailing or doubled ";" adds no step.
        for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
            // The event is the first word and the argument is everything after it; for "update 1
            // <FEN>" the argument is "1 <FEN>" and is split again below.
            const QString event = step.trimmed().section(u' ', 0, 0);
            const QString arg = step.trimmed().section(u' ', 1);
            const int sq = squareOf(arg);
            // This stays empty only if no branch assigns it, and the last branch aborts on an
            // unknown word, so a typo in a script fails loudly instead of passing silently.
            MoveEntry::Effects fx;
            if (event == u"press")
                fx = entry.press(sq, Qt::LeftButton);
            else if (event == u"rpress")
                fx = entry.press(sq, Qt::RightButton);
            else if (event == u"move")
                fx = entry.move(sq, Qt::NoButton);
            else if (event == u"drag")
                fx = entry.move(sq, Qt::LeftButton);
            else if (event == u"release")
                fx = entry.release(sq, Qt::LeftButton);
            else if (event == u"rrelease")
                fx = entry.release(sq, Qt::RightButton);
            else if (event == u"tick")
                fx = entry.slipTimerElapsed();
            else if (event == u"promote")
                fx = entry.promotionChosen(arg.toInt());
            else if (event == u"dropmenu")
                fx = entry.dropChosen(arg.toInt());
            else if (event == u"update")
                fx = update(arg.section(u' ', 0, 0).toInt(), arg.section(u' ', 1));
            else
                qFatal("unknown event in a script");
            // Effects are appended in the order MoveEntry returns them, step after step, so
            // expected lists check ordering across events as well as content.
            for (const EntryEffect &e : fx)
                out << describe(e);
        }
        return out;
    }

    // This loads the new position and then sets its relation before asking MoveEntry to react, so
    // positionUpdated sees both. In the data, relation 1 means the user is to move, -1 means the
    // opponent is to move, and 0 means the game is no longer played.
    MoveEntry::Effects update(int relation, const QString &fen)
    {
        playfixture::load(state, play, fen);
        state.boardRec.Relation = relation;
        return entry.positionUpdated();
    }
};

// The effects whose first word is one of the words watched.
QStringList watched(const QStringList &effects, const QString &watch)
{
    // Watched words are space-separated. Example: with watch "made send", the list "lift e2 -1 P",
    // "made e2 e4 e4", "send e2-e4" keeps the last two in their order.
    const QStringList kinds = watch.split(u' ', Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString &e : effects) {
        if (kinds.contains(e.section(u' ', 0, 0)))
            kept << e;
    }
    return kept;
}

} // namespace

// The cases cover scripted move entry, the hover cursor, the state queries around a lift, the
// stored move line, drop-menu captions, the anti-slip delay table and the screen-to-square
// conversion.
class TestMoveEntry : public QObject
{
    Q_OBJECT
private slots:
    void entry_data();
    void entry();
    void hoverCursor_data();
    void hoverCursor();
    void stateOfALiftAndPutDown();
    void storedLineFollowsTheMoveMade_data();
    void storedLineFollowsTheMoveMade();
    void dropMenuItems();
    void antiSlipDelays_data();
    void antiSlipDelays();
    void zGetSqr_data();
    void zGetSqr();
    void newGameEndsTheLift();
};

// Each row gives the setup words, the position, a script for Rig::run, the effect kinds to watch
// and the expected watched effects in order.
void TestMoveEntry::entry_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("watch");
    QTest::addColumn<QStringList>("effects");

    // Shared by rows that only care whether a move was lifted, made and sent; e4 is the full
    // result of a normal e2-e4 in a live game.
    const QString moves = u"lift made send"_s;
    const QStringList e4 = {u"lift e2 -1 P"_s, u"made e2 e4 e4"_s, u"send e2-e4"_s};

    // With the left button held, drag steps emit follow effects, but watch leaves those out here;
    // the send text uses the from-to form "e2-e4", while made carries the move text "e4".
    QTest::newRow("drag e2-e4 in a live game sends e2-e4")
        << u"live 1"_s << kStart << u"press e2; drag e3; drag e4; release e4"_s << moves << e4;
    QTest::newRow("drag e2-e4 on a local board makes e4 and sends nothing")
        << QString() << kStart << u"press e2; drag e4; release e4"_s << moves
        << QStringList{u"lift e2 -1 P"_s, u"made e2 e4 e4"_s};
    // The release produces no follow effect, so exactly one follow appears, from the single drag
    // step.
    QTest::newRow("the lifted piece follows only while the left button is down")
        << u"live 1"_s << kStart << u"press e2; drag e3; release e4"_s << u"follow"_s
        << QStringList{u"follow"_s};
    // In click-click mode, a press and release on the same square keeps the piece in hand, so the
    // buttonless move to e3 makes it follow; the second press on e4 puts it down.
    QTest::newRow("click-click e2 then e4 sends e2-e4")
        << u"live 1 click"_s << kStart << u"press e2; release e2; move e3; press e4; release e4"_s
        << u"lift follow made send"_s
        << QStringList{u"lift e2 -1 P"_s, u"follow"_s, u"made e2 e4 e4"_s, u"send e2-e4"_s};
    QTest::newRow("click-click: a release does not put the piece down")
        << u"live 1 click"_s << kStart << u"press e2; release e4"_s << moves
        << QStringList{u"lift e2 -1 P"_s};
    // No putdown, made or send appears at all: the right button neither drops nor moves the lifted
    // piece.
    QTest::newRow("click-click: a right click while lifted does nothing")
        << u"live 1 click"_s << kStart << u"press e2; release e2; rpress e4; rrelease e4"_s
        << u"putdown made send"_s << QStringList{};
    QTest::newRow("a press on the opponent's piece lifts nothing")
        << u"live 1"_s << kStart << u"press e7; drag e6; release e5"_s << u"lift follow made send"_s
        << QStringList{};
    QTest::newRow("local board: the side not to move lifts nothing")
        << QString() << kStart << u"press e7; release e5"_s << moves << QStringList{};
    QTest::newRow("local board: Black's piece when Black is to move")
        << QString() << kStartBlack << u"press e7; release e5"_s << moves
        << QStringList{u"lift e7 -1 p"_s, u"made e7 e5 e5"_s};
    QTest::newRow("a press on an empty square lifts nothing")
        << u"live 1"_s << kStart << u"press e4; release e5"_s << moves << QStringList{};
    // Live relation 0 is observing: even with premoves enabled, no press lifts a piece.
    QTest::newRow("observing: nothing can be lifted")
        << u"live 0 premove"_s << kStart << u"press e2; release e4"_s << moves << QStringList{};
    QTest::newRow("examining moves the side to move's piece")
        << u"live 2"_s << kStart << u"press e2; release e4"_s << moves << e4;
    QTest::newRow("move entry not allowed: a press lifts nothing")
        << u"live 1 blocked"_s << kStart << u"press e2; release e4"_s << moves << QStringList{};
    QTest::newRow("browsing back: every piece is unmovable")
        << u"live 1 back"_s << kStart << u"press e2; release e4"_s << moves << QStringList{};
    // While an older position is on view, a press on a piece the user could move only gives a
    // notice on that square; nothing is lifted or sent.
    QTest::newRow("browsing back: a press on a piece that could move says why it does not")
        << u"live 1 back"_s << kStart << u"press e2; release e4"_s << u"notice lift send"_s
        << QStringList{u"notice e2"_s};
    QTest::newRow("browsing back: a piece that could be premoved says so too")
        << u"live -1 premove back"_s << kStartBlack << u"press e2; release e4"_s
        << u"notice lift send"_s << QStringList{u"notice e2"_s};
    QTest::newRow("browsing back: the opponent's piece says nothing")
        << u"live 1 back"_s << kStart << u"press e7; release e5"_s << u"notice lift send"_s
        << QStringList{};
    QTest::newRow("browsing back while observing says nothing")
        << u"live 0 back"_s << kStart << u"press e2; release e4"_s << u"notice lift send"_s
        << QStringList{};
    QTest::newRow("browsing back: a right press says nothing")
        << u"live 1 back"_s << kStart << u"rpress e2; rrelease e4"_s << u"notice lift send"_s
        << QStringList{};
    QTest::newRow("the newest position on view says nothing")
        << u"live 1"_s << kStart << u"press e2; release e4"_s << u"notice"_s << QStringList{};
    QTest::newRow("no play for a moment: nothing is lifted")
        << u"live 1 noplay"_s << kStart << u"press e2; release e4"_s << moves << QStringList{};

    // A release outside the board puts the piece down at "off" and repaints its origin plainly
    // (value 0); no move is made.
    QTest::newRow("release off the board cancels and repaints the square")
        << u"live 1"_s << kStart << u"press e2; drag off; release off"_s
        << u"lift putdown paint made send"_s
        << QStringList{u"lift e2 -1 P"_s, u"putdown off"_s, u"paint e2 0"_s};
    QTest::newRow("a press off the board lifts nothing")
        << u"live 1"_s << kStart << u"press off; release e4"_s << moves << QStringList{};
    // Both the origin and the refused target are repainted with value 0, and nothing is made or
    // sent.
    QTest::newRow("a target the rules refuse: nothing sent, both squares repainted")
        << u"live 1"_s << kStart << u"press e2; release e5"_s << u"paint made send"_s
        << QStringList{u"paint e2 0"_s, u"paint e5 0"_s};
    QTest::newRow("put back on its own square: no move")
        << u"live 1"_s << kStart << u"press e2; release e2"_s << u"made send"_s << QStringList{};
    // Watch includes selfcheck, yet none is expected: the selfcheck reset appears only when the
    // self-check window is open, as the next row shows.
    QTest::newRow("the put-down ends with focus to the command line and the default pointer")
        << u"live 1"_s << kStart << u"press e2; release e4"_s << u"putdown focus cursor selfcheck"_s
        << QStringList{u"putdown e4"_s, u"focus"_s, u"cursor 0"_s};
    QTest::newRow("with the self-check window open each put-down starts its checklist afresh")
        << u"live 1 selfcheck"_s << kStart << u"press e2; release off"_s << u"selfcheck"_s
        << QStringList{u"selfcheck"_s};

    // "slip N" selects index N of the delay table tested below; index 4 is 330 ms, so a release
    // only starts "timer 330" and the move waits for the tick.
    const QString slip = u"timer stop made send"_s;
    QTest::newRow("anti-slip 330 ms: nothing before the wait is over")
        << u"live 1 slip 4"_s << kStart << u"press e2; release e4"_s << slip
        << QStringList{u"timer 330"_s};
    QTest::newRow("anti-slip 330 ms: the move after the wait")
        << u"live 1 slip 4"_s << kStart << u"press e2; release e4; tick"_s << slip
        << QStringList{u"timer 330"_s, u"made e2 e4 e4"_s, u"send e2-e4"_s};
    // The second release restarts the timer (a second "timer 330"), and the tick makes the move to
    // e3, the latest release, not e4.
    QTest::newRow("anti-slip 330 ms: the last release within the wait decides")
        << u"live 1 slip 4"_s << kStart
        << u"press e2; release e4; press e3; drag e3; release e3; tick"_s << slip
        << QStringList{u"timer 330"_s, u"timer 330"_s, u"made e2 e3 e3"_s, u"send e2-e3"_s};
    // Index 9 is 2035 ms; the right press stops that timer and makes the held move at once, and
    // the later tick adds nothing.
    QTest::newRow("anti-slip: a right click confirms the held release at once")
        << u"live 1 slip 9"_s << kStart << u"press e2; release e4; rpress h5; tick"_s << slip
        << QStringList{u"timer 2035"_s, u"stop"_s, u"made e2 e4 e4"_s, u"send e2-e4"_s};
    // Index 11 is 60000 ms: each tick leaves the move unmade, the second press and release moves
    // the hold to e4, and only the right click then makes e2-e4.
    QTest::newRow("longest anti-slip: only a right click makes the move, at the last release")
        << u"live 1 slip 11"_s << kStart
        << u"press e2; release e3; tick; press e3; release e4; tick; rpress a6; rrelease a6"_s
        << slip << QStringList{u"made e2 e4 e4"_s, u"send e2-e4"_s};
    QTest::newRow("longest anti-slip: without a right click nothing is made")
        << u"live 1 slip 11"_s << kStart << u"press e2; release e4; tick; tick"_s << slip
        << QStringList{};
    // Index 12 is past the table's last index (11), so the delay is 0 and the move is made without
    // any timer effect.
    QTest::newRow("an index outside the table means no delay")
        << u"live 1 slip 12"_s << kStart << u"press e2; release e4"_s << slip
        << QStringList{u"made e2 e4 e4"_s, u"send e2-e4"_s};
    // Here the put-down comes from the second press, not a release, and no timer starts even
    // though slip 4 is set.
    QTest::newRow("click-click mode has no anti-slip delay")
        << u"live 1 click slip 4"_s << kStart << u"press e2; press e4"_s << slip
        << QStringList{u"made e2 e4 e4"_s, u"send e2-e4"_s};

    // A White pawn on e7 with e8 empty; Black's king on a7 leaves d8 as a target the rules refuse.
    const QString promotion = u"8/k3P3/8/8/8/8/8/4K3 w - -"_s;
    const QString asked = u"ask made send paint"_s;
    QTest::newRow("a pawn to the last rank asks for the piece")
        << u"live 1"_s << promotion << u"press e7; release e8"_s << asked
        << QStringList{u"ask e7 e8"_s};
    // In these rows, choice 5 gives a knight, 2 a queen and 3 a rook; 0 closes the choice without
    // a piece.
    QTest::newRow("the chosen knight is made and sent")
        << u"live 1"_s << promotion << u"press e7; release e8; promote 5"_s << asked
        << QStringList{u"ask e7 e8"_s, u"made e7 e8 e8=N"_s, u"send e7-e8=N"_s};
    QTest::newRow("the choice closed without a piece cancels the move")
        << u"live 1"_s << promotion << u"press e7; release e8; promote 0"_s << asked
        << QStringList{u"ask e7 e8"_s, u"paint e7 0"_s, u"paint e8 0"_s};
    // While the choice is open, the press on the white king at e1 lifts nothing; only the e7 lift
    // appears, and the later choice still completes e7-e8=Q.
    QTest::newRow("while the choice is open the board takes no press")
        << u"live 1"_s << promotion << u"press e7; release e8; press e1; release e2; promote 2"_s
        << u"lift ask made send"_s
        << QStringList{u"lift e7 -1 P"_s, u"ask e7 e8"_s, u"made e7 e8 e8=Q"_s, u"send e7-e8=Q"_s};
    QTest::newRow("auto-queen promotes without asking")
        << u"live 1 autoqueen"_s << promotion << u"press e7; release e8"_s << asked
        << QStringList{u"made e7 e8 e8=Q"_s, u"send e7-e8=Q"_s};
    QTest::newRow("a pawn move to the last rank that the rules refuse asks nothing")
        << u"live 1"_s << promotion << u"press e7; release d8"_s << asked
        << QStringList{u"paint e7 0"_s, u"paint d8 0"_s};
    QTest::newRow("local board: the promotion is made in the position")
        << QString() << promotion << u"press e7; release e8; promote 3"_s << asked
        << QStringList{u"ask e7 e8"_s, u"made e7 e8 e8=R"_s};

    const QString drop = u"menu send"_s;
    // A drop is sent as the piece letter, "@" and the square, e.g. choice 5 gives "N@f3" and
    // choice 6 gives "P@e4".
    QTest::newRow("a right click on an empty square of a drop game opens the drop menu")
        << u"live 1 drop"_s << kStart << u"rpress f3; dropmenu 5"_s << drop
        << QStringList{u"menu f3"_s, u"send N@f3"_s};
    QTest::newRow("a pawn drop") << u"live 2 drop"_s << kStart << u"rpress e4; dropmenu 6"_s << drop
                                 << QStringList{u"menu e4"_s, u"send P@e4"_s};
    QTest::newRow("a piece not in hand is not dropped")
        << u"live 1 drop"_s << kStart << u"rpress f3; dropmenu 2"_s << drop
        << QStringList{u"menu f3"_s};
    QTest::newRow("no drop menu on an occupied square")
        << u"live 1 drop"_s << kStart << u"rpress e2"_s << drop << QStringList{};
    QTest::newRow("no drop menu during the opponent's move")
        << u"live -1 drop premove"_s << kStartBlack << u"rpress f3"_s << drop << QStringList{};
    QTest::newRow("no drop menu outside a drop game")
        << u"live 1"_s << kStart << u"rpress f3"_s << drop << QStringList{};

    // During the opponent's move a lift carries value 1 and the stored premove's squares are
    // painted with value 1 (framed); value 0 repaints them plainly.
    const QString premove = u"lift paint made send"_s;
    QTest::newRow("a premove during the opponent's move is stored and framed")
        << u"live -1 premove"_s << kStartBlack << u"press e2; release e4"_s << premove
        << QStringList{u"lift e2 1 P"_s, u"paint e2 1"_s, u"paint e4 1"_s};
    QTest::newRow("the premove is played when the opponent's move arrives")
        << u"live -1 premove"_s << kStartBlack << u"press e2; release e4; update 1 "_s + kAfterE5
        << u"made send"_s << QStringList{u"made e2 e4 e4"_s, u"send e2-e4"_s};
    // An update that still has the opponent to move (relation -1) keeps the premove stored; only
    // the next update with relation 1 plays it.
    QTest::newRow("the premove waits while the opponent is still to move")
        << u"live -1 premove"_s << kStartBlack
        << u"press e2; release e4; update -1 "_s + kStartBlack + u"; update 1 "_s + kAfterE5
        << u"made send"_s << QStringList{u"made e2 e4 e4"_s, u"send e2-e4"_s};
    // Black's queen has taken the knight on g1 in the new position, so the stored g1-f3 is dropped
    // and its two squares are unframed.
    QTest::newRow("the premove is dropped when its piece was taken")
        << u"live -1 premove"_s << u"4k3/8/8/8/3q4/8/8/4K1N1 b - -"_s
        << u"press g1; release f3; update 1 4k3/8/8/8/8/8/8/4K1q1 w - -"_s << u"paint made send"_s
        << QStringList{u"paint g1 1"_s, u"paint f3 1"_s, u"paint g1 0"_s, u"paint f3 0"_s};
    QTest::newRow("the premove is dropped when the game is no longer played")
        << u"live -1 premove"_s << kStartBlack << u"press e2; release e4; update 0 "_s + kAfterE5
        << u"made send"_s << QStringList{};
    QTest::newRow("a premove the rules refuse once played is repainted, nothing sent")
        << u"live -1 premove"_s << kStartBlack << u"press e2; release e5; update 1 "_s + kAfterE5
        << u"paint made send"_s
        << QStringList{u"paint e2 1"_s, u"paint e5 1"_s, u"paint e2 0"_s, u"paint e5 0"_s};
    QTest::newRow("premove: put back on its own square stores nothing")
        << u"live -1 premove"_s << kStartBlack << u"press e2; release e2; update 1 "_s + kAfterE5
        << u"made send"_s << QStringList{};
    // The second lift unframes e2 and e4 before framing d2 and d4, and only the d2-d4 premove is
    // played when Black's move arrives.
    QTest::newRow("a second premove replaces the first")
        << u"live -1 premove"_s << kStartBlack
        << u"press e2; release e4; press d2; release d4; update 1 "_s + kAfterE5 << premove
        << QStringList{u"lift e2 1 P"_s,   u"paint e2 1"_s, u"paint e4 1"_s, u"lift d2 1 P"_s,
                       u"paint e2 0"_s,    u"paint e4 0"_s, u"paint d2 1"_s, u"paint d4 1"_s,
                       u"made d2 d4 d4"_s, u"send d2-d4"_s};
    QTest::newRow("the piece put back on its square cancels the stored premove")
        << u"live -1 premove"_s << kStartBlack
        << u"press e2; release e4; press e2; release e2; update 1 "_s + kAfterE5 << u"made send"_s
        << QStringList{};
    // A release off the board abandons only the new lift; the earlier e2-e4 stays stored and is
    // played.
    QTest::newRow("a premove released off the board leaves the stored one")
        << u"live -1 premove"_s << kStartBlack
        << u"press e2; release e4; press d2; release off; update 1 "_s + kAfterE5 << u"made send"_s
        << QStringList{u"made e2 e4 e4"_s, u"send e2-e4"_s};
    QTest::newRow("premoves not allowed: the user's piece lifts nothing")
        << u"live -1"_s << kStartBlack << u"press e2; release e4"_s << premove << QStringList{};
    QTest::newRow("a premove to the last rank asks for the piece when it is played")
        << u"live -1 premove"_s << u"4k3/1P6/8/8/8/8/8/4K3 b - -"_s
        << u"press b7; release b8; update 1 3k4/1P6/8/8/8/8/8/4K3 w - -; promote 5"_s
        << u"ask made send"_s
        << QStringList{u"ask b7 b8"_s, u"made b7 b8 b8=N"_s, u"send b7-b8=N"_s};
    // The knight is still in hand when the position changes, so it is shown lifted a second time
    // at g1.
    QTest::newRow("a piece in the hand is shown lifted again after a new position")
        << u"live -1 premove"_s << kStartBlack << u"press g1; drag f3; update 1 "_s + kAfterE5
        << u"lift paint"_s << QStringList{u"lift g1 1 N"_s, u"lift g1 1 N"_s};
    QTest::newRow("a piece in the hand that was taken is not shown lifted again")
        << u"live -1 premove"_s << u"4k3/8/8/8/3q4/8/8/4K1N1 b - -"_s
        << u"press g1; drag f3; update 1 4k3/8/8/8/8/8/8/4K1q1 w - -"_s << u"lift paint"_s
        << QStringList{u"lift g1 1 N"_s};
    // The press happened while premoves applied, but the opponent's move arrived before the
    // release, so the release makes an ordinary move and sends it.
    QTest::newRow("a piece lifted during the opponent's move is moved if his move arrives first")
        << u"live -1 premove"_s << kStartBlack
        << u"press e2; update 1 "_s + kAfterE5 + u"; release e4"_s << u"made send"_s
        << QStringList{u"made e2 e4 e4"_s, u"send e2-e4"_s};
}

void TestMoveEntry::entry()
{
    QFETCH(QString, setup);
    QFETCH(QString, fen);
    QFETCH(QString, script);
    QFETCH(QString, watch);
    QFETCH(QStringList, effects);

    Rig rig(setup, fen);
    // Only the watched kinds are compared, so each row checks just the part of the effect stream
    // it is about.
    QCOMPARE(watched(rig.run(script), watch), effects);
}

// The cursor value is what a buttonless move reports: -1 when the piece may move now, 1 when it
// may be premoved, 0 otherwise.
void TestMoveEntry::hoverCursor_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("square");
    QTest::addColumn<int>("cursor");

    QTest::newRow("local board: a piece of the side to move may move")
        << QString() << kStart << u"g1"_s << -1;
    QTest::newRow("local board: the other side's piece") << QString() << kStart << u"g8"_s << 0;
    QTest::newRow("an empty square") << u"live 1"_s << kStart << u"e4"_s << 0;
    QTest::newRow("off the board") << u"live 1"_s << kStart << u"off"_s << 0;
    QTest::newRow("the user's move") << u"live 1"_s << kStart << u"e2"_s << -1;
    QTest::newRow("the user's move, an older position on view")
        << u"live 1 back"_s << kStart << u"e2"_s << 0;
    QTest::newRow("the opponent's move: the user's piece may be premoved")
        << u"live -1 premove"_s << kStartBlack << u"e2"_s << 1;
    QTest::newRow("the opponent's move: the opponent's piece")
        << u"live -1 premove"_s << kStartBlack << u"e7"_s << 0;
    QTest::newRow("the opponent's move without premoves")
        << u"live -1"_s << kStartBlack << u"e2"_s << 0;
    QTest::newRow("observing") << u"live 0"_s << kStart << u"e2"_s << 0;
    QTest::newRow("examining") << u"live 2"_s << kStart << u"e2"_s << -1;
}

void TestMoveEntry::hoverCursor()
{
    QFETCH(QString, setup);
    QFETCH(QString, fen);
    QFETCH(QString, square);
    QFETCH(int, cursor);

    Rig rig(setup, fen);
    QCOMPARE(rig.run(u"move "_s + square), QStringList{u"cursor "_s + QString::number(cursor)});
    // premoveMode reports the same value the hover just showed.
    QCOMPARE(rig.entry.premoveMode(), cursor);
    // No hover while move entry is not allowed.
    rig.shared.gMoveAllowed = false;
    QCOMPARE(rig.run(u"move "_s + square), QStringList{});
}

void TestMoveEntry::stateOfALiftAndPutDown()
{
    // The user's piece is pressed during the opponent's move, so the lift is a premove lift (mode
    // 1).
    Rig rig(u"live -1 premove"_s, kStartBlack);
    rig.run(u"press e2"_s);
    QVERIFY(rig.entry.dragging());
    QVERIFY(rig.entry.fromArmed());
    QCOMPARE(rig.entry.liftedFrom(), pieces::squareFromName(u"e2"));
    QCOMPARE(rig.entry.premoveMode(), 1);
    // While a piece is in the hand no other piece shows as movable.
    QCOMPARE(rig.entry.zMoveOK(pieces::squareFromName(u"d2")), 0);

    // Releasing on e4 stores the premove instead of playing it; the dragging and armed flags are
    // cleared.
    rig.run(u"release e4"_s);
    QVERIFY(!rig.entry.dragging());
    QVERIFY(!rig.entry.fromArmed());
    QVERIFY(rig.entry.premovePending());
    QCOMPARE(rig.entry.premoveFrom(), pieces::squareFromName(u"e2"));
    QCOMPARE(rig.entry.premoveTo(), pieces::squareFromName(u"e4"));
    // A premove leaves the position as it is.
    QCOMPARE(fentext::placement(rig.state.board()), kStartBlack.section(u' ', 0, 0));

    // The game ends: the premove is forgotten and its squares repainted.
    QStringList ended;
    // gameEnded returns the repaints of the premove's two squares and forgets it.
    for (const EntryEffect &fx : rig.entry.gameEnded())
        ended << describe(fx);
    QCOMPARE(ended, (QStringList{u"paint e2 0"_s, u"paint e4 0"_s}));
    QVERIFY(!rig.entry.premovePending());

    // A new layout draws every square plainly: a stored premove gets its frames back.
    Rig laidOut(u"live -1 premove"_s, kStartBlack);
    // A fresh rig, so the game-end case above does not affect the redraw checks.
    laidOut.run(u"press e2; release e4"_s);
    QVERIFY(laidOut.entry.premovePending());
    QStringList redrawn;
    for (const EntryEffect &fx : laidOut.entry.redrawn())
        redrawn << describe(fx);
    QCOMPARE(redrawn, (QStringList{u"paint e2 1"_s, u"paint e4 1"_s}));
    // ... and a piece in the hand (click-click) shows lifted again.
    laidOut.shared.gDragMode = 0;
    laidOut.run(u"press d2; release d2"_s);
    QVERIFY(laidOut.entry.dragging());
    redrawn.clear();
    for (const EntryEffect &fx : laidOut.entry.redrawn())
        redrawn << describe(fx);
    // Only the count and the final lift of d2 are checked here, not the two effects that come
    // before it.
    QCOMPARE(redrawn.size(), 3);
    QVERIFY(redrawn.last().startsWith(u"lift d2"_s));

    // A game that ends while the promotion piece is being chosen takes no move afterwards.
    Rig promoting(u"live 1"_s, u"8/k3P3/8/8/8/8/8/4K3 w - -"_s);
    QVERIFY(watched(promoting.run(u"press e7; release e8"_s), u"ask"_s).size() == 1);
    // The returned effects are not checked here; only the later promotion choice is.
    promoting.entry.gameEnded();
    QVERIFY(watched(promoting.run(u"promote 2"_s), u"made send"_s).isEmpty());
}

// Each row seeds the stored texts of move 1 and the deviation ply, plays e2-e4 on a local board,
// and checks the texts, the deviation and movesAhead afterwards.
void TestMoveEntry::storedLineFollowsTheMoveMade_data()
{
    QTest::addColumn<bool>("gameLoaded");
    QTest::addColumn<int>("deviationBefore");
    QTest::addColumn<QString>("storedWhite");
    QTest::addColumn<QString>("storedBlack");
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("black");
    QTest::addColumn<int>("deviation");
    QTest::addColumn<bool>("movesAhead");

    // Row one: stored d4 differs from e4, so White's text becomes e4, Black's d5 is cleared, the
    // deviation becomes ply 1 and no moves remain ahead.
    QTest::newRow("another move replaces the stored one and cuts the line after it")
        << false << 0 << u"d4"_s << u"d5"_s << u"e4"_s << QString() << 1 << false;
    QTest::newRow("the stored move itself keeps the line")
        << false << 0 << u"e4"_s << u"e5"_s << u"e4"_s << u"e5"_s << 0 << true;
    // With a loaded game the texts d4 and d5 stay but deviation becomes 1; an earlier deviation of
    // 5 is kept and movesAhead stays true.
    QTest::newRow("a loaded game keeps its texts and marks the deviation")
        << true << 0 << u"d4"_s << u"d5"_s << u"d4"_s << u"d5"_s << 1 << false;
    QTest::newRow("a loaded game already left keeps its deviation")
        << true << 5 << u"d4"_s << u"d5"_s << u"d4"_s << u"d5"_s << 5 << true;
}

void TestMoveEntry::storedLineFollowsTheMoveMade()
{
    QFETCH(bool, gameLoaded);
    QFETCH(int, deviationBefore);
    QFETCH(QString, storedWhite);
    QFETCH(QString, storedBlack);
    QFETCH(QString, white);
    QFETCH(QString, black);
    QFETCH(int, deviation);
    QFETCH(bool, movesAhead);

    Rig rig(QString(), kStart);
    rig.play.gameLoaded = gameLoaded;
    rig.state.deviationPly = deviationBefore;
    // movesAhead starts true in every row, so a false result shows that the move made cut the
    // line.
    rig.state.movesAhead = true;
    rig.state.setMoveText(1, 0, storedWhite);
    rig.state.setMoveText(1, 1, storedBlack);

    QCOMPARE(watched(rig.run(u"press e2; release e4"_s), u"made"_s),
             QStringList{u"made e2 e4 e4"_s});
    QCOMPARE(rig.state.moveText(1, 0), white);
    QCOMPARE(rig.state.moveText(1, 1), black);
    QCOMPARE(rig.state.deviationPly, deviation);
    QCOMPARE(rig.state.movesAhead, movesAhead);
}

void TestMoveEntry::dropMenuItems()
{
    Rig rig(u"live 1 drop"_s, kStart);
    // Each of the two holdings rows has five counts in caption order: queen, rook, bishop, knight,
    // pawn. White's row {0,0,0,2,0} gives "Knight 2" as the only enabled item; a zero count shows
    // the bare name.
    rig.play.holdings = {{{0, 0, 0, 2, 0}, {1, 1, 1, 1, 1}}};
    const std::array<DropMenuItem, 5> items = rig.entry.dropMenu();
    QStringList captions;
    QList<bool> enabled;
    for (const DropMenuItem &item : items) {
        captions << item.caption;
        enabled << item.enabled;
    }
    QCOMPARE(captions, (QStringList{u"Queen"_s, u"Rook"_s, u"Bishop"_s, u"Knight 2"_s, u"Pawn"_s}));
    QCOMPARE(enabled, (QList<bool>{false, false, false, true, false}));

    // Black to move counts Black's pieces.
    rig.state.sideToMove = -1;
    QCOMPARE(rig.entry.dropMenu()[0].caption, u"Queen 1"_s);
}

void TestMoveEntry::antiSlipDelays_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("delay");

    // Indices 0 to 11 map to these delays in milliseconds; index 0 means no wait.
    const int delays[] = {0, 165, 220, 275, 330, 440, 550, 770, 1045, 2035, 5000, 60000};
    for (int i = 0; i < 12; ++i)
        QTest::addRow("index %d", i) << i << delays[i];
    // Indices on either side of the table give 0, the same as no delay.
    QTest::newRow("index -1: none") << -1 << 0;
    QTest::newRow("index 12: none") << 12 << 0;
}

void TestMoveEntry::antiSlipDelays()
{
    QFETCH(int, index);
    QFETCH(int, delay);
    QCOMPARE(MoveEntry::antiSlipDelay(index), delay);
}

void TestMoveEntry::zGetSqr_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("square");
    QTest::addColumn<int>("beeps");

    // The expected values fit 50-pixel squares with a8 at the top left: x 220 / 50 = 4 gives file
    // e, and y 210 / 50 = 4 gives the fifth rank from the top, rank 4.
    QTest::newRow("top left is a8") << 1.0 << 1.0 << u"a8"_s << 0;
    QTest::newRow("bottom right is h1") << 399.5 << 399.5 << u"h1"_s << 0;
    QTest::newRow("e4") << 220.0 << 210.0 << u"e4"_s << 0;
    QTest::newRow("left of the board beeps once") << -1.0 << 210.0 << u"off"_s << 1;
    // x 400 is already outside the 8 × 50 = 400 pixel board, so the right edge is excluded; each
    // axis out of range adds one beep, two for -3, 401.
    QTest::newRow("right edge is off the board") << 400.0 << 210.0 << u"off"_s << 1;
    QTest::newRow("below and left beeps twice") << -3.0 << 401.0 << u"off"_s << 2;
}

void TestMoveEntry::zGetSqr()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, square);
    QFETCH(int, beeps);

    const ScreenHit hit = MoveEntry::zGetSqr(x, y, 50);
    QCOMPARE(nameOf(hit.square), square);
    QCOMPARE(hit.beeps, beeps);
    // For each hit on the board, the square's point from zGetXY must map back to the same square;
    // off-board hits have no point to check.
    if (hit.square != BoardState::kNoSquare)
        QCOMPARE(MoveEntry::zGetSqr(MoveEntry::zGetXY(hit.square, 50).x(),
                                    MoveEntry::zGetXY(hit.square, 50).y(), 50)
                     .square,
                 hit.square);
}

// With slip 4 the release on e4 is held for 330 ms; exitMove must stop that timer and clear the
// lift so nothing is made later.
void TestMoveEntry::newGameEndsTheLift()
{
    Rig rig(u"live 1 slip 4"_s, kStart);
    rig.run(u"press e2; release e4"_s);
    QVERIFY(rig.entry.releaseHeld());
    QStringList fx;
    for (const EntryEffect &e : rig.entry.exitMove())
        fx << describe(e);
    QCOMPARE(fx, QStringList{u"stop"_s});
    QVERIFY(!rig.entry.dragging());
    QVERIFY(!rig.entry.fromArmed());
    // The wait that was stopped makes no move when it fires late.
    QCOMPARE(rig.run(u"tick; release e4"_s), QStringList{});
}

// These cases use no widgets, so they run without an application object.
QTEST_APPLESS_MAIN(TestMoveEntry)
#include "tst_moveentry.moc"
