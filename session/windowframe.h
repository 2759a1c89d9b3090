#pragma once

#include <QMenuBar>
#include <QWidget>

#include "session/logic/textnum.h"

// Window sizes in twips as the settings and the layouts count them: the client area below the
// menu bar plus a fixed allowance for the borders, the caption and the menu bar.
namespace windowframe {

constexpr int kFrameWidthTwips = 105;
constexpr int kFrameHeightTwips = 645;

inline int outerWidthTwips(const QWidget &window)
{
    return textnum::twipsFromPixels(window.width()) + kFrameWidthTwips;
}

inline int outerHeightTwips(const QWidget &window, const QMenuBar &menu)
{
    return textnum::twipsFromPixels(window.height() - menu.sizeHint().height()) + kFrameHeightTwips;
}

} // namespace windowframe
