#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The 40-pixel squares in the board colours that a board keeps beside a piece list, in this
// order: "Sw" a light square, "Fw" a light square in the premove frame, "Tw" a light square in
// the last-move frame, "Sb", "Fb", "Tb" the same on a dark square, and "Tf" a plain green square.
struct SquareImage
{
    QString key;
    QImage image;
};
using SquareImages = QList<SquareImage>;
