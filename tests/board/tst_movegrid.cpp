#include <QAccessible>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "board/movegrid.h"
#include "tests/support/paintrecorder.h"

using namespace Qt::StringLiterals;

namespace {

// Moves of every length the list shows: short, long, longer than a move cell (which the list
// fits to the cell).
const QStringList kMoves{u"e4"_s,    u"c5"_s,  u"Nf3"_s,   u"d6"_s,     u"exd8=Q+"_s,
                         u"O-O-O"_s, u"Kf1"_s, u"Qxh7#"_s, u"Nbxd7+"_s, u"a3"_s};

// Writes plies moves as the board does: the number, then the move, the move's cell current.
void play(MoveGrid &grid, int firstPly, int plies)
{
    for (int ply = firstPly; ply < firstPly + plies; ++ply) {
        const int row = ply / 2 + 1;
        const int col = ply % 2 + 1;
        grid.setText(row, 0, QString::number(row));
        grid.setText(row, col, kMoves.at(ply % kMoves.size()));
        grid.setCurrentCell(row, col);
    }
}

// The list as Qt's table view and its item delegate paint the same model, laid out alike.
QImage itemViewPicture(MoveGrid &grid)
{
    QTableView view;
    view.setModel(grid.model());
    view.setFont(grid.font());
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setWordWrap(false);
    view.setTextElideMode(Qt::ElideNone);
    view.setHorizontalScrollBarPolicy(grid.horizontalScrollBarPolicy());
    view.setVerticalScrollBarPolicy(grid.verticalScrollBarPolicy());
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setMinimumSectionSize(grid.rowHeight());
    view.verticalHeader()->setDefaultSectionSize(grid.rowHeight());
    QHeaderView *header = view.horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setFixedHeight(grid.horizontalHeader()->height());
    for (int col = 0; col < MoveGridCells::kColumns; ++col)
        header->resizeSection(col, grid.horizontalHeader()->sectionSize(col));
    view.resize(grid.size());
    view.ensurePolished();
    view.grab(); // lays the view out at its size
    view.verticalScrollBar()->setValue(grid.verticalScrollBar()->value());
    return view.viewport()->grab().toImage();
}

// The cells on view whose move is wider than the cell: the list draws it in a smaller font that
// fits, where the item view would cut it.
QList<QRect> fittedCells(MoveGrid &grid)
{
    QList<QRect> cells;
    for (int row = grid.topRow(); row < MoveGridCells::kRows && grid.rowVisible(row); ++row) {
        for (int col = 1; col < MoveGridCells::kColumns; ++col) {
            if (grid.cellFont(row, col) != grid.font())
                cells.append(grid.visualRect(grid.model()->index(row - 1, col)));
        }
    }
    return cells;
}

// Where the text drawn in the cell's inside (its grid lines left out) lies: the bounding box
// of the pixels darker than the cell's background.
QRect inkIn(const QImage &picture, const QRect &cell)
{
    const QRect inside = cell.adjusted(0, 0, -1, -1) & picture.rect();
    const int background = qGray(picture.pixel(inside.topLeft()));
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(picture.pixel(x, y)) < background - 64)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TestMoveGrid : public QObject
{
    Q_OBJECT
private slots:
    void paintsAsTheItemView_data();
    void paintsAsTheItemView();
    void repaintsWhatChangedOnly();
    void assistiveToolsReadEveryCell();
};

void TestMoveGrid::paintsAsTheItemView_data()
{
    QTest::addColumn<int>("plies");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QString>("light"); // what the current cell is lit with; empty: not lit
    QTest::addColumn<bool>("bold"); // a bold font set after the first paint

    QTest::newRow("empty list") << 0 << 1 << QString() << false;
    QTest::newRow("numbers, short and long moves") << 19 << 1 << QString() << false;
    QTest::newRow("current move lit") << 9 << 1 << u"Nbxd7+"_s << false;
    QTest::newRow("move outside the game lit") << 14 << 1 << u"No"_s << false;
    QTest::newRow("scrolled, row cut at the bottom") << 120 << 50 << u"a3"_s << false;
    QTest::newRow("last rows") << 400 << 200 << QString() << false;
    QTest::newRow("font changed after painting") << 19 << 3 << u"Nbxd7+"_s << true;
}

void TestMoveGrid::paintsAsTheItemView()
{
    QFETCH(int, plies);
    QFETCH(int, topRow);
    QFETCH(QString, light);
    QFETCH(bool, bold);

    MoveGrid grid;
    grid.resize(140, 233);
    play(grid, 0, plies);
    if (!light.isEmpty())
        grid.zGridLight(light);
    grid.setTopRow(topRow);
    QImage picture = grid.viewport()->grab().toImage();
    if (bold) {
        QFont font = grid.font();
        font.setBold(true);
        grid.setFont(font);
        picture = grid.viewport()->grab().toImage();
    }
    QImage expected = itemViewPicture(grid).convertToFormat(QImage::Format_RGB32);
    picture = picture.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), expected.size());
    // A move too wide for its cell is drawn whole inside it, clear of its edges.
    const QList<QRect> fitted = fittedCells(grid);
    if (plies > 4 && topRow == 1)
        QVERIFY(!fitted.isEmpty()); // "exd8=Q+" is on view
    for (const QRect &cell : fitted) {
        const QRect ink = inkIn(picture, cell);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() > cell.left() && ink.right() < cell.right() - 1,
                 qPrintable(QDebug::toString(ink) + QDebug::toString(cell)));
    }
    // Everything else is painted as the item view paints it.
    for (QImage *image : {&picture, &expected}) {
        QPainter painter(image);
        for (const QRect &cell : fitted)
            painter.fillRect(cell, Qt::magenta);
    }
    QCOMPARE(picture, expected);
}

// On screen, each move repaints the cells it changed and the row a scroll brings on view, and
// what is shown stays what painting the list afresh gives.
void TestMoveGrid::repaintsWhatChangedOnly()
{
    MoveGrid grid;
    grid.resize(140, 233);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    PaintRecorder recorder;
    grid.viewport()->installEventFilter(&recorder);
    const int visibleRows = grid.viewport()->height() / grid.rowHeight();

    for (int ply = 0; ply < 2 * visibleRows + 12; ++ply) {
        const int row = ply / 2 + 1;
        const int col = ply % 2 + 1;
        const int oldRow = grid.cells().litRow();
        const int oldCol = grid.cells().litCol();
        const int oldTop = grid.topRow();
        recorder.painted = {};
        play(grid, ply, 1);
        grid.zGridLight(grid.text(row, col));
        grid.setTopRow(MoveGridCells::zSetTop(grid.topRow(), visibleRows, row));
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QCoreApplication::processEvents();

        // The cells written and the one lit before, where they are now, and what scrolled in.
        QRegion expected;
        for (const auto &[r, c] :
             {std::pair(row, 0), std::pair(row, col), std::pair(oldRow, oldCol)})
            if (r >= 1)
                expected += grid.visualRect(grid.model()->index(r - 1, c));
        const int scrolled = (grid.topRow() - oldTop) * grid.rowHeight();
        expected +=
            QRect(0, grid.viewport()->height() - scrolled, grid.viewport()->width(), scrolled);
        QVERIFY2(recorder.painted.subtracted(expected).isEmpty(),
                 qPrintable(u"ply %1 repainted %2 beyond what changed"_s.arg(ply).arg(
                     QDebug::toString(recorder.painted.subtracted(expected)))));
    }
    QVERIFY(grid.topRow() > 1);
    const QImage shown = grid.screen()->grabWindow(grid.winId()).toImage();
    const QImage fresh = grid.grab().toImage().convertToFormat(shown.format());
    QCOMPARE(shown, fresh);
}

// A screen reader reads every cell of the list (the header as the columns' names), on view or
// not, and a move written since it last read.
void TestMoveGrid::assistiveToolsReadEveryCell()
{
    MoveGrid grid;
    grid.resize(140, 233);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    play(grid, 0, 60);
    grid.zGridLight(grid.text(30, 2));
    grid.setTopRow(20);

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(list);
    QAccessibleTableInterface *table = list->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), MoveGridCells::kRows - 1);
    QCOMPARE(table->columnCount(), MoveGridCells::kColumns);
    for (int col = 0; col < MoveGridCells::kColumns; ++col)
        QCOMPARE(table->columnDescription(col), grid.text(0, col));
    for (int row = 1; row < MoveGridCells::kRows; ++row) {
        for (int col = 0; col < MoveGridCells::kColumns; ++col) {
            QAccessibleInterface *cell = table->cellAt(row - 1, col);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), grid.text(row, col));
        }
    }

    play(grid, 60, 1); // row 31, White's move, far below what is on view
    QCOMPARE(grid.text(31, 1), kMoves.at(0));
    QCOMPARE(table->cellAt(30, 1)->text(QAccessible::Name), grid.text(31, 1));
}

QTEST_MAIN(TestMoveGrid)
#include "tst_movegrid.moc"
