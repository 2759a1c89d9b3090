#pragma once

#include <QString>

// True when the first word of line abbreviates cmd with at least minLen characters (any case);
// line is then left holding the text after that word and its blank.
bool zMatchCommand(QString &line, const QString &cmd, int minLen);
