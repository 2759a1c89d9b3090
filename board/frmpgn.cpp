#include "board/frmpgn.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>

#include "board/frmchessboard.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "widgets/captionfit.h"
#include "widgets/textfit.h"

using namespace Qt::StringLiterals;

namespace {

// Column widths in twips, as the chooser has always drawn them.
constexpr int kColumnTwips[] = {300, 1500, 1500, 1500, 1020, 990};
constexpr int kClientWidthTwips = 7110;
constexpr int kClientHeightTwips = 4185;
constexpr int kBelowBoardTopTwips = 700;
constexpr int kEventColumn = 3; // takes the room a long caption makes

} // namespace

frmPGN::frmPGN(modChess &mod)
    : QWidget(nullptr)
    , fxgPGN(new QTableWidget(this))
    , m_mod(mod)
{
    setObjectName(u"frmPGN"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"PGN"_s);
    fxgPGN->setObjectName(u"fxgPGN"_s);
    fxgPGN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fxgPGN->setSelectionBehavior(QAbstractItemView::SelectRows);
    fxgPGN->setSelectionMode(QAbstractItemView::SingleSelection);
    fxgPGN->verticalHeader()->hide();
    const int width = textnum::pixelsFromTwips(kClientWidthTwips);
    const int height = textnum::pixelsFromTwips(kClientHeightTwips);
    setFixedSize(width, height);
    fxgPGN->setGeometry(0, 0, width, height);
    connect(fxgPGN, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { fxgPGN_DblClick(row); });
    // Return or Enter on the selected row chooses it as a double-click does.
    fxgPGN->installEventFilter(this);
    zSetGrid();
    m_mod.registerWindow(this);
}

void frmPGN::zSetGrid()
{
    fxgPGN->setColumnCount(6);
    fxgPGN->setHorizontalHeaderLabels(
        {QString(), u"White"_s, u"Black"_s, u"Event"_s, u"Date"_s, u"Res"_s});
    for (int c = 0; c < 6; ++c)
        fxgPGN->setColumnWidth(c, textnum::pixelsFromTwips(kColumnTwips[c]));
}

void frmPGN::fill(const QString &fileName, const pgnreader::Index &index)
{
    // A file of more games than are listed says so where the list is seen, ahead of the
    // file's name, which a narrow title bar cuts first.
    if (index.total > index.count)
        setWindowTitle(u"The first %1 of %2 games are listed: %3"_s.arg(index.count)
                           .arg(index.total)
                           .arg(fileName));
    else
        setWindowTitle(fileName);
    // The columns start from their designed widths again: a file read before may have widened
    // them.
    zSetGrid();
    fxgPGN->clearContents();
    fxgPGN->setRowCount(index.count);
    for (int n = 1; n <= index.count; ++n) {
        const pgnreader::IndexRecord &rec = index.records[size_t(n)];
        const QString cells[] = {QString::number(n), rec.white, rec.black,
                                 rec.event,          rec.date,  rec.result};
        for (int c = 0; c < 6; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c >= 4)
                item->setTextAlignment(Qt::AlignCenter);
            fxgPGN->setItem(n - 1, c, item);
        }
    }
    fitTable();
}

// The columns keep their designed widths where the file's texts fit them and widen where a
// header or a cell needs more; the window widens with them, up to the screen's width (past
// that the table scrolls across). It widens further, as far as the screen allows, so that the
// title bar shows the whole caption (the file's name, the count of games), the Event column
// taking the room.
void frmPGN::fitTable()
{
    const int width = textnum::pixelsFromTwips(kClientWidthTwips);
    textfit::fitTable(this, width, fxgPGN, fxgPGN->horizontalHeader(), width);
    int wanted = textfit::captionWidth(windowTitle(), fontMetrics());
    // The frame the window manager adds counts against the screen's width.
    if (const QScreen *shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width()
                                      - (frameGeometry().width() - this->width()));
    const int grow = wanted - this->width();
    if (grow <= 0)
        return;
    fxgPGN->setColumnWidth(kEventColumn, fxgPGN->columnWidth(kEventColumn) + grow);
    fxgPGN->resize(fxgPGN->width() + grow, fxgPGN->height());
    setFixedSize(this->width() + grow, height());
}

void frmPGN::placeBesideBoard()
{
    frmChessBoard *board = m_mod.zFindBoardById(frmCBid);
    if (!board)
        return;
    const QRect frame = board->frameGeometry();
    int left = frame.left();
    // A chooser widened for a long caption stays on the screen.
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        const int outer = frameGeometry().width();
        left = std::max(room.left(), std::min(left, room.right() + 1 - outer));
    }
    move(left, frame.top() + textnum::pixelsFromTwips(kBelowBoardTopTwips));
}

bool frmPGN::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fxgPGN && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndexList rows = fxgPGN->selectionModel()->selectedRows();
            if (!rows.isEmpty())
                fxgPGN_DblClick(rows.first().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPGN::fxgPGN_DblClick(int row)
{
    if (row < 0 || row >= fxgPGN->rowCount())
        return;
    m_chosen = true;
    close();
    m_mod.zSetPGNChoice(row + 1);
}

void frmPGN::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_mod.dropWindow(this);
    // Closed without a choice: a board waiting for one hears that it was cancelled.
    if (!m_chosen)
        m_mod.zSetPGNChoice(0);
}
