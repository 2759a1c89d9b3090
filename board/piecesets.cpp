#include "board/piecesets.h"

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include "board/logic/boardlayout.h"

using namespace Qt::StringLiterals;

namespace {

// Glyphs are taken as outlines at this pixel size and scaled down to every image size.
constexpr int kMasterPixels = 256;
// The tallest or widest piece of a set covers this part of its image.
constexpr double kInk = 0.88;
// A piece smaller than the largest one is moved down by this part of the difference in height,
// so that pawns stand lower than kings, as on a diagram, but not on the very edge.
constexpr double kDrop = 0.3;

constexpr char16_t kWhiteKing = 0x2654; // outline glyphs U+2654..U+2659, King to Pawn
constexpr char16_t kBlackKing = 0x265A; // solid glyphs U+265A..U+265F

constexpr std::array<const char16_t *, piecelists::kSetCount> kFamilies = {
    u"DejaVu Sans", u"FreeSerif", u"Symbola"};

QRawFont rawChessFont(const QString &family)
{
    QFont font(family);
    font.setPixelSize(kMasterPixels);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    // QFont quietly substitutes another family for a missing one.
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return {};
    for (char16_t c = kWhiteKing; c < kBlackKing + 6; ++c) {
        if (!raw.supportsCharacter(QChar(c)))
            return {};
    }
    return raw;
}

QPainterPath glyphPath(const QRawFont &raw, char16_t c)
{
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
    return glyphs.isEmpty() ? QPainterPath() : raw.pathForGlyph(glyphs.first());
}

// Every contour of both glyphs, turned the same way round and filled with the winding rule:
// the union of the shapes with their holes closed, without seams between contours.
QPainterPath silhouette(const QPainterPath &a, const QPainterPath &b)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    for (const QPainterPath *path : {&a, &b}) {
        const QList<QPolygonF> polygons = path->toSubpathPolygons();
        for (QPolygonF polygon : polygons) {
            double area = 0;
            for (qsizetype i = 0, n = polygon.size(); i < n; ++i) {
                const QPointF &p = polygon[i];
                const QPointF &q = polygon[(i + 1) % n];
                area += p.x() * q.y() - q.x() * p.y();
            }
            if (area < 0)
                std::reverse(polygon.begin(), polygon.end());
            out.addPolygon(polygon);
            out.closeSubpath();
        }
    }
    return out;
}

struct PieceShape
{
    QPainterPath outline;
    QPainterPath solid;
    QPainterPath body;
    QRectF box;
};

QImage drawPiece(const PieceShape &shape, bool white, int size, double scale, double maxHeight)
{
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        const double height = shape.box.height() * scale;
        const double x = size / 2.0 - shape.box.center().x() * scale;
        const double y = size / 2.0 + (maxHeight - height) * kDrop - shape.box.center().y() * scale;
        painter.translate(x, y);
        painter.scale(scale, scale);
        painter.fillPath(shape.body, Qt::white);
        painter.fillPath(white ? shape.outline : shape.solid, Qt::black);
    }
    QImage image = canvas.convertToFormat(QImage::Format_ARGB32);
    // The key colour goes only where nothing was drawn.
    for (int row = 0; row < size; ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int col = 0; col < size; ++col) {
            if (qAlpha(line[col]) == 0)
                line[col] = PieceSets::kKeyColour;
        }
    }
    return image;
}

} // namespace

QString PieceSets::chessFamily(const QString &wanted)
{
    if (rawChessFont(wanted).isValid())
        return wanted;
    QString fallback = u"DejaVu Sans"_s;
    if (rawChessFont(fallback).isValid())
        return fallback;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (rawChessFont(family).isValid())
            return family;
    }
    return {};
}

const QImage &PieceSets::image(int list, int index) const
{
    const int set = piecelists::setOfList(list);
    if (set < 0 || index < 1 || index > piecelists::kImagesPerList)
        return m_none;
    if (!m_listDrawn[size_t(list)])
        drawList(list);
    return m_images[list * piecelists::kImagesPerList + index - 1];
}

const QImage &PieceSets::paintImage(int list, int index) const
{
    const QImage &plain = image(list, index);
    if (plain.isNull())
        return m_none;
    QImage &ready = m_paintImages[list * piecelists::kImagesPerList + index - 1];
    if (ready.isNull())
        ready = plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return ready;
}

QImage PieceSets::squareTile(int squarePixels, int pieceSize, QColor colour, QColor frame) const
{
    const int n = std::max(squarePixels, 1);
    const TileKey key{n, pieceSize, colour.rgb(), frame.isValid() ? frame.rgb() : 0};
    if (const auto found = m_tiles.constFind(key); found != m_tiles.cend())
        return *found;
    // Squares no board holds any more (another size or colour) go before a new one comes.
    m_tiles.removeIf([](const auto &entry) { return entry.value().isDetached(); });

    QImage tile(n, n, QImage::Format_RGB32);
    QPainter painter(&tile);
    auto outline = [&painter, &frame](const QRect &r) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, frame);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, frame);
        painter.fillRect(r.left(), r.top(), 1, r.height(), frame);
        painter.fillRect(r.right(), r.top(), 1, r.height(), frame);
    };
    const boardlayout::SquareGeometry geometry = boardlayout::squareGeometry(n, pieceSize);
    const QRect square(0, 0, n, n);
    painter.fillRect(square, colour);
    if (frame.isValid()) {
        for (int i = 0; i < geometry.frameWidth; ++i)
            outline(square.adjusted(i, i, -i, -i));
    }
    // The piece comes on its own background of the square's colour, which covers the frame lines
    // under it; those are drawn on it again. A piece larger than the square is cut off, and so
    // is its background, whose frame lines then run along the square's edges.
    const int offset = geometry.pieceOffset;
    const QRect background = QRect(offset, offset, pieceSize, pieceSize) & square;
    painter.fillRect(background, colour);
    if (frame.isValid()) {
        for (int i = 0; i < geometry.pieceFrameLines; ++i)
            outline(background.adjusted(i, i, -i, -i));
    }
    painter.end();
    m_tiles.insert(key, tile);
    return tile;
}

QString PieceSets::family(int chessSet) const
{
    const int set = piecelists::setOf(chessSet);
    if (!m_familyKnown[set]) {
        m_familyKnown[set] = true;
        m_family[set] = chessFamily(QString::fromUtf16(kFamilies[set]));
    }
    return m_family[set];
}

void PieceSets::drawList(int list) const
{
    const int set = piecelists::setOfList(list);
    m_listDrawn[size_t(list)] = true;
    m_drawn[set] = true;
    // The outlines are taken again for each list: a list is drawn once, and keeping them would
    // hold every set's outlines for the rest of the run.
    const QRawFont raw = rawChessFont(family(set));

    std::array<PieceShape, 6> shapes;
    double extent = 1;
    double maxHeight = 0;
    for (int type = 0; type < 6; ++type) {
        PieceShape &shape = shapes[type];
        if (raw.isValid()) {
            shape.outline = glyphPath(raw, char16_t(kWhiteKing + type));
            shape.solid = glyphPath(raw, char16_t(kBlackKing + type));
        }
        shape.body = silhouette(shape.outline, shape.solid);
        shape.box = shape.body.boundingRect();
        extent = std::max({extent, shape.box.width(), shape.box.height()});
        maxHeight = std::max(maxHeight, shape.box.height());
    }

    const int size = piecelists::imageSize(list);
    const double scale = kInk * size / extent;
    for (int index = 0; index < piecelists::kImagesPerList; ++index) {
        const bool white = index < 6;
        m_images[list * piecelists::kImagesPerList + index] =
            drawPiece(shapes[index % 6], white, size, scale, maxHeight * scale);
    }
}
