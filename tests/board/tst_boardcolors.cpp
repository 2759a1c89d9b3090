/*
 * Tests the board-colours dialog against the four colours kept in shared state: light squares,
 * dark squares, last-move frame and premove frame. Each colour button takes its answer from the
 * fake colour-dialog queue and changes only the dialog's own copy and its preview. Only OK, or a
 * board started while the dialog is open, writes the colours back and repaints the boards.
 * NoBoards gives each test a main window with no board and known stored colours. Checks read
 * pixels from rendered images, so they compare opaque RGB values rather than the stored BGR
 * integers.
 */
#include <QTemporaryDir>

#include "board/boardtools.h"
#include "session/logic/textnum.h"
#include "tests/support/clientfixture.h"

using namespace Qt::StringLiterals;

namespace {

using Colors = frmBoardColors::Colors;

// Four distinct values, so a test can tell which stored colour a pixel or field came from; the
// index order matches Colors: light, dark, move frame, premove frame.
const Colors kStored = {0x102030, 0x405060, 0x708090, 0xA0B0C0};

// Stored colours are BGR integers; rgbFromBgr reorders them to RGB, and the 0xFF alpha byte makes
// the result equal to what QImage::pixel returns for an opaque pixel.
QRgb opaque(int bgr)
{
    return 0xFF000000 | textnum::rgbFromBgr(bgr);
}

// The colour a board shows in a corner of a square, inside any frame, away from the piece.
QRgb squareColour(const frmChessBoard &board, int sq)
{
    const BoardPicture &pic = *board.picChess;
    // Square 0 is a1, a dark square, and square 1 is b1, a light one; the tests below rely on this
    // to tell the two square colours apart.
    return pic.image().pixel(pic.zGetXY(board.boardState().squareMap(sq)) + QPoint(3, 3));
}

Colors sharedColours(const SharedState &s)
{
    return {s.gColorWhite, s.gColorBlack, s.gColorMove, s.gColorPreMove};
}

void click(QPushButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The main window with its first board closed and the stored colours above.
struct NoBoards : ClientFixture
{
    NoBoards()
    {
        // With the start-up board closed, no board can repaint until a test makes one, so each
        // check sees only the boards the test opened itself.
        for (frmChessBoard *b : mod.windowsOf<frmChessBoard>())
            b->close();
        mod.gColorWhite = kStored[0];
        mod.gColorBlack = kStored[1];
        mod.gColorMove = kStored[2];
        mod.gColorPreMove = kStored[3];
    }
    frmBoardColors *dialog()
    {
        frmBoardColors *d = mod.showTool<frmBoardColors>();
        // Waiting lets the dialog be shown and laid out before a test reads its preview or grabs
        // it; the result is not needed.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(d);
        return d;
    }
};

} // namespace

class TestBoardColors : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void colourButtons_data();
    void colourButtons();
    void okWithoutBoardReachesNextBoard();
    void defaultThenCancelChangesNothing();
    void okRepaintsEveryBoard();
    void preview_data();
    void preview();
    void boardStartUsesOpenDialog();
    void looks();

private:
    QTemporaryDir m_dir;
};

// Runs before every test function, so anything the client writes to the current directory lands in
// the temporary directory.
void TestBoardColors::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestBoardColors::colourButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("answer"); // -1: the colour dialog is cancelled
    QTest::addColumn<Colors>("expected");
    QTest::newRow("White Squares sets the light squares")
        << 0 << 0x0000FF << Colors{0x0000FF, kStored[1], kStored[2], kStored[3]};
    QTest::newRow("Black Squares sets the dark squares")
        << 1 << 0x00FF00 << Colors{kStored[0], 0x00FF00, kStored[2], kStored[3]};
    QTest::newRow("Normal Move sets the last-move frame")
        << 2 << 0xFF0000 << Colors{kStored[0], kStored[1], 0xFF0000, kStored[3]};
    QTest::newRow("Pre-Move sets the premove frame")
        << 3 << 0x123456 << Colors{kStored[0], kStored[1], kStored[2], 0x123456};
    QTest::newRow("a cancelled colour dialog changes nothing") << 1 << -1 << kStored;
}

void TestBoardColors::colourButtons()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    QFETCH(Colors, expected);
    NoBoards c;
    frmBoardColors *d = c.dialog();
    const QImage before = d->preview();
    // An empty optional queues a cancelled colour dialog; the clicked button reads its answer from
    // this queue.
    c.fx.dialogs.colorAnswers.push_back(answer < 0 ? std::nullopt : std::optional<int>(answer));
    click(d->findChild<QPushButton *>(u"cmdColor%1"_s.arg(button)));
    QCOMPARE(d->colors(), expected);
    // The preview changes exactly when a colour was picked; in the cancel row, answer -1 expects
    // the preview to equal the one taken before.
    QCOMPARE(d->preview() == before, answer < 0);
    // Nothing is stored before OK.
    QCOMPARE(sharedColours(c.mod), kStored);
}

void TestBoardColors::okWithoutBoardReachesNextBoard()
{
    NoBoards c;
    frmBoardColors *d = c.dialog();
    c.fx.dialogs.colorAnswers.push_back(0x3366CC);
    // The dark colour is picked and confirmed while no board is open; it must still be stored, so
    // a board made afterwards paints a1 in it while b1 keeps the stored light colour.
    click(d->cmdColor[frmBoardColors::kDark]);
    click(d->cmdOK);
    // OK closes the dialog.
    QCOMPARE(c.mod.firstWindow<frmBoardColors>(), nullptr);
    QCOMPARE(c.mod.gColorBlack, 0x3366CC);
    frmChessBoard *board = c.mod.zNewBoard();
    QCOMPARE(squareColour(*board, 0), opaque(0x3366CC)); // a1 is a dark square
    QCOMPARE(squareColour(*board, 1), opaque(kStored[0]));
}

void TestBoardColors::defaultThenCancelChangesNothing()
{
    NoBoards c;
    frmChessBoard *board = c.mod.zNewBoard();
    frmBoardColors *d = c.dialog();
    click(d->cmdTest);
    // "Default" gives the light and dark squares their first colours and keeps the frames.
    QCOMPARE(d->colors(), (Colors{0xCDEAF1, 0x2E83BC, kStored[2], kStored[3]}));
    click(d->cmdCancel);
    QCOMPARE(c.mod.firstWindow<frmBoardColors>(), nullptr);
    QCOMPARE(sharedColours(c.mod), kStored);
    // The board opened before the dialog still shows the stored dark colour, so Cancel threw away
    // what Default had set.
    QCOMPARE(squareColour(*board, 0), opaque(kStored[1]));
}

void TestBoardColors::okRepaintsEveryBoard()
{
    NoBoards c;
    const QList<frmChessBoard *> boards{c.mod.zNewBoard(), c.mod.zNewBoard()};
    // The two rounds pick 0x0000C0 and then 0x0000C1. The second OK wins, and both boards show
    // 0x0000C1 on b1 while a1 keeps the stored dark colour.
    for (int round = 0; round < 2; ++round) {
        frmBoardColors *d = c.dialog();
        c.fx.dialogs.colorAnswers.push_back(0x0000C0 + round);
        click(d->cmdColor[frmBoardColors::kLight]);
        click(d->cmdOK);
    }
    for (frmChessBoard *board : boards) {
        QCOMPARE(squareColour(*board, 1), opaque(0x0000C1));
        QCOMPARE(squareColour(*board, 0), opaque(kStored[1]));
    }
}

void TestBoardColors::preview_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("colour"); // index into the dialog's colours
    // The preview is 4 columns by 7 rows of 40-pixel squares, so point (x, y) lies in column x /
    // 40 and row y / 40; for example (159, 159) is column 3, row 3, and (0, 240) is the corner of
    // column 0, row 6.
    QTest::newRow("empty square of column 0, row 6: move frame, outer line") << QPoint(0, 240) << 2;
    QTest::newRow("the same, inner line") << QPoint(38, 278) << 2;
    QTest::newRow("the same, inside the frame: dark column") << QPoint(20, 270) << 1;
    QTest::newRow("piece of column 1, row 5: move frame") << QPoint(41, 201) << 2;
    QTest::newRow("piece of column 2, row 4: premove frame") << QPoint(80, 160) << 3;
    QTest::newRow("piece of column 3, row 3: premove frame") << QPoint(159, 159) << 3;
    QTest::newRow("column 3 under its pieces: light") << QPoint(140, 270) << 0;
    QTest::newRow("column 0 beside its king: dark") << QPoint(2, 2) << 1;
}

void TestBoardColors::preview()
{
    QFETCH(QPoint, at);
    QFETCH(int, colour);
    NoBoards c;
    frmBoardColors *d = c.dialog();
    QCOMPARE(d->preview().size(), QSize(160, 280));
    // The colour index picks from kStored, because the dialog opened on the stored colours.
    QCOMPARE(d->preview().pixel(at), opaque(kStored[size_t(colour)]));
    // Every square of rows 0 to 5 shows a piece: its middle differs from the column colour.
    for (int column = 0; column < 4; ++column) {
        // Even columns are dark and odd ones light over their whole height; for example, column 3
        // uses kStored[0].
        const QRgb plain = opaque(kStored[column % 2 == 0 ? 1 : 0]);
        for (int row = 0; row < 6; ++row) {
            bool drawn = false;
            // Only the middle 20 x 20 pixels of each square are searched, and the search stops at
            // the first pixel that differs from the column colour.
            for (int y = 10; y < 30 && !drawn; ++y) {
                for (int x = 10; x < 30 && !drawn; ++x)
                    drawn = d->preview().pixel(column * 40 + x, row * 40 + y) != plain;
            }
            QVERIFY2(drawn, qPrintable(u"no piece in column %1, row %2"_s.arg(column).arg(row)));
        }
    }
}

void TestBoardColors::boardStartUsesOpenDialog()
{
    // A board that starts while the dialog is open takes the dialog's colours, confirmed or
    // not, for every board, and the dialog closes.
    NoBoards c;
    frmChessBoard *first = c.mod.zNewBoard();
    frmBoardColors *d = c.dialog();
    c.fx.dialogs.colorAnswers.push_back(0x00C000);
    click(d->cmdColor[frmBoardColors::kDark]);
    frmChessBoard *second = c.mod.zNewBoard();
    QCOMPARE(c.mod.firstWindow<frmBoardColors>(), nullptr);
    QCOMPARE(c.mod.gColorBlack, 0x00C000);
    QCOMPARE(squareColour(*first, 0), opaque(0x00C000));
    QCOMPARE(squareColour(*second, 0), opaque(0x00C000));
}

void TestBoardColors::looks()
{
    NoBoards c;
    // The Default button's square colours, so the screenshot shows the board as it usually looks.
    c.mod.gColorWhite = 0xCDEAF1;
    c.mod.gColorBlack = 0x2E83BC;
    frmBoardColors *d = c.dialog();
    // grab renders the dialog with its children into a pixmap, which is taken here as the image to
    // compare.
    const QImage shot = d->grab().toImage();
    // The preview shows in the dialog as drawn.
    const QPoint at = d->picSquares->mapTo(d, QPoint(0, 0));
    // The crop is converted to RGB32 so that it compares pixel by pixel with preview(), which the
    // test expects to be shown unscaled at the label's offset.
    QCOMPARE(shot.copy(QRect(at, QSize(160, 280))).convertToFormat(QImage::Format_RGB32),
             d->preview());
    // No caption is cut off.
    for (QPushButton *button : d->findChildren<QPushButton *>())
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    // The screenshot is written only when QUORV_SCREENSHOT_DIR is set, so normal runs leave no
    // file behind.
    if (const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR"); !dir.isEmpty())
        QVERIFY(shot.save(dir + u"/board-colors.png"_s));
}

QTEST_MAIN(TestBoardColors)
#include "tst_boardcolors.moc"
