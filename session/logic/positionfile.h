#pragma once

#include <QStringList>
#include <QStringView>

// The fields of an old position file (".def"), as a sequential reader takes them: separated by
// commas or line ends, blanks around a field dropped, a text in double quotes taken as it
// stands (commas and blanks included). Blank lines hold no field.
QStringList positionFileFields(QStringView text);
