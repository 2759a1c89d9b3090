// An old position file (".def") as the board reads it.

#include "fuzz/fuzzinput.h"
#include "session/logic/positionfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(QByteArrayView(data, qsizetype(size)));
    const QStringList fields = positionFileFields(text);
    qsizetype total = 0;
    for (const QString &field : fields)
        total += field.size();
    // Fields are pieces of the text, never more than it holds.
    fuzz::check(total <= text.size());
    return 0;
}
