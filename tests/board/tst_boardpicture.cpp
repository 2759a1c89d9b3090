#include <algorithm>

#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "board/boardpicture.h"
#include "board/logic/boardlayout.h"
#include "board/logic/boardstate.h"
#include "board/logic/piecelists.h"
#include "board/piecesets.h"
#include "session/logic/sharedstate.h"
#include "session/logic/style12.h"
#include "session/logic/textnum.h"
#include "tests/support/paintrecorder.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;

namespace {

// Square names used below.
constexpr int kA1 = 0, kH1 = 7, kD1 = 3, kE2 = 12, kD4 = 27, kE4 = 28, kG4 = 30, kH4 = 31, kD5 = 35,
              kB8 = 57, kE8 = 60, kF8 = 61;

// A board line from the recorded server text whose board starts as given and whose last move
// is the given verbose move.
QString recordedLine(const QString &boardStart, const QString &verbose)
{
    QFile file(realdata::path(u"fics-samples/style12.txt"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.startsWith(u"<12> "_s + boardStart) && line.contains(u' ' + verbose + u' '))
            return line;
    }
    return {};
}

QRgb rgb(int bgr)
{
    return 0xFF000000 | textnum::rgbFromBgr(bgr);
}

// One board window's drawing parts around a position from the server.
struct Board
{
    SharedState shared;
    PieceSets &sets;
    BoardState state;
    BoardPicture picture;
    Style12Rec rec;

    explicit Board(PieceSets &pieceSets)
        : sets(pieceSets)
        , picture(shared, pieceSets, state)
    { }

    // Takes a position from the server; returns the squares that changed (none when the line
    // is no board line).
    BoardState::SquareSet take(const QString &line)
    {
        if (!parseStyle12(line, rec))
            return 0;
        state.zGS(rec);
        return state.takeBoardFromRecord();
    }

    void layOut(int squarePixels, int chessSet = 0)
    {
        picture.layOut(boardlayout::zBoardSetup(
            {8 * squarePixels + boardlayout::kExtraHeight, chessSet, state.flipped, false}));
    }

    // The top-left pixel of a board square in the widget.
    QPoint corner(int sq) const
    {
        const QPointF c = picture.centreOf(sq);
        const int half = picture.squarePixels() / 2;
        return QPoint(int(c.x()) - half + BoardPicture::kBorder,
                      int(c.y()) - half + BoardPicture::kBorder);
    }

    QRect widgetRect(int sq) const
    {
        return QRect(corner(sq), QSize(picture.squarePixels(), picture.squarePixels()));
    }
};

QImage shot(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A square as the piece list shows it: the piece image, its background left out, centred on
// the square's colour and cut to the square.
QImage pieceOnSquare(const PieceSets &sets, int list, int piece, int squarePixels, QRgb colour)
{
    QImage square(squarePixels, squarePixels, QImage::Format_RGB32);
    square.fill(colour);
    const int offset =
        boardlayout::squareGeometry(squarePixels, piecelists::imageSize(list)).pieceOffset;
    QPainter(&square).drawImage(offset, offset, sets.image(list, piecelists::imageIndex(piece)));
    return square;
}

// The largest difference of one colour channel between two images of the same size.
int difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                             qAbs(qBlue(p) - qBlue(q))});
        }
    }
    return most;
}

// How many pixels of a region are none of the given colours.
int otherPixels(const QImage &image, const QRect &r, std::initializer_list<QRgb> colours)
{
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (std::find(colours.begin(), colours.end(), image.pixel(x, y)) == colours.end())
                ++count;
        }
    }
    return count;
}

bool allPixels(const QImage &image, const QRect &r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

// The ring of pixels width wide along the inside of r.
QList<QRect> ring(const QRect &r, int width)
{
    return {QRect(r.left(), r.top(), r.width(), width),
            QRect(r.left(), r.bottom() - width + 1, r.width(), width),
            QRect(r.left(), r.top(), width, r.height()),
            QRect(r.right() - width + 1, r.top(), width, r.height())};
}

} // namespace

class TestBoardPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void paintsPosition_data();
    void paintsPosition();
    void flippedBoardKeepsSquareColours();
    void squareFrames_data();
    void squareFrames();
    void repaintsOnlyWhatChanged();
    void floatingPiece();
    void dropAtFullOpacity();
    void mouseInSquares();

private:
    PieceSets m_sets;
    QString m_line;
    QString m_nextLine;
};

void TestBoardPicture::initTestCase()
{
    m_line = recordedLine(u"rq--k-nr pp-b-ppp"_s, u"Q/d1-g4"_s);
    m_nextLine = recordedLine(u"rq---knr pp-b-ppp"_s, u"K/e8-f8"_s);
}

void TestBoardPicture::paintsPosition_data()
{
    QTest::addColumn<int>("squarePixels");
    QTest::addColumn<int>("chessSet");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("40-pixel squares, first set") << 40 << 0 << u"board-small.png"_s;
    QTest::newRow("64-pixel squares, first set") << 64 << 0 << u"board-large.png"_s;
    QTest::newRow("48-pixel squares, third set: odd margins") << 48 << 2 << QString();
    QTest::newRow("24-pixel squares, third set: pieces cut to the square") << 24 << 2 << QString();
    QTest::newRow("80-pixel squares, second set") << 80 << 1 << QString();
}

void TestBoardPicture::paintsPosition()
{
    QFETCH(int, squarePixels);
    QFETCH(int, chessSet);
    QFETCH(QString, screenshot);
    Board b(m_sets);
    QUORV_VERIFY_REAL(!m_line.isEmpty() && !m_nextLine.isEmpty());
    QVERIFY(b.take(m_line) != 0);
    b.layOut(squarePixels, chessSet);
    b.picture.zHighlightMove(b.rec.VerboseMove, b.rec.SideFlag);
    b.picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.picture));
    const QImage image = shot(b.picture);
    // Pictures for the documentation, when asked for.
    if (const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        !dir.isEmpty() && !screenshot.isEmpty())
        image.save(dir + u'/' + screenshot);

    const int side = 8 * squarePixels;
    QCOMPARE(b.picture.size(), QSize(side + 4, side + 4));
    // What shows inside the border is exactly the composed board.
    QCOMPARE(image.copy(2, 2, side, side), b.picture.image().convertToFormat(QImage::Format_RGB32));

    const QRgb light = rgb(b.shared.gColorWhite);
    const QRgb dark = rgb(b.shared.gColorBlack);
    const QRgb frame = rgb(b.shared.gColorMove);
    // Empty squares are plain: d4 dark, e4 light.
    QVERIFY(allPixels(image, b.widgetRect(kD4), dark));
    QVERIFY(allPixels(image, b.widgetRect(kE4), light));
    // The pieces are the list's images for them: the black queen on b8 (dark), the white knight
    // on d5 (light).
    const int list = b.picture.pieceList();
    QCOMPARE(list, piecelists::chooseList(chessSet, squarePixels));
    QCOMPARE(difference(image.copy(b.widgetRect(kB8)),
                        pieceOnSquare(m_sets, list, -pieces::Queen, squarePixels, dark)),
             0);
    QCOMPARE(difference(image.copy(b.widgetRect(kD5)),
                        pieceOnSquare(m_sets, list, pieces::Knight, squarePixels, light)),
             0);
    // The framed g4 holds a piece too.
    QVERIFY(otherPixels(image, b.widgetRect(kG4), {light, frame})
            > squarePixels * squarePixels / 10);

    // The last move d1-g4 is framed all round in the move colour, as wide as the pieces ask.
    // Where the piece's margin is odd, the line drawn over the piece's background lands one
    // pixel further in at the top and left.
    const boardlayout::SquareGeometry g =
        boardlayout::squareGeometry(squarePixels, b.picture.pieceSize());
    const int width = g.frameWidth;
    const int extent = std::max(width, g.pieceOffset + g.pieceFrameLines);
    for (const QRect &edge : ring(b.widgetRect(kD1), width))
        QVERIFY(allPixels(image, edge, frame));
    for (int sq : {kD1, kG4}) {
        // Piece images have empty corners: the frame shows there even under a piece as large as
        // the square.
        const QPoint corner = b.corner(sq);
        QVERIFY(allPixels(image, QRect(corner, QSize(extent, extent)), frame));
        QCOMPARE(image.pixel(corner + QPoint(squarePixels - 1, squarePixels - 1)), frame);
        QCOMPARE(image.pixel(corner + QPoint(squarePixels - 1, 0)), frame);
        QVERIFY(image.pixel(corner + QPoint(extent, extent)) != frame);
    }
    // No other square is framed, and the frame stays inside its squares.
    QVERIFY(image.pixel(b.corner(kE2)) != frame);
    QVERIFY(image.pixel(b.corner(kH4)) != frame);
    QCOMPARE(image.pixel(b.corner(kH4)), dark);
    QCOMPARE(image.pixel(b.corner(kH4) + QPoint(0, squarePixels / 2)), dark);
    // The border holds none of the board's colours.
    for (const QRect &edge : ring(image.rect(), 2)) {
        for (QRgb colour : {light, dark, frame})
            QVERIFY(!allPixels(image, edge, colour));
    }
    QVERIFY(image.pixel(0, side / 2) != frame && image.pixel(side + 3, side / 2) != frame);
}

void TestBoardPicture::flippedBoardKeepsSquareColours()
{
    Board b(m_sets);
    QUORV_VERIFY_REAL(!m_line.isEmpty() && !m_nextLine.isEmpty());
    QVERIFY(b.take(m_line) != 0);
    b.state.flipped = true;
    b.layOut(40);
    const QImage &image = b.picture.image();
    // a1 stands at the top right, h1 at the top left; a1 stays dark and h1 light.
    QCOMPARE(b.picture.centreOf(kA1), QPointF(300, 20));
    QCOMPARE(b.picture.centreOf(kH1), QPointF(20, 20));
    QCOMPARE(image.pixel(319, 0), rgb(b.shared.gColorBlack));
    QCOMPARE(image.pixel(0, 0), rgb(b.shared.gColorWhite));
    // The white rook of a1 is drawn there.
    QCOMPARE(difference(image.copy(280, 0, 40, 40).convertToFormat(QImage::Format_RGB32),
                        pieceOnSquare(m_sets, b.picture.pieceList(), pieces::Rook, 40,
                                      rgb(b.shared.gColorBlack))),
             0);
}

void TestBoardPicture::squareFrames_data()
{
    QTest::addColumn<int>("highlight");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("frame"); // "move", "premove" or "" for none
    QTest::addColumn<bool>("piece");
    QTest::newRow("plain square with its piece") << 0 << false << QString() << true;
    QTest::newRow("last move, piece kept") << -1 << false << u"move"_s << true;
    QTest::newRow("lifted piece: empty square in the move colour")
        << -1 << true << u"move"_s << false;
    QTest::newRow("lifted for a premove: the premove colour") << 1 << true << u"premove"_s << false;
    QTest::newRow("any other highlight is a premove frame") << 5 << false << u"premove"_s << true;
    QTest::newRow("blank without a frame") << 0 << true << QString() << false;
}

void TestBoardPicture::squareFrames()
{
    QFETCH(int, highlight);
    QFETCH(bool, blank);
    QFETCH(QString, frame);
    QFETCH(bool, piece);
    Board b(m_sets);
    QUORV_VERIFY_REAL(!m_line.isEmpty() && !m_nextLine.isEmpty());
    QVERIFY(b.take(m_line) != 0);
    b.layOut(40);
    b.shared.gColorPreMove = 0xFF8000; // blue, set after the layout: a square takes the colours
                                       // in force when it is painted
    b.picture.zDrawSquare(kD5, highlight, blank);
    b.picture.zDrawSquare(64, -1, false); // no square: nothing happens
    b.picture.zDrawSquare(-1, -1, false);
    const QImage image = b.picture.image();
    const QRect d5 = b.widgetRect(kD5).translated(-2, -2);
    const QRgb light = rgb(b.shared.gColorWhite);
    const QRgb expected = frame == u"move"      ? rgb(b.shared.gColorMove)
                          : frame == u"premove" ? 0xFF0080FF
                                                : light;
    for (const QRect &edge : ring(d5, 2))
        QVERIFY(allPixels(image, edge, expected));
    const QRect inside = d5.adjusted(2, 2, -2, -2);
    QCOMPARE(allPixels(image, inside, light), !piece);
    // Only d5 was painted.
    QCOMPARE(b.picture.squaresPainted(), 64 + 1);
}

void TestBoardPicture::repaintsOnlyWhatChanged()
{
    Board b(m_sets);
    QUORV_VERIFY_REAL(!m_line.isEmpty() && !m_nextLine.isEmpty());
    QVERIFY(b.take(m_line) != 0);
    b.layOut(64);
    b.picture.zHighlightMove(b.rec.VerboseMove, b.rec.SideFlag);
    PaintRecorder recorder;
    b.picture.installEventFilter(&recorder);
    b.picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.picture));
    // The first paint is through, and whatever it left to be handled.
    QTRY_VERIFY(recorder.events > 0);
    QCoreApplication::processEvents();

    // Idle: nothing is painted or drawn.
    recorder.painted = QRegion();
    recorder.events = 0;
    const int before = b.picture.squaresPainted();
    QTest::qWait(300);
    QCOMPARE(recorder.events, 0);
    QCOMPARE(b.picture.squaresPainted(), before);

    // Black's king goes e8-f8: two squares are drawn again, and only they reach the screen.
    const BoardState::SquareSet changed = b.take(m_nextLine);
    QCOMPARE(changed, (BoardState::SquareSet(1) << kE8) | (BoardState::SquareSet(1) << kF8));
    b.picture.zUpdate(changed);
    QCOMPARE(b.picture.squaresPainted(), before + 2);
    QTRY_VERIFY(recorder.events > 0);
    QCOMPARE(recorder.painted, QRegion(b.widgetRect(kE8)) + b.widgetRect(kF8));

    // The frame moves from d1-g4 to e8-f8: four squares.
    recorder.painted = QRegion();
    b.picture.zHighlightMove(b.rec.VerboseMove, b.rec.SideFlag);
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QCOMPARE(recorder.painted, QRegion(b.widgetRect(kD1)) + b.widgetRect(kG4) + b.widgetRect(kE8)
                                   + b.widgetRect(kF8));
    const QImage image = shot(b.picture);
    QVERIFY(image.pixel(b.corner(kD1)) != rgb(b.shared.gColorMove));
    QCOMPARE(image.pixel(b.corner(kF8)), rgb(b.shared.gColorMove));

    // A drop names only its target: the frame leaves e8 and f8 and goes to d4 alone.
    b.picture.zHighlightMove(u"N/@@-d4", 1);
    QCOMPARE(b.picture.lastMove().lastFrom(), MoveHighlight::kNone);
    QCOMPARE(b.picture.lastMove().lastTo(), kD4);
    const QImage dropped = shot(b.picture);
    QCOMPARE(dropped.pixel(b.corner(kD4)), rgb(b.shared.gColorMove));
    QVERIFY(dropped.pixel(b.corner(kE8)) != rgb(b.shared.gColorMove));
    QCOMPARE(dropped.pixel(b.corner(kA1)), rgb(b.shared.gColorBlack));
}

void TestBoardPicture::floatingPiece()
{
    Board b(m_sets);
    QUORV_VERIFY_REAL(!m_line.isEmpty() && !m_nextLine.isEmpty());
    QVERIFY(b.take(m_line) != 0);
    b.layOut(64);
    b.picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.picture));
    const QRgb light = rgb(b.shared.gColorWhite);
    const QRgb dark = rgb(b.shared.gColorBlack);

    // The knight on d5 is lifted: its square is left empty with the move frame, and the piece
    // floats at half opacity over the empty square e4.
    b.picture.zDrawSquare(kD5, -1, true);
    b.picture.zUpdate();
    const QImage committed = b.picture.image().convertToFormat(QImage::Format_RGB32);
    b.picture.zYankPiece(kD5);
    b.picture.zMovePiece(b.picture.centreOf(kE4), 128);
    QVERIFY(b.picture.floating());
    QImage image = shot(b.picture);
    const QRect e4 = b.widgetRect(kE4);
    const QRect d5 = b.widgetRect(kD5);
    QCOMPARE(image.pixel(d5.topLeft()), rgb(b.shared.gColorMove));
    QVERIFY(allPixels(image, d5.adjusted(3, 3, -3, -3), light));
    // Its corners show the board (the piece's background is left out); inside, the white
    // knight mixes with the light square about half and half.
    QCOMPARE(image.pixel(e4.topLeft()), light);
    QCOMPARE(image.pixel(e4.bottomRight()), light);
    const QImage knight = m_sets.image(b.picture.pieceList(), 5);
    int mixed = 0;
    for (int y = 0; y < knight.height(); ++y) {
        for (int x = 0; x < knight.width(); ++x) {
            const QRgb p = knight.pixel(x, y);
            if (qAlpha(p) != 255 || p != 0xFFFFFFFF)
                continue;
            const QRgb s = image.pixel(e4.topLeft() + QPoint(x, y));
            QVERIFY(qAbs(qBlue(s) - (qBlue(light) + 255) / 2) <= 2);
            ++mixed;
        }
    }
    QVERIFY(mixed > 100);
    // The float is not part of the board.
    QCOMPARE(b.picture.image().convertToFormat(QImage::Format_RGB32), committed);

    // Moved on, it leaves no trail.
    b.picture.zMovePiece(b.picture.centreOf(kD4) + QPointF(7, -5), 128);
    image = shot(b.picture);
    QVERIFY(allPixels(image, e4, light));
    QVERIFY(!allPixels(image, b.widgetRect(kD4), dark));
    // At the board's edge it is cut off by the board: the border stays as it was.
    const QImage before = shot(b.picture);
    b.picture.zMovePiece(QPointF(1, 1), 128);
    image = shot(b.picture);
    for (const QRect &edge : ring(image.rect(), 2))
        QCOMPARE(image.copy(edge), before.copy(edge));
    // Opacity 0 takes it away.
    b.picture.zMovePiece(QPointF(1, 1), 0);
    QVERIFY(!b.picture.floating());
    QCOMPARE(shot(b.picture).copy(2, 2, 512, 512), committed);
}

void TestBoardPicture::dropAtFullOpacity()
{
    Board b(m_sets);
    QUORV_VERIFY_REAL(!m_line.isEmpty() && !m_nextLine.isEmpty());
    QVERIFY(b.take(m_line) != 0);
    b.layOut(48, 2); // 45-pixel pieces on 48-pixel squares: offset 1.5, rounded to 2
    b.picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.picture));

    // The knight dropped on e4 at full opacity looks exactly as the knight drawn there.
    b.picture.zDrawSquare(kD5, -1, true);
    b.picture.zUpdate();
    b.picture.zYankPiece(kD5);
    b.picture.zMovePiece(b.picture.centreOf(kE4), 255);
    const QImage dropped = shot(b.picture).copy(b.widgetRect(kE4));
    Board reference(m_sets);
    QVERIFY(reference.take(m_line) != 0);
    reference.state.setPiece(kE4, reference.state.pieceAt(kD5));
    reference.layOut(48, 2);
    const QRect e4(b.widgetRect(kE4).translated(-2, -2));
    QCOMPARE(dropped, reference.picture.image().copy(e4).convertToFormat(QImage::Format_RGB32));

    // Painting squares settles it: when the move is refused and e4 is painted as it is, the
    // knight is gone from there.
    b.picture.zUpdate(BoardState::SquareSet(1) << kE4);
    QVERIFY(!b.picture.floating());
    QVERIFY(allPixels(shot(b.picture), b.widgetRect(kE4), rgb(b.shared.gColorWhite)));
}

void TestBoardPicture::mouseInSquares()
{
    Board b(m_sets);
    b.layOut(40);
    b.picture.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.picture));
    QSignalSpy pressed(&b.picture, &BoardPicture::pressed);
    QSignalSpy moved(&b.picture, &BoardPicture::moved);
    QSignalSpy released(&b.picture, &BoardPicture::released);

    const QPoint e2 = b.corner(kE2) + QPoint(20, 20);
    QTest::mousePress(&b.picture, Qt::LeftButton, {}, e2);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed[0][0].toInt(), kE2);
    QCOMPARE(pressed[0][1].toPointF(), QPointF(180, 260)); // board pixels, inside the border
    QCOMPARE(pressed[0][2].value<Qt::MouseButton>(), Qt::LeftButton);
    QTest::mouseMove(&b.picture, b.corner(kE4) + QPoint(5, 5));
    QVERIFY(!moved.isEmpty());
    QCOMPARE(moved.last()[0].toInt(), kE4);
    // Released on the border: off the board.
    QTest::mouseRelease(&b.picture, Qt::LeftButton, {}, QPoint(1, 100));
    QCOMPARE(released.size(), 1);
    QCOMPARE(released[0][0].toInt(), BoardState::kNoSquare);

    // Flipped, the same point is Black's square d7.
    b.state.flipped = true;
    b.layOut(40);
    QTest::mousePress(&b.picture, Qt::RightButton, {}, e2);
    QCOMPARE(pressed.last()[0].toInt(), pieces::squareFromName(u"d7"));
    QCOMPARE(pressed.last()[2].value<Qt::MouseButton>(), Qt::RightButton);
    // Square arithmetic at the edges.
    QCOMPARE(b.picture.zGetSqr(QPointF(0, 0)), 56);
    QCOMPARE(b.picture.zGetSqr(QPointF(319.5, 319.5)), 7);
    QCOMPARE(b.picture.zGetSqr(QPointF(320, 10)), BoardState::kNoSquare);
    QCOMPARE(b.picture.zGetSqr(QPointF(-0.5, 10)), BoardState::kNoSquare);
    QCOMPARE(b.picture.zGetXY(7), QPoint(280, 280));
}

QTEST_MAIN(TestBoardPicture)
#include "tst_boardpicture.moc"
