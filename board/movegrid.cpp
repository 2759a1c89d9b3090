#include "board/movegrid.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QFontDatabase>
#include <QHeaderView>
#include <QScrollBar>

#include "session/logic/textnum.h"
#include "session/quietscrollbar.h"

namespace {

// Model rows are the move rows 1 to 200; the header row is the view's header.
constexpr int kMoveRows = MoveGridCells::kRows - 1;
// Column widths of the number and the two move columns.
constexpr int kNumberWidth = 22;
constexpr int kMoveWidth = 47;

} // namespace

class MoveGridModel : public QAbstractTableModel
{
public:
    MoveGridModel(const MoveGridCells &cells, QObject *parent)
        : QAbstractTableModel(parent)
        , m_cells(cells)
    { }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : kMoveRows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : MoveGridCells::kColumns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row() + 1;
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return m_cells.text(row, col);
        case Qt::BackgroundRole:
            if (col == 0)
                return {}; // the number column keeps the header's look
            return QColor::fromRgb(textnum::rgbFromBgr(m_cells.color(row, col)));
        case Qt::ForegroundRole:
            return col == 0 ? QVariant() : QVariant(QColor(Qt::black));
        case Qt::TextAlignmentRole:
            return col == 0 ? int(Qt::AlignRight | Qt::AlignVCenter)
                            : int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_cells.text(0, section);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.column() == 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled;
    }
    void rowsChanged(int firstRow, int lastRow)
    {
        const int first = std::max(firstRow, 1) - 1;
        const int last = std::min(lastRow, kMoveRows) - 1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, MoveGridCells::kColumns - 1));
    }
    void all()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const MoveGridCells &m_cells;
};

MoveGrid::MoveGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new MoveGridModel(m_cells, this))
{
    setObjectName(QStringLiteral("grdMoves"));
    m_cells.zInitMoveGrid();
    setModel(m_model);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(11);
    setFont(mono);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A scroll bar that repaints only when its look changes; the view's own handling of its
    // actions comes along (where the pointer is after a scroll is not asked, see below).
    auto *bar = new QuietScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(bar);
    connect(bar, &QScrollBar::actionTriggered, this, &MoveGrid::verticalScrollbarAction);
    verticalHeader()->hide();
    const int rowPixels = QFontMetrics(mono).height() + 3;
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(rowPixels);
    verticalHeader()->setDefaultSectionSize(rowPixels);
    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setFixedHeight(rowPixels + 2);
    header->setMinimumSectionSize(kNumberWidth);
    header->resizeSection(0, kNumberWidth);
    header->resizeSection(1, kMoveWidth);
    header->resizeSection(2, kMoveWidth);
    connect(this, &QTableView::pressed, this, [this](const QModelIndex &index) {
        if (index.column() == 0)
            return;
        setCurrentCell(index.row() + 1, index.column());
        emit cellClicked(index.row() + 1, index.column());
    });
}

MoveGrid::~MoveGrid() = default;

void MoveGrid::verticalScrollbarValueChanged([[maybe_unused]] int value)
{ }

void MoveGrid::cellsChanged(int firstRow, int lastRow)
{
    m_model->rowsChanged(firstRow, lastRow);
}

void MoveGrid::setText(int row, int col, const QString &text)
{
    if (m_cells.setText(row, col, text))
        cellsChanged(row, row);
}

void MoveGrid::setCurrentCell(int row, int col)
{
    m_cells.setCurrent(row, col);
}

void MoveGrid::zInitMoveGrid()
{
    m_cells.zInitMoveGrid();
    m_model->all();
    setTopRow(1);
}

void MoveGrid::zGridLight(QStringView an)
{
    const int oldRow = m_cells.litRow();
    m_cells.zGridLight(an);
    cellsChanged(oldRow, oldRow);
    cellsChanged(m_cells.row(), m_cells.row());
}

int MoveGrid::topRow() const
{
    return verticalScrollBar()->value() + 1;
}

void MoveGrid::setTopRow(int row)
{
    verticalScrollBar()->setValue(std::clamp(row, 1, kMoveRows) - 1);
}

bool MoveGrid::rowVisible(int row) const
{
    if (row < 1 || row > kMoveRows)
        return false;
    const QRect rect = visualRect(m_model->index(row - 1, 1));
    return rect.isValid() && rect.intersects(viewport()->rect());
}

int MoveGrid::rowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}
