#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The receive side of the input road without its timers: gathers the server's bytes, decides
// when they are parsed, cuts them into batches of lines and learns the server prompt.
//
// Bytes are taken as Latin-1. Telnet commands are taken out of the stream before anything else
// looks at it (IAC and its command byte, with the option byte of WILL, WONT, DO and DONT; a
// subnegotiation up to IAC SE or 256 bytes; a doubled IAC stands for the byte 255), also when a
// command is cut between arrivals; so are bells, which are sounds and not text.
//
// CR LF and LF CR are one line break each, a lone CR or LF ends a line (so CR CR gives an empty
// line between); this holds across arrivals too: a pair cut in two by TCP is still one break.
// Every line of a batch carries "\r\n"; a line whose first character is a control character
// (such as the markers of the server's block mode) keeps only its "\r\n", and control
// characters further on (but TAB; DEL and Latin-1's C1 range count too) are left out of its
// text: the console never draws them. The unterminated last piece (such as the prompt
// "fics% ") is the batch's last line, as it came, without "\r\n".
//
// A piece cut in two by TCP is never handed on as two lines: when a parse starts at once, an
// unterminated last piece that does not end with the learned prompt and holds neither "login:"
// nor "password:" stays in the buffer for the rest of its line. If nothing follows, the prompt
// timer hands it on after its quiet second (and it may then be learned as the prompt).
//
// The main window drives it with its two timers, tmrArrival (3 s flush) and tmrPrompt (1 s), their
// durations taken from the session's Timings:
//
//   void frmChessClient::zDataArrival(const QByteArray &data)
//   {
//       m_arrival.append(data);
//       if (m_arrival.parseBusy())
//           return; // the running drain takes it
//       tmrPrompt->stop(); ... tmrArrival->stop();
//       const auto decision = m_arrival.decide(gPrompt);
//       if (decision == ArrivalBuffer::Decision::Wait)
//           return tmrArrival->start(timings.arrivalQuietMs);
//       if (decision == ArrivalBuffer::Decision::Password)
//           gMyHandle = gLastSent; ...
//       drain(false);
//   }
//   void drain(bool flushTail)
//   {
//       m_arrival.drain(flushTail, [this](QStringList &batch) { zDataParse(batch); });
//       if (m_arrival.promptTimerWanted())
//           tmrPrompt->start(timings.promptQuietMs);
//   }
//   tmrArrival: stop; unless parseBusy(): drain(true).
//   tmrPrompt:  stop; if hasHeldTail() and not parseBusy(): m_arrival.drain(true, ...) without
//               starting tmrPrompt again; then if learnPrompt() gives a text: gPrompt := it and
//               lblPrompt shows promptLabel(lblPrompt's text, gPrompt).
class ArrivalBuffer
{
public:
    static constexpr int kBatchLines = 1001; // lines of one batch at the most
    static constexpr int kPasses = 5; // arrivals parsed at once after "password:"
    static constexpr qsizetype kFullBytes = 64 * 1024; // parse at once from this size on

    // Why an arrival is parsed at once (first match wins), or Wait for tmrArrival.
    enum class Decision
    {
        Wait,
        Pass, // one of the passes after "password:"
        Login, // the buffer holds "login:"
        Password, // the buffer holds "password:"; the passes start
        Prompt, // the buffer holds the learned prompt, or no prompt is learned yet
        Full // the buffer reached kFullBytes without a prompt
    };

    // Received bytes, appended as they came (also while a drain runs).
    void append(QByteArrayView bytes);
    bool isEmpty() const { return m_recvBuffer.size() == m_head; }
    qsizetype size() const { return m_recvBuffer.size() - m_head; }

    // The decision for an arrival that came while no drain ran. All tests are case-sensitive
    // substring tests over the whole buffer. Counts down the passes, and starts them at
    // "password:". The prompt is also what later parses compare an unterminated piece with.
    Decision decide(const QString &prompt);
    int passCount() const { return m_passCount; }

    // A parse: batches are taken from the front of the buffer and handed to dispatch
    // (void(QStringList &)) until none is left; bytes appended while dispatch runs (it may yield
    // to the event loop) are taken by the same loop, in order. flushTail hands on an
    // unterminated piece in any case (the timers' parses); otherwise it may be held back.
    template<typename Dispatch>
    void drain(bool flushTail, Dispatch &&dispatch)
    {
        beginParse(flushTail);
        while (hasBatch()) {
            QStringList batch = takeBatch();
            dispatch(batch);
        }
        endParse();
    }
    bool parseBusy() const { return m_parseBusy; }

    // The steps of drain, for callers that drive them one by one.
    void beginParse(bool flushTail);
    bool hasBatch() const;
    QStringList takeBatch();
    void endParse();

    // After a drain: whether tmrPrompt should run (a piece was handed on or is held back).
    bool promptTimerWanted() const { return m_promptWanted; }
    // Whether the last drain held an unterminated piece back and nothing came since.
    bool hasHeldTail() const { return m_held; }

    // The unterminated last piece most recently handed on, without line break.
    const QString &promptTail() const { return m_promptTail; }
    // promptTail() when it can be the prompt: longer than one character, ending in a blank.
    std::optional<QString> learnPrompt() const;
    // The prompt label's next text: the prompt, or "***" when it already shows that prompt.
    static QString promptLabel(const QString &shown, const QString &prompt);

private:
    // Where the telnet filter stands between two arrivals.
    enum class Telnet : quint8
    {
        Data,
        Command, // after IAC
        Option, // after IAC WILL, WONT, DO or DONT: the option byte follows
        Sub, // inside a subnegotiation
        SubCommand, // after IAC inside a subnegotiation
    };
    // The bytes without telnet commands and bells, appended to m_recvBuffer.
    void appendText(QByteArrayView bytes);
    bool tailGoesNow(qsizetype start, qsizetype end) const;
    // The bytes not yet taken by a batch.
    QByteArrayView unread() const { return QByteArrayView(m_recvBuffer).sliced(m_head); }
    // Takes count bytes from the front of what is unread.
    void consume(qsizetype count);

    // Batches advance m_head over the front of the buffer instead of moving what follows at
    // every batch: a flood that stays in the buffer for long would otherwise be copied once per
    // batch. The taken front is given back once it outweighs what is still unread.
    QByteArray m_recvBuffer;
    qsizetype m_head = 0;
    QString m_promptTail;
    QByteArray m_prompt; // the prompt of the last decision, as bytes
    qsizetype m_scanned = 0; // unread front bytes already searched by decisions without a match
    char m_pairOf = 0; // a line break ended the buffer: its partner may start the next
    Telnet m_telnet = Telnet::Data;
    int m_subBytes = 0; // bytes of the subnegotiation under way
    int m_passCount = 0;
    bool m_parseBusy = false;
    bool m_flushTail = false;
    bool m_held = false;
    bool m_promptWanted = false;
};
