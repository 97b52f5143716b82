#include "CliSession.h"
#include "CommandLine.h"
#include "EepDifferences.h"
#include "ImageFile.h"

#include <cstdio>

namespace {

void printOut(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

// compare RADIO DATABASE [--ext]: the verify list of two image files, then the count.
int compareImages(CliSession &session, const Arguments &arguments)
{
    ImageFile::Bytes radio;
    ImageFile::Bytes database;
    QString error;
    if (!ImageFile::read(arguments.positional[0], radio, error)
        || !ImageFile::read(arguments.positional[1], database, error))
        return session.fail(error);
    const QStringList differences
        = arguments.has(QStringLiteral("--ext")) ? extDifferences(database, radio) : mainDifferences(database, radio);
    for (const QString &line : differences)
        printOut(line);
    printOut(QStringLiteral("Differences: %1").arg(differences.size()));
    return differences.isEmpty() ? ExitSuccess : ExitFailure;
}

// The commands of corvane-cli; a command is added by adding its row.
constexpr CommandSpec commands[] = {
    { "compare", "RADIO DATABASE [--ext]", compareImages },
};

} // namespace

std::span<const CommandSpec> commandTable() { return commands; }
