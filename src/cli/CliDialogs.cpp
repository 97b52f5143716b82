// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliDialogs.h"

#include "CliMessages.h"
#include "InterruptWatch.h"

#include <QStringList>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// The terminal's control sequence that erases from the cursor to the end of the line.
constexpr const char *EraseToEnd = "\x1b[K";

struct ButtonName {
    UserDialogs::Button button;
    const char *name; // its first letter answers it on the terminal
};

// The order here is the order of the choices in a prompt: Yes, No and Cancel give
// "(y)es/(n)o/(c)ancel? ". The first letters must stay distinct, because the first match wins when
// a reply is a single letter.
constexpr ButtonName buttonNames[] = {
    { UserDialogs::Yes, "yes" },
    { UserDialogs::No, "no" },
    { UserDialogs::Ok, "ok" },
    { UserDialogs::Cancel, "cancel" },
    { UserDialogs::Abort, "abort" },
    { UserDialogs::Retry, "retry" },
    { UserDialogs::Ignore, "ignore" },
};

// Earlier entries win. An Abort, Retry, Ignore question gets Ignore from this list and Abort from
// the one below.
constexpr UserDialogs::Button goOnButtons[]
    = { UserDialogs::Yes, UserDialogs::Ok, UserDialogs::Ignore, UserDialogs::Retry };
constexpr UserDialogs::Button stopButtons[] = { UserDialogs::No, UserDialogs::Cancel, UserDialogs::Abort };

template<std::size_t N>
UserDialogs::Button firstOffered(
    const UserDialogs::Button (&preference)[N], UserDialogs::Buttons buttons, UserDialogs::Button defaultButton)
{
    for (UserDialogs::Button b : preference) {
        if (buttons & b)
            return b;
    }
    // Reached when the question offers none of the preferred buttons: a lone Ok answered as no
    // gives the default button.
    return defaultButton;
}

QString oneLine(QString text)
{
    // The pair goes first; replaced singly, CR and LF would leave two spaces for one line break.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// "(y)es/(N)o? " for the offered buttons; the default button, which an empty line answers, in
// capitals.
QString prompt(UserDialogs::Buttons buttons, UserDialogs::Button defaultButton)
{
    QStringList choices;
    for (const ButtonName &b : buttonNames) {
        if (buttons & b.button) {
            const QString name = QString::fromLatin1(b.name);
            const QString letter = b.button == defaultButton ? name.left(1).toUpper() : name.left(1);
            choices.append(QLatin1Char('(') + letter + QLatin1Char(')') + name.mid(1));
        }
    }
    return choices.join(QLatin1Char('/')) + QStringLiteral("? ");
}

} // namespace

CliDialogs::CliDialogs(Answers answers, std::FILE *out, std::FILE *in) : m_answers(answers), m_out(out), m_in(in)
{
    if (isatty(fileno(m_in)))
        std::setvbuf(m_in, nullptr, _IONBF, 0);
}

void CliDialogs::message(const QString &text, const QString &title, Icon) { printLine(text, title); }

UserDialogs::Button CliDialogs::question(
    const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon)
{
    printLine(text, title);
    switch (m_answers) {
    case Answers::Yes:
        return yesAnswer(buttons, defaultButton);
    case Answers::No:
        return noAnswer(buttons, defaultButton);
    case Answers::Ask:
        break;
    }
    if (!isatty(fileno(m_in))) {
        printLine(CliMessages::text(CliMessages::AnsweredNo), QString());
        return noAnswer(buttons, defaultButton);
    }
    return askOnTerminal(buttons, defaultButton);
}

UserDialogs::Button CliDialogs::yesAnswer(Buttons buttons, Button defaultButton)
{
    return firstOffered(goOnButtons, buttons, defaultButton);
}

UserDialogs::Button CliDialogs::noAnswer(Buttons buttons, Button defaultButton)
{
    return firstOffered(stopButtons, buttons, defaultButton);
}

void CliDialogs::printLine(const QString &text, const QString &title)
{
    printError(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
}

void CliDialogs::printError(const QString &line)
{
    clearProgress();
    std::fputs(oneLine(line).toLocal8Bit().constData(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

void CliDialogs::showProgress(const QString &text)
{
    if (!isatty(fileno(m_out)))
        return;
    std::fputs(("\r" + text.toLocal8Bit() + EraseToEnd).constData(), m_out);
    std::fflush(m_out);
    m_progressShown = true;
}

void CliDialogs::clearProgress()
{
    if (!m_progressShown)
        return;
    std::fputs((QByteArray("\r") + EraseToEnd).constData(), m_out);
    std::fflush(m_out);
    m_progressShown = false;
}

// A signal that ends the command answers too: poll() is never restarted after one. The
// terminal's input is unbuffered, so that what poll() sees waiting is all there is.
bool CliDialogs::readAnswer(char *line, int size)
{
    pollfd input { fileno(m_in), POLLIN, 0 };
    while (InterruptWatch::caught() == 0) {
        if (::poll(&input, 1, -1) > 0)
            return std::fgets(line, size, m_in) != nullptr;
        if (errno != EINTR)
            return false;
    }
    return false;
}

// Asks until a button is named by its name or first letter; an empty line takes the default
// button, the end of the input the answer of --no.
UserDialogs::Button CliDialogs::askOnTerminal(Buttons buttons, Button defaultButton)
{
    const QByteArray promptText = prompt(buttons, defaultButton).toLocal8Bit();
    char line[256];
    for (;;) {
        std::fputs(promptText.constData(), m_out);
        std::fflush(m_out);
        if (!readAnswer(line, sizeof line)) {
            std::fputc('\n', m_out);
            return noAnswer(buttons, defaultButton);
        }
        const QString reply = QString::fromLocal8Bit(line).trimmed().toLower();
        if (reply.isEmpty() && (buttons & defaultButton))
            return defaultButton;
        for (const ButtonName &b : buttonNames) {
            const QString name = QString::fromLatin1(b.name);
            if ((buttons & b.button) && !reply.isEmpty() && (reply == name || reply == name.left(1)))
                return b.button;
        }
    }
}
