#pragma once

// Whether the program's painting helpers stand aside for Qt's own paths: true when the
// environment variable QUORV_PLAIN_QT holds a number other than 0 (e.g. QUORV_PLAIN_QT=1).
//
// The helpers (the frame pacer, the quiet scroll bar's look check and kept pictures, the
// console's held layout signals) replace Qt's painting for speed and rely on how the Qt of
// today works inside. With the switch on, a later Qt can be measured without them and a helper
// dropped once Qt no longer needs it. Each helper asks when it is built, so a window built
// after the variable changed follows it.
bool plainQt();
