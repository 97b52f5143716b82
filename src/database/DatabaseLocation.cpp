// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseLocation.h"

#include "DataDirectory.h"
#include "DatabaseMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

bool isPostgresScheme(const QString &scheme)
{
    return scheme == QLatin1String("postgresql") || scheme == QLatin1String("postgres");
}

// One to nine ASCII digits are required before toInt runs, so the number cannot overflow an int,
// and empty text, a sign or a leading blank fails. With the range 1 to 65535, "5432" passes, while
// "0", "70000" and "+5432" fail.
bool isWholeIn(const QString &text, int min, int max)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch() && text.toInt() >= min && text.toInt() <= max;
}

bool fail(QString &error, const char *text, const QString &argument = QString())
{
    error = argument.isEmpty() ? QString::fromLatin1(text) : QString::fromLatin1(text).arg(argument);
    return false;
}

} // namespace

DatabaseLocation DatabaseLocation::sqliteFile(const QString &path)
{
    DatabaseLocation location;
    location.m_path = path;
    return location;
}

// The scheme picks the branch: file: gives a decoded local path, the two PostgreSQL schemes give a
// server, and other text is a path unless it holds "://". Each branch assigns location only once
// its checks have passed, so after a false return the caller's location is what it was.
bool DatabaseLocation::parse(const QString &text, DatabaseLocation &location, QString &error)
{
    using namespace DatabaseMessages;
    if (text.trimmed().isEmpty())
        return fail(error, NoLocation);
    // Nothing of the text goes into a message before it is known to hold no password.
    const QUrl url(text, QUrl::StrictMode);
    if (url.scheme() == QLatin1String("file")) {
        if (!url.isValid() || url.toLocalFile().isEmpty())
            return fail(error, BadLocation);
        location = sqliteFile(url.toLocalFile());
        return true;
    }
    if (!isPostgresScheme(url.scheme())) {
        if (text.contains(QLatin1String("://")))
            return fail(error, BadLocation);
        location = sqliteFile(text);
        return true;
    }
    // A password counts in the user part and as a query item. Testing for it before the query loop
    // gives it its own message, where the loop would only call it an unsupported parameter.
    if (!url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password")))
        return fail(error, PasswordInLocation);
    if (!url.isValid() || !url.fragment().isEmpty())
        return fail(error, BadLocation);

    DatabaseLocation pg;
    pg.m_engine = SqlDialect::Engine::PostgreSQL;
    pg.m_host = url.host(QUrl::FullyDecoded);
    pg.m_port = url.port(-1);
    pg.m_userName = url.userName(QUrl::FullyDecoded);
    // mid(1) drops the slash, so /qx40 becomes qx40. A URI without a path leaves the name empty,
    // which a dbname parameter may still fill.
    pg.m_databaseName = url.path(QUrl::FullyDecoded).mid(1);
    QStringList options;
    for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("host") && !value.isEmpty()) {
            pg.m_host = value;
        } else if (name == QLatin1String("port") && isWholeIn(value, 1, 65535)) {
            pg.m_port = value.toInt();
        } else if (name == QLatin1String("dbname") && !value.isEmpty()) {
            pg.m_databaseName = value;
        } else if (name == QLatin1String("user") && !value.isEmpty()) {
            pg.m_userName = value;
        } else if (name == QLatin1String("connect_timeout") && isWholeIn(value, 0, 3600)) {
            // The timeout is kept as a number and not among the options, because connectOptions()
            // appends it itself; it thus appears there once, even when the URI repeats it.
            pg.m_connectTimeout = value.toInt();
        } else if (name == QLatin1String("sslmode")
            && QStringList { "disable", "allow", "prefer", "require", "verify-ca", "verify-full" }.contains(value)) {
            options.append(QStringLiteral("sslmode=%1").arg(value));
        } else {
            return fail(error, BadParameter, name.left(40));
        }
    }
    // This has to wait until the loop is done, since dbname can supply or replace the name. A path
    // such as /a/b arrives as a/b and is refused for its slash.
    if (pg.m_databaseName.isEmpty() || pg.m_databaseName.contains(QLatin1Char('/')))
        return fail(error, NoDatabaseName);
    pg.m_connectOptions = options.join(QLatin1Char(';'));
    location = pg;
    return true;
}

bool DatabaseLocation::choose(const QString &option, const QString &iniValue, const QString &dataDirectory,
    DatabaseLocation &location, QString &error)
{
    // A given option is final: when it does not parse, the run fails and does not fall back to the
    // INI value or the default file. Unlike the INI value it is not trimmed, so an option of
    // blanks is an error, while a blank INI value counts as unset.
    if (!option.isEmpty())
        return parse(option, location, error);
    if (!iniValue.trimmed().isEmpty()) {
        if (parse(iniValue.trimmed(), location, error))
            return true;
        // Both arguments go in with one call, so a percent marker inside the parser's reason is
        // not taken for a placeholder.
        error = QString::fromLatin1(DatabaseMessages::InIniFile).arg(QLatin1String(IniKey), error);
        return false;
    }
    location = sqliteFile(QDir(dataDirectory).filePath(QLatin1String(DataDirectory::DatabaseFileName)));
    return true;
}

QString DatabaseLocation::connectOptions() const
{
    if (isSqlite())
        return {};
    // The timeout is written even when the URI gave none, so for PostgreSQL the result is never
    // empty: without sslmode it is connect_timeout=10.
    const QString timeout = QStringLiteral("connect_timeout=%1").arg(m_connectTimeout);
    return m_connectOptions.isEmpty() ? timeout : m_connectOptions + QLatin1Char(';') + timeout;
}

QString DatabaseLocation::serverName() const
{
    return QStringLiteral("%1:%2")
        .arg(m_host.isEmpty() ? QStringLiteral("localhost") : m_host)
        .arg(m_port < 0 ? 5432 : m_port);
}

QString DatabaseLocation::displayName() const
{
    if (isSqlite())
        return m_path;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(m_userName);
    // A socket folder cannot stand as the host of an authority, so it goes into the host
    // parameter, where parse() accepts it.
    const bool socket = m_host.startsWith(QLatin1Char('/'));
    url.setHost(socket ? QString() : m_host);
    url.setPort(m_port);
    url.setPath(QLatin1Char('/') + m_databaseName);
    QUrlQuery query;
    if (socket)
        query.addQueryItem(QStringLiteral("host"), m_host);
    if (!query.isEmpty())
        url.setQuery(query);
    QString shown = url.toString(QUrl::FullyEncoded);
    if (shown.startsWith(QLatin1String("postgresql:/")) && !shown.startsWith(QLatin1String("postgresql://")))
        shown.insert(12, QStringLiteral("/")); // no host: the URI keeps its empty authority
    return shown;
}

QString DatabaseLocation::argument() const
{
    // The path is made absolute so that it names the same file for a process with another working
    // directory.
    if (isSqlite())
        return QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // The options are checked names and values (sslmode=require;connect_timeout=5).
    const QString shown = displayName();
    return shown + (shown.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?'))
        + connectOptions().replace(QLatin1Char(';'), QLatin1Char('&'));
}
