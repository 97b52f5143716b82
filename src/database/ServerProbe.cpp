// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerProbe.h"

#include "DatabaseMessages.h"

#include <libpq-fe.h>

#include <poll.h>

namespace {

constexpr int StepMs = 10;

} // namespace

ServerProbe::ServerProbe(const DatabaseLocation &location, QObject *parent) : QObject(parent), m_location(location)
{
    m_poll.setInterval(StepMs);
    connect(&m_poll, &QTimer::timeout, this, &ServerProbe::step);
}

ServerProbe::~ServerProbe() { cancel(); }

// A failure known at once is emitted from within start, so finished has to be connected before. No
// attempt may be under way, since m_connection is overwritten.
void ServerProbe::start()
{
    // The same parameters as the driver's connection, each a value of its own.
    QList<QByteArray> keys { "dbname", "connect_timeout" };
    QList<QByteArray> values { m_location.databaseName().toUtf8(),
        QByteArray::number(m_location.connectTimeoutSeconds()) };
    const auto add = [&](const char *key, const QString &value) {
        // An empty value is left out, which lets libpq use its own default.
        if (!value.isEmpty()) {
            keys.append(key);
            values.append(value.toUtf8());
        }
    };
    add("host", m_location.host());
    add("port", m_location.port() < 0 ? QString() : QString::number(m_location.port()));
    add("user", m_location.userName());
    for (const QString &option : m_location.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (option.startsWith(QLatin1String("sslmode=")))
            add("sslmode", option.mid(8));
    }
    // These arrays point into keys and values, which must stay unchanged until the call below has
    // returned. libpq wants both ended by a null pointer.
    QList<const char *> keywords;
    QList<const char *> settings;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keywords.append(keys[i].constData());
        settings.append(values[i].constData());
    }
    keywords.append(nullptr);
    settings.append(nullptr);
    // The 0 keeps libpq from expanding the database name as a connection string.
    m_connection = PQconnectStartParams(keywords.constData(), settings.constData(), 0);
    if (!m_connection || PQstatus(m_connection) == CONNECTION_BAD) {
        finish(false, m_connection ? QString::fromUtf8(PQerrorMessage(m_connection)).trimmed() : QString());
        return;
    }
    m_waitingFor = POLLOUT; // as PQconnectPoll's first step wants
    m_elapsed.start();
    m_poll.start();
}

void ServerProbe::cancel()
{
    m_poll.stop();
    if (m_connection)
        PQfinish(m_connection);
    m_connection = nullptr;
}

void ServerProbe::step()
{
    const int timeout = m_location.connectTimeoutSeconds();
    // With a timeout of 5 the probe gives up at 5000 ms; 0 waits without limit.
    if (timeout > 0 && m_elapsed.elapsed() >= qint64(timeout) * 1000) {
        finish(false, QString::fromLatin1(DatabaseMessages::NoAnswer).arg(m_location.serverName()).arg(timeout));
        return;
    }
    // The socket is asked for anew at each step because libpq may change it between steps, for
    // instance when it tries the next address.
    pollfd socket { PQsocket(m_connection), short(m_waitingFor), 0 };
    if (::poll(&socket, 1, 0) <= 0)
        return;
    switch (PQconnectPoll(m_connection)) {
    case PGRES_POLLING_OK:
        finish(true, QString());
        break;
    case PGRES_POLLING_FAILED:
        finish(false, QString::fromUtf8(PQerrorMessage(m_connection)).trimmed());
        break;
    case PGRES_POLLING_READING:
        m_waitingFor = POLLIN;
        break;
    default:
        m_waitingFor = POLLOUT;
        break;
    }
}

void ServerProbe::finish(bool connected, const QString &error)
{
    // Closed before the signal, so that a slot can call start again at once. The error is a string
    // of its own by then and survives PQfinish.
    cancel();
    emit finished(connected, error);
}
