#pragma once

// The tool windows that the main window and the boards open by class.

#include "tools/frmexamine.h"
#include "tools/frmicsvars.h"
#include "tools/frmmatch.h"
#include "tools/frmnotes.h"
#include "tools/frmoptions.h"
#include "tools/frmseek.h"
