/*
 * Tests the parsers that read FICS listing replies: seek ads from sought, history, journal and
 * stored game lists, help pages continued with Next, finger notes and variable settings. Each test
 * builds a LineBatch of server lines and feeds it to one ListingParsers method through runParser,
 * one index at a time, as the dispatcher does. It then checks three things: the index at which the
 * parser reported the end, the SharedState fields it filled, and which batch lines it emptied to
 * hide them from the console. Parsers ties a ListingParsers to its own SharedState and to a
 * Recorder that captures what the callbacks report. Tests on real server samples skip when the
 * sample file is absent.
 */
#include <QTest>

#include "session/logic/awaitedreply.h"
#include "session/logic/listings.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;

namespace {

// The prompt is sent without a line end. Parsers installs it as gPrompt, so a batch piece equal to
// it is what ends the listings that wait for the prompt.
const QString kPrompt = u"fics% "_s;

// Server lines with their "\r\n"; the prompt (when given) as the unterminated last piece.
LineBatch batchOf(const QStringList &lines, bool prompt = true)
{
    LineBatch batch;
    for (const QString &l : lines)
        batch.lines << l + u"\r\n"_s;
    // With prompt false the batch ends on a terminated line, so a parser that only stops at the
    // prompt reports -1 for it.
    if (prompt)
        batch.lines << kPrompt;
    return batch;
}

// Runs a parser over a batch the way the dispatcher does: line by line until it reports the
// end. The index of the ending line, -1 when the listing goes on.
template<class Parse>
qsizetype runParser(LineBatch &batch, Parse parse)
{
    // Stops at the first index for which parse returns true, so any lines after the ending one are
    // never passed to the parser. For example, if the fifth of six pieces ends the listing, the
    // result is 4.
    for (qsizetype i = 0; i < batch.count(); ++i) {
        if (parse(batch, i))
            return i;
    }
    return -1;
}

// The lines of a real sample from the one starting with first, up to (not including) the first
// line for which stop holds.
QStringList sample(const QString &file, const QString &first,
                   const std::function<bool(const QString &)> &stop)
{
    const QStringList all = realdata::ficsLines(file);
    // indexOf gives -1 when first is absent, and that includes a missing sample file read as an
    // empty list. The from >= 0 guards then leave the result empty, and callers treat an empty
    // result as the signal to skip.
    const qsizetype from = all.indexOf(first);
    QStringList lines;
    // stop is tested on each line after first, so the line that stops the sample is not included.
    // first itself is never tested.
    for (qsizetype i = from + 1; from >= 0 && i < all.size() && !stop(all.at(i)); ++i)
        lines << all.at(i);
    if (from >= 0)
        lines.prepend(first);
    return lines;
}

// Gathers what the four ListingParsers callbacks report: the commands sent, the ReplyKind values
// passed to the second callback, and how often the block and header callbacks fired.
struct Recorder
{
    QStringList sent;
    QList<ReplyKind> states;
    int blocks = 0;
    int headers = 0;
};

struct Parsers
{
    // The lambdas capture this, so a Parsers has to stay where it was built; a copy would still
    // write into the original's Recorder. The send callback records the command and returns true,
    // so a send always succeeds here.
    Parsers()
        : parsers(state, {[this](const QString &c) {
                              rec.sent << c;
                              return true;
                          },
                          [this](ReplyKind k) { rec.states << k; }, [this] { ++rec.blocks; },
                          [this] {
                              ++rec.headers;
                          }})
    {
        // Set after construction. Tests that need a different prompt, or none, overwrite gPrompt
        // before parsing.
        state.gPrompt = kPrompt;
    }
    // Declared ahead of parsers so that state is already constructed when the ListingParsers
    // initializer receives it.
    SharedState state;
    Recorder rec;
    ListingParsers parsers;
};

// Seek ad rows in the sought column layout: ad number, rating, handle, base minutes, increment,
// rated, game type, then range and flags as one field.
const QString kAd5 = u"  5 1500 Alpha               1   0 rated   blitz               0-9999 m"_s;
// The "++++" rating is expected to read as -1, and the "(C)" handle is the one soughtListing
// expects to be flagged Computer.
const QString kAd12 = u" 12 ++++ Bravo(C)            2  12 unrated crazyhouse          0-9999 f"_s;
const QString kAd37 = u" 37 1830 Charlie             0   0 unrated untimed             0-9999 m"_s;
// The "P" after the rating pushes every later column one place to the right.
const QString kAd7 =
    u"  7 1650P Echo                5   0 rated   wild/fr             1500-1800 m"_s;
// An 18-character handle overruns its column and shifts the fields that follow.
const QString kAdLong =
    u"  9 2100 AbcdefghijklmnopqR   3   0 rated   blitz               0-9999 m"_s;
// A rating of 0 makes readSeekAd return false for this row.
const QString kAdNoRating =
    u" 14    0 Foxtrot             3   0 rated   blitz               0-9999 m"_s;

} // namespace

// Registers SeekAd so it can be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(SeekAd)

class TestListings : public QObject
{
    Q_OBJECT
private slots:
    // Each _data slot supplies the rows for the slot of the same name without the suffix.
    void seekAd_data();
    void seekAd();
    void soughtListing_data();
    void soughtListing();
    void soughtTableGrows();
    void gameListRows_data();
    void gameListRows();
    void gameListEnds_data();
    void gameListEnds();
    void realHistoryAndStored();
    void helpPages_data();
    void helpPages();
    void realHelpPage();
    void notes_data();
    void notes();
    void realNotes();
    void variables_data();
    void variables();
    void listingsThatNeverEnd();
};

// valid is the expected result of readSeekAd, and consoleTest is the expected result of
// zSoughtLine on the same line.
void TestListings::seekAd_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("consoleTest"); // zSoughtLine
    QTest::addColumn<SeekAd>("ad");
    QTest::newRow("rated blitz") << kAd5 << true << true
                                 << SeekAd{5,          1500,       u"Alpha"_s,    1,    0,
                                           u"rated"_s, u"blitz"_s, u"0-9999 m"_s, false};
    QTest::newRow("no rating, computer")
        << kAd12 << true << true
        << SeekAd{12,   -1, u"Bravo(C)"_s, 2, 12, u"unrated"_s, u"crazyhouse"_s, u"0-9999 f"_s,
                  false};
    // An untimed 0 0 ad is expected to come back with 240 base minutes and still be accepted.
    QTest::newRow("untimed takes 240 minutes and is valid with 0 0")
        << kAd37 << true << true
        << SeekAd{37, 1830, u"Charlie"_s, 240, 0, u"unrated"_s, u"untimed"_s, u"0-9999 m"_s, false};
    QTest::newRow("provisional mark shifts the columns by one")
        << kAd7 << true << true
        << SeekAd{7, 1650, u"Echo"_s, 5, 0, u"rated"_s, u"wild/fr"_s, u"1500-1800 m"_s, false};
    // readSeekAd handles the shifted columns, but zSoughtLine rejects this line, so the two tests
    // disagree here.
    QTest::newRow("long handle shifts the parser, not the console test")
        << kAdLong << true << false
        << SeekAd{9,          2100,       u"AbcdefghijklmnopqR"_s, 3,    0,
                  u"rated"_s, u"blitz"_s, u"0-9999 m"_s,           false};
    // Even though the line is rejected, every field is expected to be filled as parsed, rating 0
    // included.
    QTest::newRow("rating 0 is no ad")
        << kAdNoRating << false << false
        << SeekAd{14, 0, u"Foxtrot"_s, 3, 0, u"rated"_s, u"blitz"_s, u"0-9999 m"_s, false};
}

void TestListings::seekAd()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(bool, consoleTest);
    QFETCH(SeekAd, ad);
    const QString withEnd = line + u"\r\n"_s;
    SeekAd got;
    // The fields are compared after an invalid read as well, so readSeekAd is expected to leave
    // what it parsed in got.
    QCOMPARE(ListingParsers::readSeekAd(withEnd, true, got), valid);
    // Computer is not compared here; soughtListing checks it against the handle instead.
    QCOMPARE(got.AdNumber, ad.AdNumber);
    QCOMPARE(got.Rating, ad.Rating);
    QCOMPARE(got.Player, ad.Player);
    QCOMPARE(got.BaseMinutes, ad.BaseMinutes);
    QCOMPARE(got.IncSeconds, ad.IncSeconds);
    QCOMPARE(got.Rated, ad.Rated);
    QCOMPARE(got.GameType, ad.GameType);
    QCOMPARE(got.Extra, ad.Extra);
    QCOMPARE(ListingParsers::zSoughtLine(withEnd), consoleTest);
}

// hidden has one entry per batch piece, the appended prompt included; true means the parser
// emptied that piece. endsAt is the index of the "ads displayed." line.
void TestListings::soughtListing_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");
    QTest::addColumn<qsizetype>("endsAt");
    QTest::addColumn<QList<bool>>("hidden");
    QTest::newRow("four ads and the count line")
        << QStringList{kAd5, kAd12, kAd37, kAd7, u"4 ads displayed."_s} << 4 << qsizetype(4)
        << QList<bool>{true, true, true, true, true, false};
    // The count line's number replaces the count of ads read, so three parsed ads end up as 2.
    QTest::newRow("a count line below the ads lowers the count")
        << QStringList{kAd5, kAd12, kAd37, u"2 ads displayed."_s} << 2 << qsizetype(3)
        << QList<bool>{true, true, true, true, false};
    // The rejected rating-0 ad keeps its text, which leaves it visible, and takes no slot, so
    // kAd12 becomes the second ad.
    QTest::newRow("an invalid ad stays in the console and is not counted")
        << QStringList{kAd5, kAdNoRating, kAd12, u"2 ads displayed."_s} << 2 << qsizetype(3)
        << QList<bool>{true, false, true, true, false};
    QTest::newRow("one ad, counted in the singular")
        << QStringList{kAd5, u"1 ad displayed."_s} << 1 << qsizetype(1)
        << QList<bool>{true, true, false};
    // Unrelated text before the ads is left visible. The prompt after the count line is never
    // reached, so it stays visible too.
    QTest::newRow("other text is passed over")
        << QStringList{u"Bravo tells you: hi"_s, kAd5, u"1 ads displayed."_s} << 1 << qsizetype(2)
        << QList<bool>{false, true, true, false};
}

void TestListings::soughtListing()
{
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    QFETCH(qsizetype, endsAt);
    QFETCH(QList<bool>, hidden);
    Parsers p;
    LineBatch batch = batchOf(lines);
    const qsizetype end =
        runParser(batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zSoughtLines(b, i); });
    QCOMPARE(end, endsAt);
    QCOMPARE(p.state.gSeekAdCount, count);
    // An emptied piece is what the parser leaves behind for a line it took out of the console.
    QList<bool> isHidden;
    for (const QString &l : batch.lines)
        isHidden << l.isEmpty();
    QCOMPARE(isHidden, hidden);
    // Only the handle ending in "(C)" is expected to set Computer.
    for (int i = 0; i < count; ++i) {
        const SeekAd &ad = p.state.gSeekAds.at(i);
        QCOMPARE(ad.Computer, ad.Player == u"Bravo(C)");
    }
}

void TestListings::soughtTableGrows()
{
    // More ads than a small fixed table would hold are kept, up to a bound no real listing
    // reaches (three-digit ad numbers); a flood past it is hidden without growing the table.
    Parsers p;
    QStringList lines;
    // Replaces the three-character number column with n mod 1000, right-aligned to width 3.
    // Numbers 1 to 999 appear and then wrap, so 1000 becomes "  0" and 1001 becomes "  1".
    for (int n = 1; n <= 1200; ++n)
        lines << QString(kAd5).replace(0, 3, u"%1"_s.arg(n % 1000, 3));
    // There is neither a count line nor a prompt, so the listing never ends and runParser returns
    // -1.
    LineBatch batch = batchOf(lines, false);
    QCOMPARE(
        runParser(batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zSoughtLines(b, i); }),
        qsizetype(-1));
    // 1200 valid ads arrive, but only 1000 are kept.
    QCOMPARE(p.state.gSeekAdCount, 1000);
    QCOMPARE(p.state.gSeekAds.size(), qsizetype(1000));
    // Ads are stored in arrival order, so index 299 holds the ad numbered 300.
    QCOMPARE(p.state.gSeekAds.at(299).AdNumber, 300);
    // Lines past the bound are emptied as well, so the flood never reaches the console.
    for (const QString &line : batch.lines)
        QVERIFY2(line.isEmpty(), qPrintable(line));
}

// kind picks the parser: 0 history, 1 journal, 2 stored, the same value gameListRows stores in
// gGameListKind. Fixed-width fields keep their padding, as in "Zulu         ".
void TestListings::gameListRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields"); // F0..F10; "-" for a field the listing leaves
    // The date is expected as "Tue Feb 13, 21:07 24": the time zone is dropped and the year cut to
    // its last two digits.
    QTest::newRow("history")
        << 0 << u"12: - 1490 B 1712 Zulu          [ sr 15  10] C20 Mat Tue Feb 13, 21:07 PST 2024"_s
        << QStringList{u"12"_s,
                       u"-"_s,
                       u"B"_s,
                       u"1490"_s,
                       u"1712"_s,
                       u"-"_s,
                       u"Zulu         "_s,
                       u"sr 15  10"_s,
                       u"C20"_s,
                       u"Mat"_s,
                       u"Tue Feb 13, 21:07 24"_s};
    // "%03" is expected to fill F0 with "C", and "1-0" goes into F1 without its "\r\n". F2 and F10
    // are not written, so they keep the "-" filler.
    QTest::newRow("journal slot 03 is C, result without the line break")
        << 1 << u"%03: Alpha         1500    Beta          1600    [ sr 15  10] C20 Agr 1-0"_s
        << QStringList{u"C"_s,
                       u"1-0"_s,
                       u"-"_s,
                       u"1500"_s,
                       u"1600"_s,
                       u"Alpha        "_s,
                       u"Beta         "_s,
                       u"sr 15  10"_s,
                       u"C20"_s,
                       u"Agr"_s,
                       u"-"_s};
    // Stored rows put the move counts "39-39" into F1 and the padded "Y  " into F4, while F3 and
    // F5 are left untouched.
    QTest::newRow("stored")
        << 2 << u" 1: W Kilo          Y   [ br  2  12] 39-39 W35  C20 Wed Mar  6, 18:30 EST 2024"_s
        << QStringList{u" 1"_s,
                       u"39-39"_s,
                       u"W"_s,
                       u"-"_s,
                       u"Y  "_s,
                       u"-"_s,
                       u"Kilo         "_s,
                       u"br  2  12"_s,
                       u"C20"_s,
                       u"W35 "_s,
                       u"Wed Mar  6, 18:30 24"_s};
}

void TestListings::gameListRows()
{
    QFETCH(int, kind);
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    Parsers p;
    // Filling F with "-" first makes any field the parser skips show up as "-" in the expected
    // list.
    for (QString &f : p.state.gGameList[0].F)
        f = u"-"_s; // what an earlier listing left
    p.state.gGameListKind = kind;
    // Each parser gets a single terminated row. A row on its own never ends a listing, so every
    // kind must return false.
    const bool ended = kind == 0   ? p.parsers.zHistoryLines(line + u"\r\n"_s)
                       : kind == 1 ? p.parsers.zJournalLines(line + u"\r\n"_s)
                                   : p.parsers.zStoredLines(line + u"\r\n"_s);
    QVERIFY(!ended);
    QCOMPARE(p.state.gGameListCount, 1);
    QCOMPARE(QStringList(p.state.gGameList[0].F.begin(), p.state.gGameList[0].F.end()), fields);
}

void TestListings::gameListEnds_data()
{
    // The prompt is the only unterminated piece, so a "fics% \r\n" line is text, not the prompt.
    QTest::addColumn<QStringList>("lines"); // with their line ends as they arrive
    QTest::addColumn<qsizetype>("endsAt");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("notice"); // what the server said instead of a listing
    const QString row =
        u" 5: + 1500 W 1600 Opponent      [ br  5   0] B01 Res Mon Jan  1, 12:00 EST 2024\r\n"_s;
    const QString noPlayer = u"There is no player matching the name zzz.\r\n"_s;
    const QString arrival = u"Notification: Bob has arrived.\r\n"_s;
    QStringList twelve{u"History for Alpha:\r\n"_s};
    for (int i = 0; i < 12; ++i)
        twelve << row;
    // A header, twelve rows and the prompt make 14 pieces. The prompt at index 13 ends the
    // listing, and only ten rows are kept.
    QTest::newRow("twelve entries keep the first ten")
        << (twelve << kPrompt) << qsizetype(13) << 10 << u"Alpha"_s << QString();
    // The "has no games" line does not end the listing by itself; the prompt at index 1 does.
    QTest::newRow("no games: the prompt ends it, nothing to say")
        << QStringList{u"Alpha has no history games.\r\n"_s, kPrompt} << qsizetype(1) << 0
        << QString() << QString();
    QTest::newRow("a prompt with a line break does not end it")
        << QStringList{u"History for Bob:\r\n"_s, row, u"fics% \r\n"_s} << qsizetype(-1) << 1
        << u"Bob"_s << QString();
    // An empty name after "History for " sets no player, so the header callback must not fire.
    QTest::newRow("a colon right after the title names nobody")
        << QStringList{u"History for :\r\n"_s, kPrompt} << qsizetype(1) << 0 << QString()
        << QString();
    // The notice is stored with its "\r\n". The blank line ahead of it is passed over, and the
    // prompt at index 2 ends the listing.
    QTest::newRow("no such player: the server's words are kept")
        << QStringList{u"\r\n"_s, noPlayer, kPrompt} << qsizetype(2) << 0 << QString() << noPlayer;
    // The arrival notice is skipped, and the header that follows still names Alpha.
    QTest::newRow("a line before a header without entries is not the reply")
        << QStringList{arrival, u"History for Alpha:\r\n"_s, kPrompt} << qsizetype(2) << 0
        << u"Alpha"_s << QString();
    QTest::newRow("a line before \"has no games\" is not the reply")
        << QStringList{arrival, u"Alpha has no history games.\r\n"_s, kPrompt} << qsizetype(2) << 0
        << QString() << QString();
    // The column titles are not treated as a header, yet the row after them is counted. No player
    // is set.
    QTest::newRow("column titles of a listing without its header are not the reply")
        << QStringList{u"                  Opponent      Type         ECO End Date\r\n"_s, row,
                       kPrompt}
        << qsizetype(2) << 1 << QString() << QString();
}

void TestListings::gameListEnds()
{
    QFETCH(QStringList, lines);
    QFETCH(qsizetype, endsAt);
    QFETCH(int, count);
    QFETCH(QString, player);
    QFETCH(QString, notice);
    Parsers p;
    LineBatch batch;
    batch.lines = lines;
    // zHistoryLines is given only the line text, not the batch. It reports the end through its
    // return value alone.
    const qsizetype end = runParser(
        batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zHistoryLines(b.lines.at(i)); });
    QCOMPARE(end, endsAt);
    QCOMPARE(p.state.gGameListCount, count);
    QCOMPARE(p.state.gGameListPlayer, player);
    QCOMPARE(p.state.gameListNotice, notice);
    // The header callback is expected to fire exactly once when a player was named, and never
    // otherwise.
    QCOMPARE(p.rec.headers, player.isEmpty() ? 0 : 1);
}

void TestListings::realHistoryAndStored()
{
    const QString file = u"history-journal-stored.txt"_s;
    if (realdata::ficsLines(file).isEmpty())
        QSKIP("needs ../shared/realdata/fics-samples/history-journal-stored.txt");
    // A sample runs until an empty line, or until a line that begins with one of the two control
    // characters tested here.
    const auto blockEnd = [](const QString &l) {
        return l.isEmpty() || l.startsWith(u'\x15') || l.startsWith(u'\x17');
    };
    {
        Parsers p;
        LineBatch batch = batchOf(sample(file, u"History for TibetianTick:"_s, blockEnd));
        // Twelve sample lines plus the appended prompt; the listing must end at the prompt, index
        // 12.
        QCOMPARE(batch.count(), 13);
        QCOMPARE(
            runParser(batch, [&](LineBatch &b,
                                 qsizetype i) { return p.parsers.zHistoryLines(b.lines.at(i)); }),
            qsizetype(12));
        QCOMPARE(p.state.gGameListPlayer, u"TibetianTick"_s);
        QCOMPARE(p.state.gGameListCount, 10);
        const auto &first = p.state.gGameList[0].F;
        QCOMPARE(first[0], u"65"_s);
        QCOMPARE(first[1], u"+"_s);
        QCOMPARE(first[3], u"1677"_s);
        QCOMPARE(first[2], u"B"_s);
        QCOMPARE(first[4], u"1595"_s);
        QCOMPARE(first[6], u"SacredVision "_s);
        QCOMPARE(first[7], u"sr 30  30"_s);
        QCOMPARE(first[8], u"B07"_s);
        QCOMPARE(first[9], u"Res"_s);
        QCOMPARE(first[10], u"Sat Aug 16, 19:15 03"_s);
        // Fields of an unrated row keep their fixed width, so the rating reads "   0" and the ECO
        // "---".
        const auto &unrated = p.state.gGameList[4].F;
        QCOMPARE(unrated[3], u"   0"_s);
        QCOMPARE(unrated[8], u"---"_s);
        QCOMPARE(unrated[9], u"Exp"_s);
        QCOMPARE(p.state.gGameList[9].F[1], u"="_s);
    }
    {
        Parsers p;
        // The kind is set before the stored lines are fed in, as the dispatcher would set it, to
        // match the stored parser.
        p.state.gGameListKind = 2;
        LineBatch batch = batchOf(sample(file, u"Stored games for FlixxG:"_s, blockEnd));
        // The end index is not checked here; only the collected row and player are.
        runParser(batch,
                  [&](LineBatch &b, qsizetype i) { return p.parsers.zStoredLines(b.lines.at(i)); });
        QCOMPARE(p.state.gGameListPlayer, u"FlixxG"_s);
        QCOMPARE(p.state.gGameListCount, 1);
        const auto &row = p.state.gGameList[0].F;
        QCOMPARE(row[0], u" 1"_s);
        QCOMPARE(row[2], u"W"_s);
        QCOMPARE(row[6], u"Schoon       "_s);
        QCOMPARE(row[4], u"  Y"_s);
        QCOMPARE(row[7], u"su 15   0"_s);
        QCOMPARE(row[1], u"39-39"_s);
        QCOMPARE(row[9], u"B5  "_s);
        QCOMPARE(row[8], u"D00"_s);
        QCOMPARE(row[10], u"Fri Oct  2, 09:49 20"_s);
    }
}

void TestListings::helpPages_data()
{
    // prompt replaces gPrompt for each row. nexts is how many "Next" commands must be sent, and
    // also the expected gHelpBlocks.
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qsizetype>("endsAt");
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<int>("nexts");
    // The "Type [next]" line is left out of the page. The parser sends Next, skips the prompt that
    // follows it, and ends at the last prompt, index 6.
    QTest::newRow("two blocks: the prompt after Next is skipped")
        << kPrompt
        << QStringList{u"mate\r\n"_s,
                       u"\r\n"_s,
                       u"Usage: first block text\r\n"_s,
                       u"Type [next] to see next page.\r\n"_s,
                       kPrompt,
                       u"second block text\r\n"_s,
                       kPrompt}
        << qsizetype(6)
        << QStringList{u"mate\r\n"_s, u"\r\n"_s, u"Usage: first block text\r\n"_s,
                       u"second block text\r\n"_s}
        << 1;
    // The "No help available" line ends the listing at index 0 and is still kept as the page's
    // only line.
    QTest::newRow("no help available ends at once")
        << kPrompt << QStringList{u"No help available on xyz.\r\n"_s, kPrompt} << qsizetype(0)
        << QStringList{u"No help available on xyz.\r\n"_s} << 0;
    // With no prompt learned, the first line ends the listing and nothing is collected.
    QTest::newRow("no prompt learned: the first line ends the page")
        << QString() << QStringList{u"mate\r\n"_s, u"text\r\n"_s} << qsizetype(0) << QStringList{}
        << 0;
}

void TestListings::helpPages()
{
    QFETCH(QString, prompt);
    QFETCH(QStringList, lines);
    QFETCH(qsizetype, endsAt);
    QFETCH(QStringList, page);
    QFETCH(int, nexts);
    Parsers p;
    p.state.gPrompt = prompt;
    // The Help reply is marked as awaited before parsing. Each Next must record Help again through
    // the second callback.
    p.state.setAwaiting(ReplyKind::Help, true);
    LineBatch batch;
    batch.lines = lines;
    QCOMPARE(
        runParser(batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zHandleHelp(b, i); }),
        endsAt);
    // gHelpLines can hold more entries than the page; only the first gHelpLineCount of them count.
    QCOMPARE(p.state.gHelpLines.mid(0, p.state.gHelpLineCount), page);
    QCOMPARE(p.rec.sent, QStringList(nexts, u"Next"_s));
    QCOMPARE(p.rec.states, QList<ReplyKind>(nexts, ReplyKind::Help));
    QCOMPARE(p.state.gHelpBlocks, nexts);
}

void TestListings::realHelpPage()
{
    QStringList lines = realdata::ficsLines(u"help.txt"_s);
    if (lines.isEmpty())
        QSKIP("needs ../shared/realdata/fics-samples/help.txt");
    // The pasted reply: from the first line of the page to the end of its last block; the user's
    // "next" after each prompt is the echo of what was typed, so the server sent the prompt.
    const qsizetype from = lines.indexOf(
        u"{-  Style 12 is a type of machine parseable output that many of the FICS"_s);
    const qsizetype to = lines.indexOf(u"Special information for bughouse games"_s);
    QVERIFY(from >= 0 && to > from);
    lines = lines.mid(from, to - from + 1);
    // Drops the four characters in front of the page's first line so it matches what the server
    // sends.
    lines[0].remove(0, 4);
    LineBatch batch;
    QStringList expected;
    for (const QString &l : lines) {
        // Each echoed "fics% next" stands for a prompt the server sent, so it is fed as the
        // unterminated prompt.
        if (l == u"fics% next") {
            batch.lines << kPrompt;
            continue;
        }
        batch.lines << l + u"\r\n"_s;
        // Lines that invite "next" are excluded, since the parser keeps them out of the page.
        if (!l.contains(u"Type [next]"))
            expected << l + u"\r\n"_s;
    }
    // The closing prompt ends the page, so the expected end is the batch's last index.
    batch.lines << kPrompt;
    Parsers p;
    QCOMPARE(
        runParser(batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zHandleHelp(b, i); }),
        batch.count() - 1);
    QCOMPARE(p.rec.sent, (QStringList{u"Next"_s, u"Next"_s}));
    QCOMPARE(p.state.gHelpBlocks, 2);
    QCOMPARE(p.state.gHelpLines.mid(0, p.state.gHelpLineCount), expected);
}

void TestListings::notes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<qsizetype>("endsAt");
    // Ten empty slots, where note n lives at index n - 1.
    QStringList none(10);
    QStringList three = none;
    three[2] = u"my note"_s;
    QTest::newRow("note 3") << QStringList{u" 3: my note\r\n"_s, kPrompt} << three << qsizetype(1);
    QStringList fixture = none;
    fixture[0] = u"First note text"_s;
    fixture[1] = u"Second note here"_s;
    fixture[9] = u"Tenth note text"_s;
    // The finger header and info lines are not notes. "10:" fills the tenth slot, and the prompt
    // at index 7 ends the reply.
    QTest::newRow("finger with notes 1, 2 and 10")
        << QStringList{u"Finger of Alpha:\r\n"_s,
                       u"\r\n"_s,
                       u"On for: 5 mins   Idle: 0 secs\r\n"_s,
                       u"\r\n"_s,
                       u" 1: First note text\r\n"_s,
                       u" 2: Second note here\r\n"_s,
                       u"10: Tenth note text\r\n"_s,
                       kPrompt}
        << fixture << qsizetype(7);
    // Numbers outside 1 to 10 leave every slot empty, but the lines still belong to the reply that
    // the prompt ends.
    QTest::newRow("numbers outside 1 to 10 are no notes")
        << QStringList{u"12: twelve\r\n"_s, u" 0: zero note\r\n"_s, u"-1: minus one\r\n"_s, kPrompt}
        << none << qsizetype(3);
}

void TestListings::notes()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notes);
    QFETCH(qsizetype, endsAt);
    Parsers p;
    LineBatch batch;
    batch.lines = lines;
    QCOMPARE(
        runParser(batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zNotesLines(b, i); }),
        endsAt);
    QCOMPARE(QStringList(p.state.gNotes.begin(), p.state.gNotes.end()), notes);
    // Every piece up to and including the one that ended the listing must have been emptied.
    for (qsizetype i = 0; i <= endsAt; ++i)
        QVERIFY2(batch.lines.at(i).isEmpty(), "every line of the reply is hidden");
}

void TestListings::realNotes()
{
    const QString file = u"finger-notes.txt"_s;
    // The sample stops at the next "Finger of" line, so only one finger reply is fed.
    const QStringList lines = sample(file, u"Finger of TibetianTick:"_s,
                                     [](const QString &l) { return l.startsWith(u"Finger of "); });
    if (lines.isEmpty())
        QSKIP("needs ../shared/realdata/fics-samples/finger-notes.txt");
    Parsers p;
    LineBatch batch = batchOf(lines);
    QCOMPARE(
        runParser(batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zNotesLines(b, i); }),
        batch.count() - 1);
    QCOMPARE(p.state.gNotes[0], u"Mulling over the board in Indiana, USA (EST == GMT-5)"_s);
    QCOMPARE(p.state.gNotes[5],
             u"mrbishop tells you: You need the guts of a burglar to play that defense."_s);
    // A line made only of dashes is still stored as a note's text.
    QCOMPARE(p.state.gNotes[7],
             u"--------------------------------------------------------------------------"_s);
    // The ninth slot stays empty, so only the notes that are present are filled.
    QCOMPARE(p.state.gNotes[8], QString());
}

void TestListings::variables_data()
{
    // kept holds indices into the list built in variables(): 2 and 3 are the setting rows and 5 is
    // the "Prompt:" line. The header and the blank lines never go into gVarsText.
    QTest::addColumn<bool>("promptLine"); // the listing has its "Prompt:" line
    QTest::addColumn<QStringList>("before"); // lines ahead of the listing's header
    QTest::addColumn<qsizetype>("endsAt"); // counted from the header
    QTest::addColumn<QList<int>>("kept"); // the lines collected into gVarsText, from the header
    // The "Prompt:" line at index 5 ends the listing and is kept as part of the text.
    QTest::newRow("ends at its Prompt: line")
        << true << QStringList{} << qsizetype(5) << QList<int>{2, 3, 5};
    // With the "Prompt:" line removed, the prompt moves up to index 5 and ends the listing there.
    QTest::newRow("without a Prompt: line, ends at the prompt")
        << false << QStringList{} << qsizetype(5) << QList<int>{2, 3};
    // The prompt after an earlier command arrives first: the listing is still to come.
    QTest::newRow("a prompt ahead of the header does not end it")
        << false << QStringList{kPrompt} << qsizetype(5) << QList<int>{2, 3};
}

void TestListings::variables()
{
    QFETCH(bool, promptLine);
    QFETCH(QStringList, before);
    QStringList lines{u"Variable settings of Alpha:\r\n"_s,
                      u"\r\n"_s,
                      u"time=2       private=0     shout=1         pin=0           style=12\r\n"_s,
                      u"inc=12       jprivate=0    cshout=1        notifiedby=0    flip=0\r\n"_s,
                      u"\r\n"_s,
                      u"Prompt: fics%\r\n"_s,
                      kPrompt};
    if (!promptLine)
        lines.removeAt(5);
    Parsers p;
    // Starting from stale text checks that a new listing replaces gVarsText rather than adding to
    // it.
    p.state.gVarsText = u"old listing"_s;
    LineBatch batch;
    batch.lines = before + lines;
    const qsizetype header = before.size();
    QFETCH(qsizetype, endsAt);
    QCOMPARE(
        runParser(batch, [&](LineBatch &b, qsizetype i) { return p.parsers.zVarsLines(b, i); }),
        header + endsAt);
    QString text;
    QFETCH(QList<int>, kept);
    for (int i : kept)
        text += lines.at(i);
    QCOMPARE(p.state.gVarsText, text);
    // What came before the header goes to the console; every line from it to the end stays
    // out, the prompt that ended it included.
    QCOMPARE(batch.lines.mid(0, header), before);
    for (qsizetype i = 0; i <= endsAt; ++i)
        QVERIFY(batch.lines.at(header + i).isEmpty() || lines.at(i) == u"\r\n"_s);
}

void TestListings::listingsThatNeverEnd()
{
    // A server that floods a help page or a variables listing without its end: what is kept
    // stops growing at a bound, and the listing's lines are still taken.
    const QStringList flood(30000, u"time=2       private=0     shout=1         pin=0\r\n"_s);
    Parsers p;
    p.state.gPrompt = u"fics% "_s;
    p.state.setAwaiting(ReplyKind::Help, true);
    LineBatch help;
    help.lines = flood;
    QCOMPARE(
        runParser(help, [&](LineBatch &b, qsizetype i) { return p.parsers.zHandleHelp(b, i); }),
        qsizetype(-1));
    // The help page stops collecting at 20000 lines, and the list itself does not grow past that.
    QCOMPARE(p.state.gHelpLineCount, 20000);
    QCOMPARE(p.state.gHelpLines.size(), qsizetype(20000));

    // The same Parsers is reused; the help state left over from the first flood does not prevent
    // vars lines from being taken.
    LineBatch vars;
    vars.lines = flood;
    QCOMPARE(runParser(vars, [&](LineBatch &b, qsizetype i) { return p.parsers.zVarsLines(b, i); }),
             qsizetype(-1));
    // The collected text is bounded at 64 KiB and keeps the start of the flood. Every line is
    // expected to be emptied, even though no header arrived.
    QVERIFY(p.state.gVarsText.size() <= 64 * 1024);
    QVERIFY(p.state.gVarsText.startsWith(flood.first()));
    for (const QString &line : vars.lines)
        QVERIFY(line.isEmpty());
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestListings)
#include "tst_listings.moc"
