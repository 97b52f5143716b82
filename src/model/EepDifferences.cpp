#include "EepDifferences.h"

#include "DigitCodec.h"
#include "EepFieldNames.h"

namespace {

QStringList differences(
    const EepromImages::Bytes &database, const EepromImages::Bytes &radio, QString (*fieldName)(int))
{
    QStringList texts;
    for (int a = 0; a < EepromImages::EepSize; ++a) {
        if (database[a] == radio[a])
            continue;
        const QString name = fieldName(a);
        if (name.isEmpty())
            continue;
        texts.append(QStringLiteral("Pos(%1) %2/%3 %4")
                         .arg(a)
                         .arg(DigitCodec::hexByte(database[a]), DigitCodec::hexByte(radio[a]), name));
    }
    return texts;
}

} // namespace

QStringList mainDifferences(const EepromImages::Bytes &database, const EepromImages::Bytes &radio)
{
    return differences(database, radio, mainFieldName);
}

QStringList extDifferences(const EepromImages::Bytes &database, const EepromImages::Bytes &radio)
{
    return differences(database, radio, extFieldName);
}
