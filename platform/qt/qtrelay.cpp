#include "platform/qt/qtrelay.h"

namespace platform {

QtRelay::QtRelay(QObject *parent)
    : Relay(parent)
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::finished, this, &Relay::finished);
}

QtRelay::~QtRelay()
{
    // The relay must not outlive the client.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(1000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool QtRelay::start(const QString &program, const QStringList &arguments)
{
    if (m_process.state() != QProcess::NotRunning)
        return false;
    m_process.start(program, arguments);
    return m_process.waitForStarted(5000);
}

bool QtRelay::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

void QtRelay::terminate()
{
    if (isRunning())
        m_process.terminate();
}

} // namespace platform
