#include "TelegramEditorWindow.h"

#include "RecordNavigator.h"
#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TelegramEditorWindow::TelegramEditorWindow(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId,
    const RowSource &source, const char *navigatorName, QWidget *parent)
    : QWidget(parent, Qt::Window), m_database(database), m_dialogs(dialogs), m_setupId(setupId),
      m_navigator(new RecordNavigator(this)), m_help(new TelegramEditorSupport::HelpPanel(this)), m_source(source)
{
    m_navigator->setObjectName(QLatin1String(navigatorName));
    connect(m_navigator, &RecordNavigator::moved, this, &TelegramEditorWindow::showMovedRow);
}

RecordAccess TelegramEditorWindow::access() const { return RecordAccess(m_database.connection()); }

bool TelegramEditorWindow::refresh()
{
    try {
        m_rows = access().select(m_source.rows, { m_setupId });
    } catch (const DatabaseError &error) {
        m_rows.clear();
        m_dialogs.message(error.text);
    }
    m_shown = -1;
    m_navigator->setRowCount(int(m_rows.size()));
    return hasRows();
}

void TelegramEditorWindow::showMovedRow(int row)
{
    if (m_shown >= 0 && row != m_shown)
        writeRow(false);
    m_shown = row;
    if (row < 0)
        return;
    try {
        showRow(m_rows[row]);
    } catch (const FieldError &error) {
        m_dialogs.message(error.message());
    }
}

bool TelegramEditorWindow::writeRow(bool closing)
{
    if (m_shown < 0 || m_shown >= m_rows.size())
        return false;
    if (m_bound.changeCount() == 0)
        return true;
    if (!confirmWrite(closing))
        return false;
    const FieldValues &row = m_rows[m_shown];
    try {
        access().update(m_source.rows.table, m_bound.changes(), m_source.whereKey,
            { row.integer(QLatin1String(m_source.keyField)).value_or(0) });
        const QList<FieldValues> rows = access().select(m_source.rows, { m_setupId });
        if (m_shown < rows.size())
            m_rows[m_shown] = rows[m_shown];
    } catch (const DatabaseError &error) {
        m_dialogs.message(error.text);
        return false;
    }
    m_bound.accept();
    rowWritten();
    return true;
}

void TelegramEditorWindow::saveRow()
{
    // "&Save" from the keyboard leaves the focus where it is: the box is left and entered again,
    // so that its rules apply to what is written, as when a click on the button takes the focus.
    const QPointer<QWidget> box = focusWidget();
    if (box)
        box->clearFocus();
    writeRow(false);
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

void TelegramEditorWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        // The box that has the focus is left first, so that its rules apply to what is written.
        if (QWidget *box = focusWidget())
            box->clearFocus();
        writeRow(true);
        closing();
        if (afterClose)
            afterClose();
    }
    event->accept();
}

QLineEdit *TelegramEditorWindow::textBox(const QString &name, int maxLength, const QString &field)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setMaximumWidth(box->fontMetrics().averageCharWidth() * (maxLength + 4) + 12);
    m_bound.bind(box, field);
    return box;
}

QLineEdit *TelegramEditorWindow::digitBox(const QString &name, int places, const QString &field)
{
    QLineEdit *box = textBox(name, places, field);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(places)), box));
    box->setMaximumWidth(box->fontMetrics().averageCharWidth() * (places + 3) + 12);
    return box;
}

void TelegramEditorWindow::installRule(
    QLineEdit *box, const TelegramEditorSupport::KeyRule &rule, UserDialogs &dialogs, std::function<void()> onEnter)
{
    TelegramEditorSupport::installKeyRule(box, rule, dialogs, std::move(onEnter));
    const QString pattern = QStringLiteral("[%1]{0,%2}")
                                .arg(QRegularExpression::escape(rule.accepted + rule.accepted.toUpper()))
                                .arg(box->maxLength());
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

QPushButton *TelegramEditorWindow::button(const QString &name, const char *caption)
{
    auto *button = new QPushButton(QLatin1String(caption), this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void TelegramEditorWindow::finishLayout(QLayout *content, const QList<TelegramEditorSupport::HelpPanel::Entry> &help)
{
    QPushButton *save = button(QStringLiteral("cmdSave"), "&Save");
    QPushButton *exit = button(QStringLiteral("cmdExit"), "&Exit");
    connect(save, &QPushButton::clicked, this, &TelegramEditorWindow::saveRow);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator, 1);
    bottom->addSpacing(12);
    bottom->addWidget(save);
    bottom->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(bottom);
    layout->addWidget(m_help);
    m_help->watch(this, help);
}
