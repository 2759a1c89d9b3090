#pragma once

#include <QColor>

#include "session/logic/textnum.h"

// The colour of a value stored blue-green-red, as the settings keep colours.
inline QColor colorOf(int bgr)
{
    return QColor::fromRgb(textnum::rgbFromBgr(bgr));
}
