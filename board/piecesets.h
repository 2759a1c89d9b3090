#pragma once

#include <array>

#include <QHash>
#include <QImage>
#include <QString>

#include "board/logic/piecelists.h"

// The piece images of the three piece sets, drawn at run time from the chess glyphs of free
// fonts: "Bookup" from DejaVu Sans, "Tarvel" from FreeSerif, "GNU" from Symbola. A font that is
// missing or lacks one of the twelve glyphs gives way to DejaVu Sans (then to any installed
// family that has them all).
//
// Lists and image numbers are those of piecelists: image(list, index) with list 0 to 25 and
// index 1 to 12 (piecelists::imageIndex of a piece code). A list is drawn the first time one of
// its images is asked for and then kept; one object serves every board window (its owner, the
// session, hands it out by reference; there is no global instance), so a process draws each
// list once, and only the lists some board has used.
//
// Images and the key colour. Every image is a square QImage::Format_ARGB32 (not premultiplied).
// The background is the key colour RGB (0, 128, 0) at alpha 0: pixels (0, 0) and (1, 1) always
// hold it, and the board reads the key from pixel (1, 1). The glyphs are first drawn,
// antialiased, on a fully transparent canvas, and only the pixels that stayed untouched
// (alpha 0) receive the key colour afterwards. So
// - an edge pixel carries the piece's own colour (black, white or a grey between them) with
//   its coverage as alpha, never a mix with the key green;
// - drawing with QPainter (source over) blends the edges into any square colour, and the
//   background vanishes through its alpha 0;
// - masking the exact key colour and ignoring alpha also removes the whole background and
//   leaves no green fringe, only slightly harder edges.
// Keep the images in this format when reading the key: a premultiplied copy (or a QPixmap)
// turns the transparent pixels into transparent black.
//
// A White piece is a white silhouette with the outline glyph over it in black; a Black piece
// is the solid glyph in black over the white silhouette, so both read on light and dark
// squares. The silhouette is the union of both glyphs with every hole filled. All pieces of a
// set share one scale, so their relative sizes are the font's; each piece is centred
// horizontally, the tallest also vertically, and shorter ones stand a little lower.
class PieceSets
{
public:
    static constexpr QRgb kKeyColour = 0x008000; // RGB (0, 128, 0), alpha 0

    // Image number index (1 to 12) of list list (0 to 25), drawn with its set on first use.
    // A list or number outside those ranges gives a null image.
    const QImage &image(int list, int index) const;

    // The same image premultiplied, as a painter draws it fastest; made once and shared by every
    // board that draws with it.
    const QImage &paintImage(int list, int index) const;

    // A board square without its piece, squarePixels wide, for pieces of pieceSize pixels: the
    // square's colour, and when frame is valid the frame lines a last-move or premove frame
    // draws (boardlayout::squareGeometry), over the piece's own background too. Boards of one
    // size and colours share the same image; the cache keeps only the squares some board still
    // holds.
    QImage squareTile(int squarePixels, int pieceSize, QColor colour, QColor frame) const;

    // The font family a set (as a piece-set setting value) is drawn from.
    QString family(int chessSet) const;

    // Whether a list of a set (0 to 2) has been drawn yet.
    bool isDrawn(int set) const { return set >= 0 && set < piecelists::kSetCount && m_drawn[set]; }

    // The family to draw with when wanted is asked for: wanted itself when it is installed and
    // has all twelve chess glyphs, else DejaVu Sans when that has them, else the first installed
    // family that does; empty when none does.
    static QString chessFamily(const QString &wanted);

private:
    void drawList(int list) const;

    // Images are drawn lazily by the const accessors: the cache is not part of the value.
    mutable std::array<QImage, piecelists::kListCount * piecelists::kImagesPerList> m_images;
    mutable std::array<QImage, piecelists::kListCount * piecelists::kImagesPerList> m_paintImages;
    mutable std::array<QString, piecelists::kSetCount> m_family;
    mutable std::array<bool, piecelists::kSetCount> m_familyKnown{};
    mutable std::array<bool, piecelists::kSetCount> m_drawn{};
    mutable std::array<bool, piecelists::kListCount> m_listDrawn{};
    struct TileKey
    {
        int squarePixels;
        int pieceSize;
        QRgb colour;
        QRgb frame; // 0 when the square has no frame (a valid frame colour has alpha 255)
        bool operator==(const TileKey &) const = default;
        friend size_t qHash(const TileKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.squarePixels, key.pieceSize, key.colour, key.frame);
        }
    };
    mutable QHash<TileKey, QImage> m_tiles;
    QImage m_none;
};
