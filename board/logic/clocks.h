#pragma once

#include <array>
#include <optional>

#include <QString>

#include "session/logic/records.h"

// The two clock labels of a board and their countdown between positions. Label 0 is White's,
// 1 Black's. A label shows zTimeFix of its clock and one blank.
class BoardClocks
{
public:
    // Label backgrounds: the side to move's is white, turning to the warning colour and back
    // each second while its time is low; the other side's has the button face of the system.
    enum class Shade
    {
        White,
        Warning,
        ButtonFace
    };
    // The colour values as stored, blue-green-red; the button face is a system colour.
    static constexpr quint32 kWhiteBgr = 0xFFFFFF;
    static constexpr quint32 kWarningBgr = 0x7F7FFF;
    static constexpr quint32 kButtonFaceBgr = 0x8000000F;
    static quint32 bgr(Shade shade);

    struct Label
    {
        QString text = QStringLiteral("00:00 "); // until the first position
        Shade shade = Shade::ButtonFace;
    };

    // "m:ss": minutes without leading zeros, seconds in two digits, "-" before a negative time.
    static QString zTimeFix(int tm);

    const Label &label(int side) const { return m_labels[side == 0 ? 0 : 1]; }

    // A position from the server: both labels show its clocks, the side to move's on white.
    void showPosition(const Style12Rec &rec);

    // One tick of the clock timer, at the given whole second of the day. When the second differs
    // from the last one counted, the clock of the side to move in rec loses a second and its
    // label shows it; below warnTime seconds the label changes between white and the warning
    // colour. Returns the label that changed (0 or 1), or -1 for a tick within the same second.
    // The very first tick counts at once; the count goes on below zero. Nothing counts while
    // rec says the server's clock stands (ClockRunning 0).
    int tick(int secondsOfDay, Style12Rec &rec, int warnTime);

private:
    std::array<Label, 2> m_labels;
    std::optional<int> m_lastSecond;
};
