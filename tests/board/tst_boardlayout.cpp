/*
 * Checks the board layout calculations with Qt Test data-driven slots. zBoardSetup turns an area
 * height, a chess set, a flip flag and a button flag into a Layout of control rectangles.
 * squareGeometry places a piece and its frame inside one square, and zFindBottomRow picks a row
 * index from a viewport height. Each `_data` slot fills a table whose columns its namesake slot
 * reads back by name with QFETCH. The anonymous helpers build exact heights and look rectangles up
 * by name, so a data row can name a control as text.
 */
#include <limits>

#include <QTest>

#include "board/logic/boardlayout.h"

using namespace Qt::StringLiterals;

namespace {

// The area height that gives squares of the given size exactly.
int heightFor(int squarePixels)
{
    // Feeding this height back makes zBoardSetup land exactly on squarePixels with nothing left to
    // round, which controls and panelsMeetAtEverySize rely on when they check exact rectangles.
    return 8 * squarePixels + boardlayout::kExtraHeight;
}

// Returns the rectangle a data row names; an unknown name falls through to an empty QRect, which
// fails the comparison instead of reading a wrong member.
QRect controlRect(const boardlayout::Layout &l, const QString &name)
{
    // Pointers to QRect members let one table serve every single control; `l.*` applies the chosen
    // pointer to the layout passed in, and the static table is built only once.
    static const QHash<QString, QRect boardlayout::Layout::*> kSingle = {
        {u"picChess"_s, &boardlayout::Layout::picChess},
        {u"grdMoves"_s, &boardlayout::Layout::grdMoves},
        {u"picC"_s, &boardlayout::Layout::picC},
        {u"txtSend"_s, &boardlayout::Layout::txtSend},
        {u"stbGame"_s, &boardlayout::Layout::stbGame},
        {u"cmdRes"_s, &boardlayout::Layout::cmdRes},
        {u"cmdDraw"_s, &boardlayout::Layout::cmdDraw},
        {u"cmdUn"_s, &boardlayout::Layout::cmdUn},
    };
    if (const auto it = kSingle.find(name); it != kSingle.end())
        return l.*(it.value());
    // Indexed controls carry their array index as the name's last character, so "cmdTell9" reads
    // cmdTell[9]; only that one character is read as the index.
    const int index = name.back().digitValue();
    if (name.startsWith(u"lblTime"))
        return l.lblTime[index];
    if (name.startsWith(u"lblColor"))
        return l.lblColor[index];
    if (name.startsWith(u"lblBug"))
        return l.lblBug[index];
    if (name.startsWith(u"cmdTell"))
        return l.cmdTell[index];
    return {};
}

} // namespace

// Each `_data` slot supplies the rows its namesake slot fetches.
class TestBoardLayout : public QObject
{
    Q_OBJECT
private slots:
    void squareSize_data();
    void squareSize();
    void controls_data();
    void controls();
    void panelsMeetAtEverySize();
    void buttonsFit_data();
    void buttonsFit();
    void findBottomRow_data();
    void findBottomRow();
    void squareGeometry_data();
    void squareGeometry();
};

// In every row the area is 8 * square + 186 wide and 8 * square + 68 tall, e.g. 64 gives 698 x
// 580. Heights below the 24-pixel board go up to it, and heights above the 264-pixel board come
// down to it. pieceList is the value the layout picks for the chess set and square size.
void TestBoardLayout::squareSize_data()
{
    QTest::addColumn<int>("innerHeight");
    QTest::addColumn<int>("chessSet");
    QTest::addColumn<int>("squarePixels");
    QTest::addColumn<int>("pieceList");
    QTest::addColumn<QSize>("inner");
    QTest::newRow("a very small window grows to 24-pixel squares")
        << 100 << 0 << 24 << 7 << QSize(8 * 24 + 186, 8 * 24 + 68);
    QTest::newRow("no height at all gives the smallest board")
        << 0 << 0 << 24 << 7 << QSize(378, 260);
    QTest::newRow("a negative height gives the smallest board")
        << -500 << 1 << 24 << 15 << QSize(378, 260);
    QTest::newRow("exactly the smallest board") << 260 << 0 << 24 << 7 << QSize(378, 260);
    QTest::newRow("third set on the smallest board uses its 25-pixel images")
        << 260 << 2 << 24 << 25 << QSize(378, 260);
    QTest::newRow("64-pixel squares") << heightFor(64) << 0 << 64 << 1 << QSize(698, 580);
    QTest::newRow("48 pixels: set 0 takes its 46-pixel list")
        << heightFor(48) << 0 << 48 << 3 << QSize(570, 452);
    QTest::newRow("48 pixels: set 2 takes its 45-pixel list")
        << heightFor(48) << 2 << 48 << 20 << QSize(570, 452);
    QTest::newRow("76 pixels: the largest list")
        << heightFor(76) << 1 << 76 << 8 << QSize(794, 676);
    QTest::newRow("80 pixels: still the largest list")
        << heightFor(80) << 2 << 80 << 16 << QSize(826, 708);
    // 4 pixels over 8 * 30: 30.5 pixels are 457.5 twips, which round to 458, which are 30.53
    // pixels: the square takes 31, where rounding the pixels directly would give 30.
    QTest::newRow("half a pixel over an even size rounds up through the twips")
        << heightFor(30) + 4 << 0 << 31 << 6 << QSize(434, 316);
    // 31.5 pixels are 472.5 twips, rounded to 472, which are 31.47 pixels.
    QTest::newRow("half a pixel over an odd size rounds down through the twips")
        << heightFor(31) + 4 << 0 << 31 << 6 << QSize(434, 316);
    // 7 extra pixels spread over 8 squares is 48.875, which rounds to 49; 3 extra gives 48.375,
    // which rounds to 48. In both twip rows above, a tie goes to the even twip count: 457.5
    // becomes 458 and 472.5 becomes 472.
    QTest::newRow("seven pixels over rounds up")
        << heightFor(48) + 7 << 0 << 49 << 3 << QSize(578, 460);
    QTest::newRow("three pixels over rounds down")
        << heightFor(48) + 3 << 0 << 48 << 3 << QSize(570, 452);
    QTest::newRow("the largest board") << heightFor(264) << 0 << 264 << 0 << QSize(2298, 2180);
    QTest::newRow("a taller window keeps the largest board")
        << 5000 << 0 << 264 << 0 << QSize(2298, 2180);
    // Even the int maximum must snap to the 264-pixel board: 8 * 264 + 186 = 2298 and 8 * 264 + 68
    // = 2180.
    QTest::newRow("the largest height a window can report")
        << std::numeric_limits<int>::max() << 2 << 264 << 16 << QSize(2298, 2180);
}

// Besides the expected values, checks 15 twips per pixel and that laying out the snapped height
// again changes nothing. The 16-bit check is tightest on the 264-pixel board: 2180 * 15 = 32700,
// just under 32768.
void TestBoardLayout::squareSize()
{
    QFETCH(int, innerHeight);
    QFETCH(int, chessSet);
    QFETCH(int, squarePixels);
    QFETCH(int, pieceList);
    QFETCH(QSize, inner);
    // The braces give height, chess set, flipped, and a flag that buttonsFit shows must be on for
    // "Un" to show.
    const boardlayout::Layout l = boardlayout::zBoardSetup({innerHeight, chessSet, false, false});
    QCOMPARE(l.squarePixels, squarePixels);
    QCOMPARE(l.squareTwips, 15 * squarePixels);
    QCOMPARE(l.pieceList, pieceList);
    QCOMPARE(l.inner, inner);
    // The snapped size gives the same squares again: a second layout changes nothing.
    const boardlayout::Layout again =
        boardlayout::zBoardSetup({l.inner.height(), chessSet, false, false});
    QCOMPARE(again.squarePixels, squarePixels);
    QCOMPARE(again.inner, inner);
    // The largest board still fits a 16-bit twip count.
    QVERIFY(l.inner.height() * 15 < 32768);
}

// The rectangles follow from the board: picChess is 8 * 64 + 4 = 516 square at (12, 12), so its
// right edge is at 528 and its bottom at 528.
void TestBoardLayout::controls_data()
{
    QTest::addColumn<int>("squarePixels");
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("rect");
    // 64-pixel squares: an area 698 x 580, the board 512 pixels.
    QTest::newRow("board picture with its border")
        << 64 << false << u"picChess"_s << QRect(12, 12, 516, 516);
    // 12 + 516 + 8 = 536, and the height is 580 - 109 = 471.
    QTest::newRow("move list 8 right of the board")
        << 64 << false << u"grdMoves"_s << QRect(536, 44, 133, 471);
    QTest::newRow("navigation strip over the move list")
        << 64 << false << u"picC"_s << QRect(537, 24, 132, 22);
    QTest::newRow("command line on the status bar")
        << 64 << false << u"txtSend"_s << QRect(0, 542, 698, 21);
    QTest::newRow("status bar at the bottom")
        << 64 << false << u"stbGame"_s << QRect(0, 563, 698, 17);
    // The top clock sits at 0; its name label at x 537 ends 4 pixels before the clock at 584. The
    // lower clock sits at 44 + 471 + 1 = 516.
    QTest::newRow("Black's clock on top") << 64 << false << u"lblTime1"_s << QRect(584, 0, 85, 22);
    QTest::newRow("Black's name on top") << 64 << false << u"lblColor1"_s << QRect(537, 1, 43, 19);
    QTest::newRow("White's clock under the move list")
        << 64 << false << u"lblTime0"_s << QRect(584, 516, 85, 22);
    QTest::newRow("White's name under the move list")
        << 64 << false << u"lblColor0"_s << QRect(537, 518, 43, 19);
    // Black's holdings label starts 3 pixels above the area's top edge.
    QTest::newRow("Black's holdings above the board")
        << 64 << false << u"lblBug1"_s << QRect(12, -3, 6, 14);
    // 528 + 14 = 542, which is where txtSend begins, and 542 + 21 + 17 = 580 fills the area.
    QTest::newRow("White's holdings below the board")
        << 64 << false << u"lblBug0"_s << QRect(12, 528, 6, 14);
    // The column sits at x 672 = 536 + 133 + 3. Quick buttons step down 25 each, so cmdTell9 is at
    // 9 * 25 = 225. Res at 256 leaves 6 after the tenth ends at 250, Draw follows Res directly at
    // 281, and Un sits 2 lower at 308.
    QTest::newRow("first quick button at the top of the column")
        << 64 << false << u"cmdTell0"_s << QRect(672, 0, 25, 25);
    QTest::newRow("tenth quick button") << 64 << false << u"cmdTell9"_s << QRect(672, 225, 25, 25);
    QTest::newRow("Res button") << 64 << false << u"cmdRes"_s << QRect(672, 256, 25, 25);
    QTest::newRow("Draw button") << 64 << false << u"cmdDraw"_s << QRect(672, 281, 25, 25);
    QTest::newRow("Un button") << 64 << false << u"cmdUn"_s << QRect(672, 308, 25, 25);
    // Flipping swaps indices 0 and 1 for clocks, names and holdings; the positions stay the same.
    QTest::newRow("flipped: White's clock on top")
        << 64 << true << u"lblTime0"_s << QRect(584, 0, 85, 22);
    QTest::newRow("flipped: White's name on top")
        << 64 << true << u"lblColor0"_s << QRect(537, 1, 43, 19);
    QTest::newRow("flipped: Black's clock below")
        << 64 << true << u"lblTime1"_s << QRect(584, 516, 85, 22);
    QTest::newRow("flipped: White's holdings above the board")
        << 64 << true << u"lblBug0"_s << QRect(12, -3, 6, 14);
    QTest::newRow("flipped: Black's holdings below the board")
        << 64 << true << u"lblBug1"_s << QRect(12, 528, 6, 14);
    // 24-pixel squares: an area 378 x 260, the board 192 pixels.
    QTest::newRow("smallest: move list")
        << 24 << false << u"grdMoves"_s << QRect(216, 44, 133, 151);
    QTest::newRow("smallest: White's clock")
        << 24 << false << u"lblTime0"_s << QRect(264, 196, 85, 22);
    QTest::newRow("smallest: command line")
        << 24 << false << u"txtSend"_s << QRect(0, 222, 378, 21);
}

// Uses chess set 0 and an exact height, so the rectangles depend only on square size and flip.
void TestBoardLayout::controls()
{
    QFETCH(int, squarePixels);
    QFETCH(bool, flipped);
    QFETCH(QString, control);
    QFETCH(QRect, rect);
    const boardlayout::Layout l =
        boardlayout::zBoardSetup({heightFor(squarePixels), 0, flipped, false});
    QCOMPARE(controlRect(l, control), rect);
}

// Walks every square size in both orientations. `below` is the index of the player drawn at the
// bottom: 0 unless flipped.
void TestBoardLayout::panelsMeetAtEverySize()
{
    for (int sq = boardlayout::kMinSquare; sq <= boardlayout::kMaxSquare; ++sq) {
        for (bool flipped : {false, true}) {
            const boardlayout::Layout l =
                boardlayout::zBoardSetup({heightFor(sq), 0, flipped, false});
            const QString at = u"square %1, flipped %2"_s.arg(sq).arg(flipped);
            const int below = flipped ? 1 : 0;
            QVERIFY2(l.squarePixels == sq, qPrintable(at));
            // Across: margin, board, 8 gap, move list, 3, button column, 1.
            QVERIFY2(l.picChess.left() + l.picChess.width() + 8 == l.grdMoves.left(),
                     qPrintable(at));
            QVERIFY2(l.grdMoves.left() + l.grdMoves.width() + 3 == l.buttonLeft, qPrintable(at));
            QVERIFY2(l.buttonLeft + 25 + 1 == l.inner.width(), qPrintable(at));
            // Down: margin, board, holdings label, command line, status bar.
            QVERIFY2(l.lblBug[below].top() == l.picChess.top() + l.picChess.height(),
                     qPrintable(at));
            QVERIFY2(l.lblBug[below].top() + l.lblBug[below].height() == l.txtSend.top(),
                     qPrintable(at));
            QVERIFY2(l.txtSend.top() + l.txtSend.height() == l.stbGame.top(), qPrintable(at));
            QVERIFY2(l.stbGame.top() + l.stbGame.height() == l.inner.height(), qPrintable(at));
            // The move list is 109 shorter than the area; the lower clock stands one below it,
            // clear of the command line.
            QVERIFY2(l.grdMoves.height() + 109 == l.inner.height(), qPrintable(at));
            QVERIFY2(l.lblTime[below].top() == l.grdMoves.top() + l.grdMoves.height() + 1,
                     qPrintable(at));
            QVERIFY2(l.lblTime[below].top() + l.lblTime[below].height() <= l.txtSend.top(),
                     qPrintable(at));
            // The other player's clock always starts at the top edge.
            QVERIFY2(l.lblTime[1 - below].top() == 0, qPrintable(at));
        }
    }
}

// As the square shrinks, the rows expect visible quick buttons to fall from 10 at 35 pixels to 6
// at 24, while Res and Draw stay; Un needs at least 39 pixels.
void TestBoardLayout::buttonsFit_data()
{
    QTest::addColumn<int>("squarePixels");
    QTest::addColumn<int>("quickButtons");
    QTest::addColumn<bool>("res");
    QTest::addColumn<bool>("draw");
    QTest::addColumn<bool>("un");
    QTest::newRow("smallest board: Res and Draw rise over 7 to 10, Un goes")
        << 24 << 6 << true << true << false;
    QTest::newRow("25 pixels: Res still covers 7") << 25 << 6 << true << true << false;
    QTest::newRow("27 pixels: 7 comes back") << 27 << 7 << true << true << false;
    QTest::newRow("31 pixels: 8 comes back") << 31 << 8 << true << true << false;
    QTest::newRow("32 pixels: 9 comes back") << 32 << 9 << true << true << false;
    QTest::newRow("34 pixels: Draw still lifted, 10 covered") << 34 << 9 << true << true << false;
    QTest::newRow("35 pixels: Res and Draw at their places, 10 back")
        << 35 << 10 << true << true << false;
    QTest::newRow("38 pixels: Un still gone") << 38 << 10 << true << true << false;
    QTest::newRow("39 pixels: Un fits") << 39 << 10 << true << true << true;
    QTest::newRow("64 pixels: everything fits") << 64 << 10 << true << true << true;
}

// The button flag is on here, so Un may show; the layout at the end turns it off to check that Un
// then stays hidden.
void TestBoardLayout::buttonsFit()
{
    QFETCH(int, squarePixels);
    QFETCH(int, quickButtons);
    QFETCH(bool, res);
    QFETCH(bool, draw);
    QFETCH(bool, un);
    const boardlayout::Layout l =
        boardlayout::zBoardSetup({heightFor(squarePixels), 0, false, true});
    // The buttons go from the bottom up: the shown ones are always the first few.
    int shown = 0;
    // Counting stops at the first hidden button, and the loop after it makes sure no later one
    // shows, so the visible buttons form a prefix.
    while (shown < 10 && l.cmdTellShown[shown])
        ++shown;
    for (int i = shown; i < 10; ++i)
        QVERIFY(!l.cmdTellShown[i]);
    QCOMPARE(shown, quickButtons);
    QCOMPARE(l.cmdResShown, res);
    QCOMPARE(l.cmdDrawShown, draw);
    QCOMPARE(l.cmdUnShown, un);
    // What shows does not overlap: the quick buttons, then "Res", then "Draw".
    if (shown > 0)
        QVERIFY(l.cmdTell[shown - 1].bottom() < l.cmdRes.top());
    // Checked unconditionally because every data row expects both Res and Draw to show.
    QVERIFY(l.cmdRes.bottom() < l.cmdDraw.top());
    // The layout never shows "Un" by itself.
    const boardlayout::Layout hidden =
        boardlayout::zBoardSetup({heightFor(squarePixels), 0, false, false});
    QVERIFY(!hidden.cmdUnShown);
}

// For rows with a nonzero row height, the expected value is ceil((viewport - header) / row) - 1,
// or -1 when no row pixel shows. Reaching the 200th row returns `before` unchanged, e.g. 161 / 16
// rounds up to 11, giving 10, but 3185 / 16 rounds up to 200, so the result is 7. A zero row
// height also keeps `before`.
void TestBoardLayout::findBottomRow_data()
{
    QTest::addColumn<int>("viewport");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("visibleRows");
    QTest::newRow("ten whole rows: row 11 is the first hidden")
        << 20 + 10 * 16 << 20 << 16 << 0 << 9;
    QTest::newRow("a part of row 11 shows: row 12 is the first hidden")
        << 20 + 10 * 16 + 1 << 20 << 16 << 0 << 10;
    QTest::newRow("one pixel short of ten rows") << 20 + 10 * 16 - 1 << 20 << 16 << 0 << 9;
    QTest::newRow("only the header shows") << 20 << 20 << 16 << 5 << -1;
    QTest::newRow("not even the header shows") << 10 << 20 << 16 << 5 << -1;
    QTest::newRow("all 200 rows show: the count stays") << 20 + 200 * 16 << 20 << 16 << 7 << 7;
    QTest::newRow("199 rows and a part show") << 20 + 199 * 16 + 1 << 20 << 16 << 7 << 7;
    QTest::newRow("row 200 is the first hidden") << 20 + 199 * 16 << 20 << 16 << 7 << 198;
    QTest::newRow("rows without height: the count stays") << 300 << 20 << 0 << 4 << 4;
}

void TestBoardLayout::findBottomRow()
{
    QFETCH(int, viewport);
    QFETCH(int, header);
    QFETCH(int, row);
    QFETCH(int, before);
    QFETCH(int, visibleRows);
    // Arguments go in as viewport height, header height, row height, then the earlier count.
    QCOMPARE(boardlayout::zFindBottomRow(viewport, header, row, before), visibleRows);
}

// The offset is half the spare room (square - piece), with halves rounding to even: 1.5 becomes 2
// but 0.5 becomes 0 (29 on 30), and a piece larger than the square gets 0. 264 - 76 = 188 gives
// 94. The row names say frame widths round the same way, 2.5 to 2 and 1.5 to 2. pieceFrameLines
// counts frame lines lying on the piece and is 0 when the piece sits clear.
void TestBoardLayout::squareGeometry_data()
{
    QTest::addColumn<int>("squarePixels");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("pieceFrameLines");
    QTest::newRow("76 on 80: offset 2, two of four frame lines on the piece")
        << 80 << 76 << 2 << 4 << 2;
    QTest::newRow("piece as large as the square: whole frame on both") << 76 << 76 << 0 << 4 << 4;
    QTest::newRow("45 on 48: offset 1.5 to 2, one line on the piece") << 48 << 45 << 2 << 2 << 1;
    QTest::newRow("46 on 48: offset 1, one line on the piece") << 48 << 46 << 1 << 2 << 1;
    QTest::newRow("25 on 24: offset 0 and clipped") << 24 << 25 << 0 << 1 << 1;
    QTest::newRow("24 on 24: one-pixel frame") << 24 << 24 << 0 << 1 << 1;
    QTest::newRow("64 on 64: three-pixel frame") << 64 << 64 << 0 << 3 << 3;
    QTest::newRow("54 on 60: piece clear of the frame") << 60 << 54 << 3 << 3 << 0;
    QTest::newRow("33 on 36: offset 1.5 to 2, one line on the piece") << 36 << 33 << 2 << 2 << 1;
    QTest::newRow("29 on 30: frame of one") << 30 << 29 << 0 << 1 << 1;
    QTest::newRow("76 on the largest square") << 264 << 76 << 94 << 4 << 0;
    QTest::newRow("frame width 2.5 rounds to 2") << 60 << 50 << 5 << 2 << 0;
    QTest::newRow("frame width 1.5 rounds to 2") << 30 << 30 << 0 << 2 << 2;
}

// The frame width depends on the piece as well as the square: a 60-pixel square gives 3 with a 54
// piece but 2 with a 50 piece.
void TestBoardLayout::squareGeometry()
{
    QFETCH(int, squarePixels);
    QFETCH(int, pieceSize);
    QFETCH(int, offset);
    QFETCH(int, frameWidth);
    QFETCH(int, pieceFrameLines);
    const boardlayout::SquareGeometry g = boardlayout::squareGeometry(squarePixels, pieceSize);
    QCOMPARE(g.pieceOffset, offset);
    QCOMPARE(g.frameWidth, frameWidth);
    QCOMPARE(g.pieceFrameLines, pieceFrameLines);
}

// Runs the slots without a QApplication, so the layout code under test must need no widgets or
// event loop.
QTEST_APPLESS_MAIN(TestBoardLayout)
#include "tst_boardlayout.moc"
