#pragma once

#include "tools/frmicsvars.h"
#include "tools/frmmatch.h"
#include "tools/frmnotes.h"
#include "tools/frmoptions.h"
#include "tools/frmseek.h"
#include "tools/placeholderwindow.h"

// Tool windows that open as placeholders until they are written.

class frmExamine : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmExamine(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Examine"), QStringLiteral("frmExamine"))
    { }
    int frmCBid = 0; // id of the board that opened it
};
