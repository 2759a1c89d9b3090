#include <QPainter>
#include <QTest>

#include "board/logic/piecelists.h"
#include "board/piecesets.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kLight = 0xFFF1EACD;
constexpr QRgb kDark = 0xFFBC832E;
const std::array<QString, 3> kSetNames = {u"Bookup"_s, u"Tarvel"_s, u"GNU"_s};
const std::array<QString, 3> kFamilies = {u"DejaVu Sans"_s, u"FreeSerif"_s, u"Symbola"_s};

// Draws a piece on a square as a board does with QPainter: the alpha channel hides the key.
void paintOver(QImage &target, QPoint at, const QImage &piece)
{
    QPainter painter(&target);
    painter.drawImage(at, piece);
}

// Draws a piece with an exact-match mask of the key colour read from pixel (1, 1), ignoring
// alpha, the way a colour-keyed copy does.
void paintKeyed(QImage &target, QPoint at, const QImage &piece)
{
    const QRgb key = piece.pixel(1, 1) & 0xFFFFFF;
    for (int y = 0; y < piece.height(); ++y) {
        for (int x = 0; x < piece.width(); ++x) {
            const QRgb p = piece.pixel(x, y) & 0xFFFFFF;
            if (p != key)
                target.setPixel(at + QPoint(x, y), 0xFF000000 | p);
        }
    }
}

// Both square colours and every piece colour (black, white, greys) have red at least as
// strong as green; a pixel with more green than red shows the key colour bleeding through.
int greenPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) > qRed(p))
                ++count;
        }
    }
    return count;
}

// Every piece of the given lists on a light and on a dark square, one row per list.
QImage drawSheet(const PieceSets &sets, const QList<int> &lists)
{
    constexpr int kGap = 6;
    int width = 0;
    int height = kGap;
    for (int list : lists) {
        const int size = piecelists::imageSize(list);
        width = std::max(width, 2 * piecelists::kImagesPerList * size + 2 * kGap);
        height += size + kGap;
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    int y = kGap;
    for (int list : lists) {
        const int size = piecelists::imageSize(list);
        for (int index = 1; index <= piecelists::kImagesPerList; ++index) {
            for (int shade = 0; shade < 2; ++shade) {
                const QPoint at(kGap + (2 * (index - 1) + shade) * size, y);
                QPainter(&sheet).fillRect(QRect(at, QSize(size, size)),
                                          QColor::fromRgb(shade ? kDark : kLight));
                paintOver(sheet, at, sets.image(list, index));
            }
        }
        y += size + kGap;
    }
    return sheet;
}

} // namespace

class TestPieceSets : public QObject
{
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void edgesShowNoKeyColour_data();
    void edgesShowNoKeyColour();
    void chosenListFitsTheSquare();
    void setsAreDrawnOnFirstUseOnly();
    void imagesOutsideTheTable();
    void squareTilesShared_data();
    void squareTilesShared();
    void squareTilesDroppedWhenUnheld();
    void chessFamily_data();
    void chessFamily();
    void contactSheet();

private:
    PieceSets m_sets;
};

void TestPieceSets::lists_data()
{
    QTest::addColumn<int>("list");
    for (int list = 0; list < piecelists::kListCount; ++list) {
        const QString name = u"%1 %2 px, list %3"_s.arg(kSetNames[piecelists::setOfList(list)])
                                 .arg(piecelists::imageSize(list))
                                 .arg(list);
        QTest::newRow(qPrintable(name)) << list;
    }
}

void TestPieceSets::lists()
{
    QFETCH(int, list);
    const int size = piecelists::imageSize(list);
    for (int index = 1; index <= piecelists::kImagesPerList; ++index) {
        const QImage &image = m_sets.image(list, index);
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image.pixel(0, 0), PieceSets::kKeyColour);
        QCOMPARE(image.pixel(1, 1), PieceSets::kKeyColour);
        QCOMPARE(QColor(image.pixel(1, 1)).rgb(), qRgb(0, 128, 0));

        // Opaque ink of the piece's own colour inside the middle third of the image.
        const bool white = index <= 6;
        int ink = 0;
        for (int y = size / 3; y < 2 * size / 3; ++y) {
            for (int x = size / 3; x < 2 * size / 3; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 255 && qGray(p) == (white ? 255 : 0))
                    ++ink;
            }
        }
        QVERIFY2(ink > 0, qPrintable(u"image %1 has no ink in its centre"_s.arg(index)));

        for (int other = 1; other < index; ++other)
            QVERIFY2(image != m_sets.image(list, other),
                     qPrintable(u"images %1 and %2 are the same"_s.arg(other).arg(index)));
    }
}

void TestPieceSets::edgesShowNoKeyColour_data()
{
    QTest::addColumn<bool>("keyed");
    QTest::newRow("drawn with alpha") << false;
    QTest::newRow("drawn through an exact key-colour mask") << true;
}

void TestPieceSets::edgesShowNoKeyColour()
{
    QFETCH(bool, keyed);
    for (int list = 0; list < piecelists::kListCount; ++list) {
        for (int index = 1; index <= piecelists::kImagesPerList; ++index) {
            const QImage &piece = m_sets.image(list, index);
            for (QRgb colour : {kLight, kDark}) {
                QImage square(piece.size(), QImage::Format_ARGB32);
                square.fill(colour);
                if (keyed)
                    paintKeyed(square, {}, piece);
                else
                    paintOver(square, {}, piece);
                QVERIFY2(greenPixels(square) == 0,
                         qPrintable(u"list %1 image %2"_s.arg(list).arg(index)));
            }
        }
    }
}

void TestPieceSets::chosenListFitsTheSquare()
{
    // The rendered images follow the choice: the chosen list fits the square, unless it is
    // the set's smallest, and the next larger list of the set would not fit.
    for (int set = 0; set < 3; ++set) {
        for (int squarePixels = 0; squarePixels <= 100; ++squarePixels) {
            const int list = piecelists::chooseList(set, squarePixels);
            const QString where = u"set %1, %2 px"_s.arg(set).arg(squarePixels);
            QCOMPARE(piecelists::setOfList(list), set);
            const int height = m_sets.image(list, 1).height();
            QVERIFY2(height <= squarePixels || list == piecelists::lastList(set),
                     qPrintable(where));
            if (list > piecelists::firstList(set))
                QVERIFY2(m_sets.image(list - 1, 1).height() > squarePixels, qPrintable(where));
            for (int smaller = list + 1; smaller <= piecelists::lastList(set); ++smaller)
                QVERIFY2(m_sets.image(smaller, 1).height() < height, qPrintable(where));
        }
    }
}

void TestPieceSets::setsAreDrawnOnFirstUseOnly()
{
    const PieceSets sets;
    QVERIFY(!sets.isDrawn(0) && !sets.isDrawn(1) && !sets.isDrawn(2));
    const QImage &knight = sets.image(9, 5);
    QVERIFY(sets.isDrawn(1));
    QVERIFY(!sets.isDrawn(0) && !sets.isDrawn(2));
    // Later requests hand out the same image, not a new drawing.
    QCOMPARE(&sets.image(9, 5), &knight);
    QCOMPARE(sets.image(9, 5).cacheKey(), knight.cacheKey());
    // So does the premultiplied copy the boards paint with: one for every board.
    const QImage &ready = sets.paintImage(9, 5);
    QCOMPARE(ready.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(ready.size(), knight.size());
    QCOMPARE(sets.paintImage(9, 5).cacheKey(), ready.cacheKey());
    QVERIFY(sets.paintImage(26, 1).isNull());
    QVERIFY(sets.paintImage(9, 13).isNull());
}

void TestPieceSets::imagesOutsideTheTable()
{
    const PieceSets sets;
    QVERIFY(sets.image(-1, 1).isNull());
    QVERIFY(sets.image(26, 1).isNull());
    QVERIFY(sets.image(0, 0).isNull());
    QVERIFY(sets.image(0, 13).isNull());
    QVERIFY(!sets.isDrawn(0));
    QVERIFY(!sets.isDrawn(-1) && !sets.isDrawn(3));
}

// A light square of 40 pixels for pieces of 36, without a frame, as the rows below vary it.
struct TileArgs
{
    int squarePixels = 40;
    int pieceSize = 36;
    QColor colour = QColor(0xEE, 0xEE, 0xD2);
    QColor frame;
};

void TestPieceSets::squareTilesShared_data()
{
    QTest::addColumn<int>("squarePixels");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<bool>("same");
    const TileArgs a;
    QTest::newRow("same size and colours")
        << a.squarePixels << a.pieceSize << a.colour << a.frame << true;
    QTest::newRow("another size") << 41 << a.pieceSize << a.colour << a.frame << false;
    QTest::newRow("another piece size") << a.squarePixels << 32 << a.colour << a.frame << false;
    QTest::newRow("another colour")
        << a.squarePixels << a.pieceSize << QColor(Qt::darkGreen) << a.frame << false;
    QTest::newRow("framed") << a.squarePixels << a.pieceSize << a.colour << QColor(Qt::red)
                            << false;
}

// Boards of one size and colours share one image of each square; any difference gets its own,
// drawn in its own size and colour.
void TestPieceSets::squareTilesShared()
{
    QFETCH(int, squarePixels);
    QFETCH(int, pieceSize);
    QFETCH(QColor, colour);
    QFETCH(QColor, frame);
    QFETCH(bool, same);
    const TileArgs a;
    const QImage held = m_sets.squareTile(a.squarePixels, a.pieceSize, a.colour, a.frame);
    const QImage other = m_sets.squareTile(squarePixels, pieceSize, colour, frame);
    QCOMPARE(other.cacheKey() == held.cacheKey(), same);
    QCOMPARE(other.size(), QSize(squarePixels, squarePixels));
    QCOMPARE(other.pixel(squarePixels / 2, squarePixels / 2), colour.rgb());
    QCOMPARE(other.pixel(0, 0), frame.isValid() ? frame.rgb() : colour.rgb());
}

// A square no board holds any more does not stay in memory once another is asked for.
void TestPieceSets::squareTilesDroppedWhenUnheld()
{
    const TileArgs a;
    qint64 first = 0;
    {
        const QImage tile = m_sets.squareTile(a.squarePixels, a.pieceSize, a.colour, a.frame);
        first = tile.cacheKey();
        QCOMPARE(m_sets.squareTile(77, a.pieceSize, a.colour, a.frame).size(), QSize(77, 77));
        QCOMPARE(m_sets.squareTile(a.squarePixels, a.pieceSize, a.colour, a.frame).cacheKey(),
                 first);
    }
    QCOMPARE(m_sets.squareTile(78, a.pieceSize, a.colour, a.frame).size(), QSize(78, 78));
    QVERIFY(m_sets.squareTile(a.squarePixels, a.pieceSize, a.colour, a.frame).cacheKey() != first);
}

void TestPieceSets::chessFamily_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("family");
    QTest::newRow("DejaVu Sans has the glyphs") << u"DejaVu Sans"_s << u"DejaVu Sans"_s;
    QTest::newRow("FreeSerif has the glyphs") << u"FreeSerif"_s << u"FreeSerif"_s;
    QTest::newRow("Symbola has the glyphs") << u"Symbola"_s << u"Symbola"_s;
    QTest::newRow("FreeSans lacks them: DejaVu Sans") << u"FreeSans"_s << u"DejaVu Sans"_s;
    QTest::newRow("missing family: DejaVu Sans") << u"No Such Family 0x2654"_s << u"DejaVu Sans"_s;
    QTest::newRow("empty name: DejaVu Sans") << QString() << u"DejaVu Sans"_s;
}

void TestPieceSets::chessFamily()
{
    QFETCH(QString, wanted);
    QFETCH(QString, family);
    QCOMPARE(PieceSets::chessFamily(wanted), family);
}

void TestPieceSets::contactSheet()
{
    // Each set at 54 pixels and at its smallest size; the sheet goes to a file when
    // QUORV_PIECES_SHEET names one.
    for (int set = 0; set < 3; ++set)
        QCOMPARE(m_sets.family(set), kFamilies[set]);
    const QImage sheet = drawSheet(m_sets, {2, 7, 10, 15, 18, 25});
    QCOMPARE(greenPixels(sheet), 0);
    const QString file = qEnvironmentVariable("QUORV_PIECES_SHEET");
    if (!file.isEmpty())
        QVERIFY(sheet.save(file));
}

QTEST_MAIN(TestPieceSets)
#include "tst_piecesets.moc"
