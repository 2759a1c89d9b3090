/*
 * Checks the logic behind the seek chart: a cell size and time scale figured from the window, the
 * frame lines laid out from them, each seek ad placed as a marker with a colour and a fill,
 * markers that land on one cell stacked, hit testing, the player name for the menu, the status and
 * caption text, and the polling timer's steps. Most tests build ads with ad and a frame with
 * frameFor, which chains figureCell into layoutFrame. Marker centres are compared as multiples of
 * the cell, and placeAds takes the ad vector by reference because it rewrites an unrated -1 rating
 * to 0.
 */
#include <QTest>

#include "tools/logic/seekchart.h"

using namespace Qt::StringLiterals;
using seekchart::Frame;
using seekchart::Marker;

namespace {

// Sets just the timing, rating, rated text, game type and computer flag; the defaults give a rated
// human blitz ad.
SeekAd ad(int base, int inc, int rating, const QString &rated = u"rated"_s,
          const QString &type = u"blitz"_s, bool computer = false)
{
    SeekAd a;
    a.BaseMinutes = base;
    a.IncSeconds = inc;
    a.Rating = rating;
    a.Rated = rated;
    a.GameType = type;
    a.Computer = computer;
    return a;
}

// xp is passed to layoutFrame; the frame rows show it adds 105 twips to the fitted height.
Frame frameFor(int width, int height, bool xp = false)
{
    const seekchart::CellScale s = seekchart::figureCell(width, height);
    return seekchart::layoutFrame(s.cell, s.timeScale, xp);
}

using Centres = QList<QPoint>;

// Keeps only the centres, so placement compares positions apart from colour and fill.
QList<QPoint> centresOf(const QList<Marker> &markers)
{
    QList<QPoint> out;
    for (const Marker &m : markers)
        out << QPoint(m.x, m.y);
    return out;
}

} // namespace

class TestSeekChart : public QObject
{
    Q_OBJECT
private slots:
    void frame_data();
    void frame();
    void placement_data();
    void placement();
    void stacking_data();
    void stacking();
    void colours_data();
    void colours();
    void unratedBecomesZero();
    void hit_data();
    void hit();
    void menuPlayer_data();
    void menuPlayer();
    void statusAndCaption();
    void poll_data();
    void poll();
};

void TestSeekChart::frame_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("xp");
    QTest::addColumn<int>("cell");
    QTest::addColumn<double>("timeScale");
    QTest::addColumn<QList<int>>("lines"); // half cell, 3-min x, 15-min x, right x, bottom y, top y
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<double>("statusPoints");

    // For 6000 by 5000 the cell is 165 and its half 82.5 rounds to the even 82; statusPoints is
    // the width over 645 here, but 10.0 for the two wide windows, so it is capped at 10.
    QTest::newRow("6000 x 5000") << 6000 << 5000 << false << 165 << 7.92668
                                 << QList<int>{82, 1898, 3878, 5850, 4208, 263} << QSize(6000, 4988)
                                 << 6000 / 645.0;
    QTest::newRow("XP style adds 105 to the height")
        << 6000 << 5000 << true << 165 << 7.92668 << QList<int>{82, 1898, 3878, 5850, 4208, 263}
        << QSize(6000, 5093) << 6000 / 645.0;
    QTest::newRow("12000 x 9000, half cell 157.5 rounds to even")
        << 12000 << 9000 << false << 315 << 8.45533 << QList<int>{158, 3622, 8032, 11850, 8032, 503}
        << QSize(12000, 8812) << 10.0;
    QTest::newRow("60000 x 20000: lines beyond 32767 twips")
        << 60000 << 20000 << false << 750 << 18.75758
        << QList<int>{375, 17625, 40125, 59850, 19125, 1197} << QSize(60000, 19905) << 10.0;
    // The fitted height of 1545 is well above the asked 1000, because the height is raised before
    // the cell is figured.
    QTest::newRow("a height below 1600 is raised: cell 30")
        << 4000 << 1000 << false << 30 << 30.61133 << QList<int>{15, 1095, 2565, 3850, 765, 48}
        << QSize(4000, 1545) << 4000 / 645.0;
}

void TestSeekChart::frame()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, xp);
    QFETCH(int, cell);
    QFETCH(double, timeScale);
    QFETCH(QList<int>, lines);
    QFETCH(QSize, fitted);
    QFETCH(double, statusPoints);

    const seekchart::CellScale s = seekchart::figureCell(width, height);
    QCOMPARE(s.cell, cell);
    // timeScale is compared within 1e-5 because the expected values are written to five decimals;
    // everything else must match exactly.
    QVERIFY2(std::abs(s.timeScale - timeScale) < 1e-5, qPrintable(QString::number(s.timeScale)));
    QCOMPARE(s.statusPoints, statusPoints);
    const Frame f = seekchart::layoutFrame(s.cell, s.timeScale, xp);
    // All six line positions are compared as one list, in the order the column comment gives.
    QCOMPARE((QList<int>{f.halfCell, f.x3, f.x15, f.rightX, f.bottomY, f.topY}), lines);
    QCOMPARE(QSize(f.outerWidth, f.outerHeight), fitted);
}

void TestSeekChart::placement_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("cell"); // every marker's width and height
    QTest::addColumn<Centres>("centres");

    // The ads: (1, 0) 1500; (2, 12) 1800, t = 10; (3, 0) 1200, right of the 3-minute line;
    // (15, 0) 1400; (0, 1) 2000, t = 0.667, column 0; (120, 0) pulled back from column 41;
    // untimed (240, 0) unrated; 3000 in row 2; (10, 0) at 600 in row 25.
    QTest::newRow("6000 x 5000") << QSize(6000, 5000) << 165
                                 << Centres{{495, 2475},  {3465, 1980}, {1980, 3135},
                                            {3960, 2640}, {0, 1650},    {5610, 2475},
                                            {5610, 4125}, {2640, 330},  {3465, 4125}};
    // Rows depend only on the rating and repeat in every window: 4725 / 315 = 15 as 2475 / 165 =
    // 15. Columns past the 3-minute line follow the time scale, so they differ between sizes.
    QTest::newRow("12000 x 9000") << QSize(12000, 9000) << 315
                                  << Centres{{945, 4725},   {6930, 3780}, {3780, 5985},
                                             {8190, 5040},  {0, 3150},    {11655, 4725},
                                             {11655, 7875}, {5355, 630},  {6930, 7875}};
    // The lightning ad that falls in column 0 elsewhere is at x = 30 here, one cell in, while the
    // other rows stay 15, 12, 19, 16, 10, 15, 25, 2 and 25.
    QTest::newRow("cell 30: a column of -1 or less becomes 1")
        << QSize(4000, 1000) << 30
        << Centres{{90, 450},   {2190, 360}, {1110, 570}, {2580, 480}, {30, 300},
                   {3810, 450}, {3810, 750}, {1560, 60},  {2190, 750}};
    QTest::newRow("4000 pixels wide: centres beyond 32767 twips")
        << QSize(60000, 20000) << 750
        << Centres{{2250, 11250},  {34500, 9000},  {18000, 14250}, {40500, 12000}, {750, 7500},
                   {59250, 11250}, {59250, 18750}, {24750, 1500},  {34500, 18750}};
}

void TestSeekChart::placement()
{
    QFETCH(QSize, window);
    QFETCH(int, cell);
    QFETCH(Centres, centres);
    // Humans, computers and variants, rated and not: the colour and the fill follow the ad,
    // whatever the window's size.
    std::vector<SeekAd> ads{ad(1, 0, 1500),
                            ad(2, 12, 1800, u"unrated"_s, u"crazyhouse"_s, true),
                            ad(3, 0, 1200, u"rated"_s, u"blitz"_s, true),
                            ad(15, 0, 1400, u"unrated"_s, u"standard"_s),
                            ad(0, 1, 2000, u"rated"_s, u"lightning"_s),
                            ad(120, 0, 1500, u"rated"_s, u"standard"_s, true),
                            ad(240, 0, -1, u"unrated"_s, u"untimed"_s),
                            ad(5, 0, 3000, u"rated"_s, u"wild/fr"_s),
                            ad(10, 0, 600, u"unrated"_s, u"standard"_s, true)};
    const QList<std::pair<int, bool>> looks{
        {seekchart::kTeal, true},  {seekchart::kMagenta, false}, {seekchart::kRed, true},
        {seekchart::kTeal, false}, {seekchart::kTeal, true},     {seekchart::kRed, true},
        {seekchart::kTeal, false}, {seekchart::kMagenta, true},  {seekchart::kRed, false}};
    const Frame f = frameFor(window.width(), window.height());
    QCOMPARE(f.cell, cell);
    const QList<Marker> markers = seekchart::placeAds(ads, f);
    QCOMPARE(centresOf(markers), centres);
    QList<std::pair<int, bool>> drawn;
    for (const Marker &m : markers) {
        // Every marker must lie inside the plotting area, from 0 to the right and bottom frame
        // lines, whatever the window size.
        QVERIFY(m.x >= 0 && m.x <= f.rightX);
        QVERIFY(m.y >= 0 && m.y <= f.bottomY);
        // The colour and fill are collected in ad order and must match looks, which doesn't change
        // with the window size.
        drawn << std::pair{m.bgr, m.filled};
    }
    QCOMPARE(drawn, looks);
}

void TestSeekChart::stacking_data()
{
    QTest::addColumn<QList<int>>("ratings"); // all (0, 2): column 5 in the 6000 x 5000 chart
    QTest::addColumn<QList<int>>("rows");

    // Markers are placed in order, and one landing on an occupied cell moves up one row, so three
    // equal ratings take rows 10, 9 and 8.
    QTest::newRow("three on one cell climb one row each")
        << QList<int>{2000, 2000, 2000} << QList<int>{10, 9, 8};
    // The third ad finds row 10 taken and climbs to 9, where it stays although the 2100 ad already
    // holds row 9.
    QTest::newRow("a later ad is compared at its row of the moment")
        << QList<int>{2100, 2000, 2000} << QList<int>{9, 10, 9};
    // Each ad ends one row above the one before and the fourth reaches row -1, so rows are not
    // held at 0 while stacking.
    QTest::newRow("crowded top row climbs off the chart")
        << QList<int>{2800, 2900, 3000, 2800} << QList<int>{2, 1, 0, -1};
}

void TestSeekChart::stacking()
{
    QFETCH(QList<int>, ratings);
    QFETCH(QList<int>, rows);
    std::vector<SeekAd> ads;
    for (int r : ratings)
        ads.push_back(ad(0, 2, r));
    const Frame f = frameFor(6000, 5000);
    const QList<Marker> markers = seekchart::placeAds(ads, f);
    QList<int> got;
    for (const Marker &m : markers) {
        // Every ad has the same time, 0 minutes plus 2 seconds, so every x must be column 5
        // whatever the rating.
        QCOMPARE(m.x, 5 * f.cell);
        // Integer division turns the centre back into a row, which works because centres sit on
        // multiples of the cell.
        got << m.y / f.cell;
    }
    QCOMPARE(got, rows);
}

void TestSeekChart::colours_data()
{
    QTest::addColumn<QString>("rated");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("computer");
    QTest::addColumn<int>("bgr");
    QTest::addColumn<bool>("filled");

    QTest::newRow("human rated blitz: teal disc")
        << u"rated"_s << u"blitz"_s << false << seekchart::kTeal << true;
    QTest::newRow("computer rated: red disc")
        << u"rated"_s << u"blitz"_s << true << seekchart::kRed << true;
    // A variant's magenta wins over a computer's red, and being unrated makes it a ring rather
    // than a disc.
    QTest::newRow("computer unrated crazyhouse: magenta ring")
        << u"unrated"_s << u"crazyhouse"_s << true << seekchart::kMagenta << false;
    QTest::newRow("wild/fr rated: magenta disc")
        << u"rated"_s << u"wild/fr"_s << false << seekchart::kMagenta << true;
    // Variants are told by the game type regardless of case, so "WILD" counts while the three
    // letters "wil" don't.
    QTest::newRow("upper case WILD is a variant")
        << u"rated"_s << u"WILD"_s << false << seekchart::kMagenta << true;
    QTest::newRow("bughouse, fischerandom, suicide, style")
        << u"rated"_s << u"Bughouse"_s << false << seekchart::kMagenta << true;
    QTest::newRow("three letters are no variant")
        << u"rated"_s << u"wil"_s << false << seekchart::kTeal << true;
    // A disc is drawn only when the rated text equals "rated" exactly, so "Rated" draws a ring.
    QTest::newRow("\"Rated\" is not exactly rated: ring")
        << u"Rated"_s << u"standard"_s << false << seekchart::kTeal << false;
    QTest::newRow("untimed unrated: teal ring")
        << u"unrated"_s << u"untimed"_s << false << seekchart::kTeal << false;
}

void TestSeekChart::colours()
{
    QFETCH(QString, rated);
    QFETCH(QString, type);
    QFETCH(bool, computer);
    QFETCH(int, bgr);
    QFETCH(bool, filled);
    std::vector<SeekAd> ads{ad(5, 0, 1500, rated, type, computer)};
    const QList<Marker> markers = seekchart::placeAds(ads, frameFor(6000, 5000));
    QCOMPARE(markers.size(), 1);
    QCOMPARE(markers[0].bgr, bgr);
    QCOMPARE(markers[0].filled, filled);
}

void TestSeekChart::unratedBecomesZero()
{
    // After placeAds the -1 of the first ad has become 0 in the caller's vector, while 1500 is
    // left alone.
    std::vector<SeekAd> ads{ad(2, 12, -1), ad(2, 12, 1500)};
    seekchart::placeAds(ads, frameFor(6000, 5000));
    QCOMPARE(ads[0].Rating, 0);
    QCOMPARE(ads[1].Rating, 1500);
}

void TestSeekChart::hit_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<qsizetype>("found");

    // Markers at (495, 2475) twice (the first wins) and (3465, 1980); cell 165.
    QTest::newRow("centre") << QPointF(495, 2475) << qsizetype(0);
    QTest::newRow("just inside half a cell") << QPointF(577, 2475) << qsizetype(0);
    // The test is strict: 577 is 82 from the centre and inside, 577.5 is 82.5, exactly half the
    // 165 cell, and outside.
    QTest::newRow("exactly half a cell is outside") << QPointF(577.5, 2475) << qsizetype(-1);
    QTest::newRow("half a cell above is outside") << QPointF(495, 2392.5) << qsizetype(-1);
    // 82 away on both axes still hits, about 116 from the centre as the crow flies, so the hit
    // area is a square, not a circle.
    QTest::newRow("corner inside both ways") << QPointF(413, 2393) << qsizetype(0);
    QTest::newRow("between markers") << QPointF(2000, 2200) << qsizetype(-1);
    // The two first markers share a centre and index 0 wins; (3500, 2000) is 35 and 20 from the
    // third marker, giving 2, and a miss gives -1.
    QTest::newRow("second marker") << QPointF(3500, 2000) << qsizetype(2);
}

void TestSeekChart::hit()
{
    QFETCH(QPointF, point);
    QFETCH(qsizetype, found);
    const QList<Marker> markers{{495, 2475, true, 0}, {495, 2475, true, 0}, {3465, 1980, true, 0}};
    QCOMPARE(seekchart::hitTest(markers, point.x(), point.y(), 165), found);
}

void TestSeekChart::menuPlayer_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("selected");
    QTest::newRow("computer title cut") << u"Bravo(C)"_s << u"Bravo"_s;
    QTest::newRow("plain handle") << u"Alpha"_s << u"Alpha"_s;
    // A "(" is cut only from index 2 on: "(C)x" and "A(C)" keep theirs at 0 and 1, while "Ab(C)"
    // is cut at 2.
    QTest::newRow("bracket first stays whole") << u"(C)x"_s << u"(C)x"_s;
    QTest::newRow("bracket second stays whole") << u"A(C)"_s << u"A(C)"_s;
    QTest::newRow("bracket third cuts") << u"Ab(C)"_s << u"Ab"_s;
    // With two titles the cut happens at the first "(", so everything after it goes.
    QTest::newRow("two titles cut at the first") << u"Mainflame(C)(TM)"_s << u"Mainflame"_s;
}

void TestSeekChart::menuPlayer()
{
    QFETCH(QString, player);
    QFETCH(QString, selected);
    QCOMPARE(seekchart::menuPlayer(player), selected);
}

void TestSeekChart::statusAndCaption()
{
    SeekAd a = ad(1, 0, 1500, u"rated"_s, u"blitz"_s);
    a.Player = u"Alpha"_s;
    a.Extra = u"0-9999 m"_s;
    // The status reads player, rating in brackets, "seeks", game type, base minutes, increment,
    // the rated text and the extra text.
    QCOMPARE(seekchart::statusText(a), u"Alpha (1500) seeks blitz 1 0 rated 0-9999 m"_s);
    a.Rating = -1;
    // statusText prints the rating as it stands, -1 included; only placeAds turns -1 into 0.
    QCOMPARE(seekchart::statusText(a), u"Alpha (-1) seeks blitz 1 0 rated 0-9999 m"_s);
    // The count goes in as given, with "Ads" for 0 as for 201.
    QCOMPARE(seekchart::caption(0), u"Seek Graph (0 Ads)"_s);
    QCOMPARE(seekchart::caption(201), u"Seek Graph (201 Ads)"_s);
}

void TestSeekChart::poll_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("awaiting");
    QTest::addColumn<int>("unanswered"); // polls in a row that no listing answered
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("send");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("next");

    // An interval of 100 ms marks the first tick, the only one that shows the seek button; it
    // polls unless a reply is still awaited.
    QTest::newRow("first tick shows the button and polls")
        << 100 << false << 0 << true << true << false << 4000;
    QTest::newRow("first tick while a reply is awaited")
        << 100 << true << 0 << true << false << false << 2000;
    // After a poll the next tick comes in 4 s; while a reply is awaited nothing is sent and the
    // next try comes in 2 s.
    QTest::newRow("after a listing: poll, then wait 4 s")
        << 2000 << false << 0 << false << true << false << 4000;
    QTest::newRow("no listing came: still awaited, retry in 2 s")
        << 4000 << true << 1 << false << false << false << 2000;
    QTest::newRow("no listing and the mark expired: poll")
        << 4000 << false << 1 << false << true << false << 4000;
    // With two unanswered polls and nothing awaited the step stops instead of sending a third;
    // while a reply is still awaited, as in the last row, it retries in 2 s instead.
    QTest::newRow("a second poll without a listing: stop asking")
        << 4000 << false << 2 << false << false << true << 4000;
    QTest::newRow("the second still awaited: retry in 2 s")
        << 2000 << true << 2 << false << false << false << 2000;
}

void TestSeekChart::poll()
{
    QFETCH(int, interval);
    QFETCH(bool, awaiting);
    QFETCH(int, unanswered);
    QFETCH(bool, button);
    QFETCH(bool, send);
    QFETCH(bool, stop);
    QFETCH(int, next);
    const seekchart::PollStep step = seekchart::pollTick(interval, awaiting, unanswered);
    QCOMPARE(step.showSeekButton, button);
    QCOMPARE(step.sendSought, send);
    QCOMPARE(step.stop, stop);
    // nextIntervalMs is checked only when polling goes on, so the next value in a stop row is
    // never compared.
    if (!stop)
        QCOMPARE(step.nextIntervalMs, next);
}

QTEST_APPLESS_MAIN(TestSeekChart)
#include "tst_seekchart.moc"
