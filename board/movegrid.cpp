#include "board/movegrid.h"

#include <algorithm>
#include <limits>

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QAccessible>
#include <QFontDatabase>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTextLayout>

#include "widgets/bgrcolor.h"
#include "widgets/fitlabel.h"
#include "widgets/plainqt.h"
#include "widgets/quietscrollbar.h"
#include "widgets/sharedwhileheld.h"

using namespace Qt::StringLiterals;

namespace {

// Model rows are the move rows 1 to 200; the header row is the view's header.
constexpr int kMoveRows = MoveGridCells::kRows - 1;
// Column widths of the number and the two move columns.
constexpr int kNumberWidth = 22;
constexpr int kMoveWidth = 47;
// How near a move fitted to its cell comes to the cell's edges.
constexpr int kFittedInset = 1;

// The number column keeps the view's own background and shows its text as a disabled item's;
// the move cells show their cell colour and black text. Numbers stand at the right of their
// cells, moves at the left.
bool isNumberColumn(int col)
{
    return col == 0;
}
QColor cellBackground(const MoveGridCells &cells, int row, int col)
{
    return colorOf(cells.color(row, col));
}
constexpr Qt::GlobalColor kMoveText = Qt::black;

} // namespace

// Texts laid out for painting in one font, shared by every move list while any lives: the same
// numbers and moves come up in every list and game, and laying a text out (shaping it) costs
// far more than painting it. Another font starts the store afresh, as does a store grown past
// what any few games would fill.
class MoveGridTexts
{
public:
    // The text's glyphs, placed as a line of it drawn at (0, 0) places them, and its width.
    struct Laid
    {
        QList<QGlyphRun> glyphs;
        qreal width = 0;
    };

    Laid laid(const QString &text, const QFont &font)
    {
        if (!font.isCopyOf(m_font)) {
            if (font != m_font)
                m_laid.clear();
            m_font = font;
        }
        if (m_laid.size() >= kMaxTexts)
            m_laid.clear();
        auto found = m_laid.constFind(text);
        if (found != m_laid.cend())
            return *found;
        Laid laid = layOut(text, font);
        m_laid.insert(text, laid);
        return laid;
    }

    // The text laid out in one line in font, without keeping it.
    static Laid layOut(const QString &text, const QFont &font)
    {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::ManualWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        Laid laid;
        if (line.isValid()) {
            // One line, as long as the text: nothing is wrapped.
            line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
            line.setPosition(QPointF(0, 0));
            laid.width = line.naturalTextWidth();
        }
        layout.endLayout();
        laid.glyphs = layout.glyphRuns();
        return laid;
    }

private:
    static constexpr qsizetype kMaxTexts = 4096;
    QFont m_font;
    QHash<QString, Laid> m_laid;
};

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
            return isNumberColumn(col) ? QVariant() : QVariant(cellBackground(m_cells, row, col));
        case Qt::ForegroundRole:
            return isNumberColumn(col) ? QVariant() : QVariant(QColor(kMoveText));
        case Qt::TextAlignmentRole:
            return isNumberColumn(col) ? int(Qt::AlignRight | Qt::AlignVCenter)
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
        return isNumberColumn(index.column()) ? Qt::NoItemFlags : Qt::ItemIsEnabled;
    }
    void rowsChanged(int firstRow, int lastRow)
    {
        const int first = std::max(firstRow, 1) - 1;
        const int last = std::min(lastRow, kMoveRows) - 1;
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, MoveGridCells::kColumns - 1));
    }
    void cellChanged(int row, int col)
    {
        if (row >= 1 && row <= kMoveRows && col >= 0 && col < MoveGridCells::kColumns)
            emit dataChanged(index(row - 1, col), index(row - 1, col));
    }
    void all()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const MoveGridCells &m_cells;
};

// Paints a cell as Qt's table view and item delegate paint it for this model: the cell's
// background (none in the number column), then its text inside the style's text margins,
// aligned and centred vertically, cut at the cell's edges, and the grid lines right of it and
// below it; but from text laid out once and kept, without the style's item-view work, and the
// grid lines as filled pixels where the view would stroke them with a pen (a third of the cost of
// a repaint). The view shows no grid of its own, so a cell's rectangle holds its grid lines; it
// fills what no cell covers.
class MoveGrid::CellPainter : public QAbstractItemDelegate
{
public:
    explicit CellPainter(MoveGrid &grid)
        : QAbstractItemDelegate(&grid)
        , m_grid(grid)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int row = index.row() + 1;
        const int col = index.column();
        const bool number = isNumberColumn(col);
        const QRect cell = option.rect.adjusted(0, 0, -1, -1);
        const Metrics &metrics = m_grid.metrics(option);
        const QColor &gridColor = metrics.gridColor;
        painter->fillRect(QRect(option.rect.left(), cell.bottom() + 1, option.rect.width(), 1),
                          gridColor);
        painter->fillRect(QRect(cell.right() + 1, option.rect.top(), 1, cell.height()), gridColor);
        if (!number)
            painter->fillRect(cell, cellBackground(m_grid.m_cells, row, col));
        const Shown &shown = m_grid.shownCell(row, col);
        if (shown.text.isEmpty())
            return;
        painter->setPen(number ? option.palette.color(QPalette::Disabled, QPalette::Text)
                               : QColor(kMoveText));
        const int textHeight = metrics.textHeight;
        const int inset = shown.fitted ? kFittedInset : metrics.textMargin;
        const QRect textRect = cell.adjusted(inset, 0, -inset, 0);
        const qreal left =
            number ? textRect.x() + (textRect.width() - shown.width) : qreal(textRect.x());
        const int height = shown.fitted ? shown.fittedHeight : textHeight;
        const int top = textRect.y() + (textRect.height() - height) / 2;
        // Text larger than its cell is cut at the cell's edges; text that fits, with the
        // margins around it, stays inside the cell on its own.
        const bool clip = shown.width > textRect.width() || textHeight + 2 > cell.height();
        if (clip) {
            painter->save();
            painter->setClipRect(cell, Qt::IntersectClip);
        }
        for (const QGlyphRun &glyphs : shown.laid)
            painter->drawGlyphRun(QPointF(left, top), glyphs);
        if (clip)
            painter->restore();
    }

    // Rows and columns have sizes of their own: what a cell would like is never asked.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return option.rect.size();
    }

private:
    MoveGrid &m_grid;
};

MoveGrid::MoveGrid(QWidget *parent)
    : QTableView(parent)
    , m_texts(sharedWhileHeld<MoveGridTexts>())
    , m_model(new MoveGridModel(m_cells, this))
    , m_narrowRepaints(!plainQt())
{
    setObjectName(u"grdMoves"_s);
    m_cells.zInitMoveGrid();
    setModel(m_model);
    setItemDelegate(new CellPainter(*this));
    setShowGrid(false);
    QFont mono(u"Courier New"_s);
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
    const int oldCol = m_cells.litCol();
    m_cells.zGridLight(an);
    m_model->cellChanged(oldRow, oldCol);
    m_model->cellChanged(m_cells.row(), m_cells.col());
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

void MoveGrid::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles)
{
    // Qt's view repaints the whole range that changed, and the board reports a row (or all of
    // them) where a move writes one or two cells. The list repaints only the cells on view whose
    // text or colour differ from what they show. With assistive tools listening, the view's own
    // handling tells them. With QUORV_PLAIN_QT set, the view's own handling serves throughout.
    if (!m_narrowRepaints || QAccessible::isActive() || !topLeft.isValid()
        || !bottomRight.isValid()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const QHeaderView *down = verticalHeader();
    const int firstOnView = std::max(topLeft.row(), down->visualIndexAt(0));
    int lastOnView = down->visualIndexAt(viewport()->height() - 1);
    if (lastOnView < 0)
        lastOnView = kMoveRows - 1;
    lastOnView = std::min(bottomRight.row(), lastOnView);
    for (int r = firstOnView; r <= lastOnView; ++r) {
        for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
            const Shown &shown = m_shown[r + 1][c];
            if (shown.text != m_cells.text(r + 1, c)
                || (!isNumberColumn(c) && shown.bgr != m_cells.color(r + 1, c)))
                viewport()->update(visualRect(m_model->index(r, c)));
        }
    }
}

const MoveGrid::Metrics &MoveGrid::metrics(const QStyleOptionViewItem &option)
{
    if (!m_metrics.valid) {
        m_metrics.gridColor = QColor::fromRgba(
            static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        m_metrics.textHeight = qRound(QFontMetricsF(font()).height());
        m_metrics.textMargin = textMargin();
        m_metrics.valid = true;
    }
    return m_metrics;
}

void MoveGrid::changeEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::PaletteChange)
        m_metrics.valid = false;
    if (type == QEvent::FontChange) {
        // Text laid out in the old font is laid out again at the next paint.
        for (auto &row : m_shown)
            for (Shown &shown : row)
                shown.laidFont = false;
        viewport()->update();
    }
    QTableView::changeEvent(event);
}

int MoveGrid::textMargin() const
{
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

const MoveGrid::Shown &MoveGrid::shownCell(int row, int col)
{
    Shown &shown = m_shown[row][col];
    shown.bgr = m_cells.color(row, col);
    const QString text = m_cells.text(row, col);
    const int cellWidth = horizontalHeader()->sectionSize(col) - 1; // less the grid line
    if (shown.laidFont && shown.text == text && shown.cellWidth == cellWidth)
        return shown;
    MoveGridTexts::Laid laid = m_texts->laid(text, font());
    shown.fitted = false;
    // A move wider than its cell (a capture that promotes and checks) is drawn whole in the
    // largest smaller font that fits nearer to the cell's edges.
    if (!isNumberColumn(col) && laid.width > cellWidth - 2 * textMargin()) {
        shown.fitted = true;
        shown.fittedFont = ::fittedFont(font(), text, cellWidth - 2 * kFittedInset);
        shown.fittedHeight = qRound(QFontMetricsF(shown.fittedFont).height());
        laid = MoveGridTexts::layOut(text, shown.fittedFont);
    }
    shown.text = text;
    shown.laid = std::move(laid.glyphs);
    shown.width = laid.width;
    shown.cellWidth = cellWidth;
    shown.laidFont = true;
    return shown;
}

QFont MoveGrid::cellFont(int row, int col)
{
    const Shown &shown = shownCell(row, col);
    return shown.fitted ? shown.fittedFont : font();
}
