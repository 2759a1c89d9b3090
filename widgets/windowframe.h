#pragma once

#include <QMenuBar>
#include <QWidget>

#include "session/logic/textnum.h"

// Window sizes in twips as the settings and the layouts count them: the client area below the
// menu bar plus a fixed allowance for the borders, the caption and the menu bar.
namespace windowframe {

constexpr int kFrameWidthTwips = 105;
constexpr int kFrameHeightTwips = 645;
// The same for a window without a menu bar: its caption and lower border.
constexpr int kFrameHeightNoMenuTwips = 405;

inline int outerWidthTwips(const QWidget &window)
{
    return textnum::twipsFromPixels(window.width()) + kFrameWidthTwips;
}

inline int outerHeightTwips(const QWidget &window, const QMenuBar &menu)
{
    return textnum::twipsFromPixels(window.height() - menu.sizeHint().height()) + kFrameHeightTwips;
}

// The pixels of a client area for a stored outer size in twips less the frame allowance: 0 for
// no size (0 or less), else at least 1, so that a small stored size still counts as one.
constexpr int clientPixels(int outerTwips, int frameTwips)
{
    if (outerTwips <= 0)
        return 0;
    const int client =
        outerTwips > frameTwips ? textnum::pixelsFromTwips(outerTwips - frameTwips) : 0;
    return client > 0 ? client : 1;
}

} // namespace windowframe
