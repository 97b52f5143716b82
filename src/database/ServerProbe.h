// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseLocation.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

typedef struct pg_conn PGconn;

// Whether the PostgreSQL server of a location takes a connection, found without blocking: the
// connection is made step by step while the event loop runs, each step when its socket is
// ready, so that a server that takes the connection and never answers can be waited for with a
// window that stays alive and offers Cancel. It waits as long as the location's connect timeout
// (none for 0) and then gives up as a connection of the driver would.
class ServerProbe : public QObject {
    Q_OBJECT

public:
    explicit ServerProbe(const DatabaseLocation &location, QObject *parent = nullptr);
    ~ServerProbe() override;
    ServerProbe(const ServerProbe &) = delete;
    ServerProbe &operator=(const ServerProbe &) = delete;

    void start();
    // Gives up the connection; finished is not emitted.
    void cancel();

signals:
    // connected, or why not in error.
    void finished(bool connected, const QString &error);

private:
    void step();
    void finish(bool connected, const QString &error);

    DatabaseLocation m_location;
    PGconn *m_connection = nullptr;
    int m_waitingFor = 0; // the socket event the last step waits for
    QTimer m_poll;
    QElapsedTimer m_elapsed;
};
