// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioCommandRunner.h"

#include "IniSettings.h"
#include "MessageTrail.h"
#include "RadioAudit.h"
#include "RadioMessages.h"
#include "RadioOperations.h"
#include "RadioSession.h"
#include "frmCorvane.h"
#include "frmVerifyDlg.h"

#include <QElapsedTimer>

// Runs each radio command or write back between the start of an audit and one row appended to the
// radio log, whether the work succeeded or failed. The constructor hangs two callbacks on the
// session and the jobs, both of which use this object and so need it alive when they fire. A Yes
// to the restore offer only notes the image's id; RadioFeature takes it after the command has
// returned and calls restore(), so the write back gets a row of its own.
RadioCommandRunner::RadioCommandRunner(
    frmCorvane &window, RadioSession &session, MessageTrail &trail, const QString &iniPath)
    : m_window(window), m_session(session), m_trail(trail), m_iniPath(iniPath), m_jobs(session, window.database()),
      m_archive(session, window.database())
{
    session.hooks().offerRestore = [this](qint64 imageId, bool extended) {
        const QString text = RadioOperations::restoreOffer(extended, imageId);
        if (m_window.dialogs().question(text, QString::fromLatin1(RadioMessages::Corvane),
                UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes, UserDialogs::Icon::Warning)
            == UserDialogs::Yes)
            m_restoreAfter = imageId;
    };
    m_jobs.presentVerify
        = [this](const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool extended) {
              QElapsedTimer shown;
              shown.start();
              const bool same = frmVerifyDlg::present(&m_window, m_window.dialogs(), database, radio, extended,
                  m_session.state().fUserBreak, &m_session.sounds());
              // Tells the trail how many milliseconds the dialog held up the command.
              m_trail.waited(shown.elapsed());
              return same;
          };
}

bool RadioCommandRunner::run(const RadioCommandTable::Command &command, const EepromImages::Bytes *file)
{
    RadioAudit audit(
        m_session, m_trail, QLatin1String(command.name), command.onSetup() ? m_window.state().gCurrentId : 0);
    // The INI file is read at each run, so a changed number of days counts from the next command
    // on.
    audit.setKeptDays(IniSettings(m_iniPath).readRadioLogDays());
    audit.begin();
    // operations() is dereferenced here, so the port must be open; RadioFeature::runCommand tests
    // that first.
    RadioCommandTable::Target target { *m_session.operations(), &m_jobs, file };
    const bool ok = command.run(target);
    if (command.onSetup())
        audit.setVersion(command.setupVersion(m_jobs));
    QString error;
    const RadioLogEntry entry = file ? audit.entry(ok, file, true) : audit.entry(ok, command.image);
    // A row that cannot be stored gives only a warning; the caller still gets the command's own
    // result.
    if (!audit.append(m_window.database(), entry, error))
        qWarning("the radio log did not take the command: %s", qPrintable(error));
    return ok;
}

bool RadioCommandRunner::restore(qint64 imageId)
{
    // No setup id is passed, as the row takes its details from the image last restored.
    RadioAudit audit(m_session, m_trail, QStringLiteral("restore"));
    audit.begin();
    const bool ok = m_archive.restore(imageId);
    QString error;
    if (!audit.append(m_window.database(), audit.restoreEntry(ok, m_archive.lastRestored()), error))
        qWarning("the radio log did not take the command: %s", qPrintable(error));
    return ok;
}
