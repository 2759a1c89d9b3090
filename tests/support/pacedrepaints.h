#pragma once

#include <QApplication>

#include "widgets/framepacer.h"
#include "widgets/plainqt.h"

// While it lives, the windows repaint at most once per screen frame as in the program (unless
// QUORV_PLAIN_QT turns the pacer off): a test that looks at what a window shows waits for the
// frame's repaint.
struct PacedRepaints
{
    PacedRepaints()
    {
        if (!plainQt())
            qApp->installEventFilter(&pacer);
    }
    ~PacedRepaints() { qApp->removeEventFilter(&pacer); }
    PacedRepaints(const PacedRepaints &) = delete;
    PacedRepaints &operator=(const PacedRepaints &) = delete;

    FramePacer pacer;
};
