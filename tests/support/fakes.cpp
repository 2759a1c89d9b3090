/*
 * Fake platform services for the tests: an in-memory settings store, a reversible data protection,
 * dialogs that answer from queues, a socket and a relay whose state the test drives, and a
 * Services bundle that builds them. Each fake records what the program asked of it, such as saves,
 * prompts, connects and starts, so a test can check those calls. It answers from values the test
 * queued beforehand, and an empty queue gives the answer a user who cancels would give.
 */
#include "tests/support/fakes.h"

#include <algorithm>
#include <utility>

#include <QTimer>

using namespace Qt::StringLiterals;

namespace fakes {

QString SettingsStore::get(const QString &section, const QString &key,
                           const QString &fallback) const
{
    // Values are keyed by the (section, key) pair; a missing pair returns the fallback.
    return values.value({section, key}, fallback);
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    return values.contains({section, key});
}

void SettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    values[{section, key}] = value;
    // saveOrder records every save as "section/key", repeats included, so a test can check the
    // order of writes.
    saveOrder << section + u'/' + key;
}

QString DataProtection::protect(const QString &clear)
{
    if (failing)
        return {};
    QString reversed = clear;
    std::reverse(reversed.begin(), reversed.end());
    // The protected form is the marker followed by the text reversed, so "abc" becomes the marker
    // plus "cba"; unprotect undoes exactly this.
    return marker() + reversed;
}

std::optional<QString> DataProtection::unprotect(const QString &marked)
{
    // A value without the marker gives no text, and so does any value while failing or
    // opensNothing is set.
    if (failing || opensNothing || !isMarked(marked))
        return std::nullopt;
    QString clear = marked.mid(marker().size());
    std::reverse(clear.begin(), clear.end());
    return clear;
}

void Dialogs::message(const QString &text, const QString &)
{
    messages << text;
}

std::optional<QString> Dialogs::input(const QString &prompt, const QString &, const QString &)
{
    prompts << prompt;
    if (inputAnswers.empty())
        return std::nullopt;
    std::optional<QString> answer;
    // Swapping moves the queued answer out; a queued empty optional answers like a cancelled
    // input.
    answer.swap(inputAnswers.front());
    inputAnswers.pop_front();
    return answer;
}

bool Dialogs::confirm(const QString &text, const QString &title)
{
    return question(text, title, true) == Answer::Yes;
}

Dialogs::Answer Dialogs::question(const QString &text, const QString &, bool withCancel)
{
    prompts << text;
    // With no queued answer, a question that offers Cancel is cancelled and any other is answered
    // No, so confirm, which always offers Cancel, returns false.
    if (questionAnswers.empty())
        return withCancel ? Answer::Cancel : Answer::No;
    const Answer answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

QString Dialogs::openFileName(const QString &title, const QString &dir, const QString &)
{
    prompts << title;
    fileDirs << dir;
    if (whileFileDialogOpen)
        std::exchange(whileFileDialogOpen, {})();
    if (fileAnswers.empty())
        return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString Dialogs::saveFileName(const QString &title, const QString &dir, const QString &filter)
{
    // Saving shares the open path, so both record the title and the folder and take their answers
    // from fileAnswers.
    return openFileName(title, dir, filter);
}

std::optional<int> Dialogs::color(int)
{
    prompts << u"<color>"_s;
    if (colorAnswers.empty())
        return std::nullopt;
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

std::optional<int> Dialogs::choose(const QString &prompt, const QString &, const QStringList &)
{
    prompts << prompt;
    if (chooseAnswers.empty())
        return std::nullopt;
    auto answer = chooseAnswers.front();
    chooseAnswers.pop_front();
    return answer;
}

void Socket::connectToHost(const QString &host, quint16 port)
{
    // Only a closed socket connects; a call while connected or in error does nothing and records
    // nothing.
    if (m_state != Closed)
        return;
    connects << host + u':' + QString::number(port);
    // With refuse set the attempt is still recorded, then ends in Error with the error signal
    // instead of connected.
    if (refuse) {
        m_state = Error;
        emit error(u"Connection is refused"_s);
        return;
    }
    m_state = Connected;
    emit connected();
}

void Socket::close()
{
    // Closing from the program emits nothing, unlike serverCloses, which enters Closing and emits
    // closed.
    m_state = Closed;
}

void Socket::serverCloses()
{
    m_state = Closing;
    emit closed();
}

bool Relay::start(const QString &program_, const QStringList &arguments_)
{
    program = program_;
    arguments = arguments_;
    running = true;
    ++starts;
    if (endsAfterStartMs >= 0)
        endLater(endsAfterStartMs);
    return true;
}

void Relay::terminate()
{
    ++terminates;
    // finished is emitted only when a running relay ends, so terminate after a timed end, or a
    // second terminate, does not emit it again.
    if (running) {
        running = false;
        emit finished();
    }
}

void Relay::endLater(int ms)
{
    // The timer is bound to the relay, so it does not fire once the relay is destroyed; it checks
    // running because terminate may have ended the relay first.
    QTimer::singleShot(ms, this, [this] {
        if (running) {
            running = false;
            emit finished();
        }
    });
}

Services::Services()
    : services{settings,
               protection,
               sound,
               dialogs,
               opener,
               [this] {
                   // A factory set by the test takes over; otherwise a new fake is made and
                   // remembered in lastSocket, the most recent one, for the test to drive.
                   if (socketFactory)
                       return socketFactory();
                   auto socket = std::make_unique<Socket>();
                   lastSocket = socket.get();
                   return std::unique_ptr<platform::Socket>(std::move(socket));
               },
               [this] {
                   if (relayFactory)
                       return relayFactory();
                   auto relay = std::make_unique<Relay>();
                   lastRelay = relay.get();
                   return std::unique_ptr<platform::Relay>(std::move(relay));
               }}
{ }

} // namespace fakes
