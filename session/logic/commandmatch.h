#pragma once

#include <QString>
#include <QStringView>

// True when the first word of line, lower-cased, is the first characters of cmd, at least minLen
// of them and no more than cmd has ("he", "HEL" and "help" for "help" with minLen 2). The line
// then keeps only what followed the word and its blank.
bool zMatchCommand(QString &line, QStringView cmd, int minLen);

// True when b, without blanks at either end, begins with a likewise stripped a, ignoring case.
// An empty a matches every b.
bool zStartsWith(QStringView a, QStringView b);
