/*
 * Unset or non-numeric values read as 0, leaving the switch off.
 */
#include "widgets/plainqt.h"

#include <QtGlobal>

bool plainQt()
{
    return qEnvironmentVariableIntValue("QUORV_PLAIN_QT") != 0;
}
