// The receive side of the input road: server bytes in pieces of any size, telnet commands and
// control characters among them, cut into batches of lines and prompts.

#include <algorithm>

#include "fuzz/fuzzinput.h"
#include "session/logic/arrivalbuffer.h"

namespace {

// What a batch promises the dispatcher: at most kBatchLines lines, every line but the last
// ending in "\r\n", and no control character in the text of any line.
void checkBatch(const QStringList &batch)
{
    fuzz::check(!batch.isEmpty() && batch.size() <= ArrivalBuffer::kBatchLines);
    for (qsizetype i = 0; i < batch.size(); ++i) {
        QStringView text = batch.at(i);
        if (text.endsWith(u"\r\n"))
            text.chop(2);
        else
            fuzz::check(i == batch.size() - 1);
        for (QChar c : text)
            fuzz::check(c == u'\t'
                        || (c.unicode() >= 32 && (c.unicode() < 0x7F || c.unicode() > 0x9F)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    // The first byte sets the size of the pieces the bytes arrive in.
    const qsizetype piece = 1 + in.byte() % 97;
    QByteArrayView bytes = in.rest();

    ArrivalBuffer buffer;
    QString prompt;
    const auto dispatch = [](QStringList &batch) {
        checkBatch(batch);
    };
    while (!bytes.isEmpty()) {
        const qsizetype n = std::min(piece, bytes.size());
        buffer.append(bytes.first(n));
        bytes = bytes.sliced(n);
        if (buffer.decide(prompt) != ArrivalBuffer::Decision::Wait)
            buffer.drain(false, dispatch);
        // A quiet moment now and then: the timers' parse and prompt learning.
        if (bytes.size() % 7 == 0) {
            buffer.drain(true, dispatch);
            if (const std::optional<QString> learned = buffer.learnPrompt())
                prompt = *learned;
        }
    }
    buffer.drain(true, dispatch);
    fuzz::check(buffer.isEmpty());
    return 0;
}
