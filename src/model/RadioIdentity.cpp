#include "RadioIdentity.h"

#include "TextField.h"

#include <QStringList>

RadioIdentity RadioIdentity::of(const EepromImages::Bytes &image)
{
    return { TextField::fromImage(image.data() + Eep::SerialNumber, Eep::SerialNumberLength),
        TextField::fromImage(image.data() + Eep::CustomName, Eep::CustomNameLength) };
}

QString RadioIdentity::text() const
{
    QStringList parts;
    for (const QString &part : { serialNumber, customName }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" / "));
}

bool RadioIdentity::matches(const QString &expected) const
{
    const QString wanted = expected.trimmed();
    if (wanted.isEmpty())
        return false;
    return serialNumber.compare(wanted, Qt::CaseInsensitive) == 0
        || customName.compare(wanted, Qt::CaseInsensitive) == 0;
}
