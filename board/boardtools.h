#pragma once

// The single windows every board shares: the colours dialog, the self-check window and the
// game chooser.
#include "board/frmboardcolors.h"
#include "board/frmpgn.h"
#include "board/frmselfcheck.h"
