// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioImage.h"

#include "FieldCodecs.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

// One row ties an origin to its text. The table below serves both directions, originName by value
// and originNamed by text, so the two cannot drift apart.
struct OriginName {
    RadioImage::Origin origin;
    const char *name;
};

// A new origin needs a row here: without one originName gives an empty string and originNamed
// cannot return it.
constexpr OriginName originNames[] = {
    { RadioImage::Origin::Read, "read" },
    { RadioImage::Origin::Verify, "verify" },
    { RadioImage::Origin::WriteReadback, "write-readback" },
    { RadioImage::Origin::ReadImage, "read-image" },
    { RadioImage::Origin::BeforeWrite, "before-write" },
    { RadioImage::Origin::Erase, "erase" },
};

// The range from address to address + length must lie inside the image; it is handed on as a bare
// pointer and a length.
QString field(const EepromImages::Bytes &bytes, int address, int length)
{
    return Codec::decodeTrimmedText(bytes.data() + address, length);
}

} // namespace

RadioIdentity RadioIdentity::of(const EepromImages::Bytes &bytes, bool extended)
{
    // The empty optionals make known() false. A main image sets all three, even to empty texts,
    // and that is how a blank radio differs from an unknown one.
    if (extended)
        return {};
    return { field(bytes, Eep::CustomName, Eep::CustomNameLength),
        field(bytes, Eep::SerialNumber, Eep::SerialNumberLength), field(bytes, Eep::DisplayId, Eep::DisplayIdLength) };
}

QString RadioIdentity::text() const
{
    // This comes first because the list below dereferences customName, which an unknown radio does
    // not have.
    if (!known())
        return QStringLiteral("?");
    QStringList parts { *customName, serialNumber.value_or(QString()), displayId.value_or(QString()) };
    if (std::all_of(parts.begin(), parts.end(), [](const QString &part) { return part.isEmpty(); }))
        return QStringLiteral("blank");
    // The dash holds the place of an empty part, so that fromText finds the others at their index:
    // "A", nothing and "7" give "A / - / 7".
    for (QString &part : parts) {
        if (part.isEmpty())
            part = QStringLiteral("-");
    }
    return parts.join(QStringLiteral(" / "));
}

RadioIdentity RadioIdentity::fromText(const QString &text)
{
    if (text == QLatin1String("?"))
        return {};
    if (text == QLatin1String("blank"))
        return { QString(), QString(), QString() };
    QStringList parts = text.split(QStringLiteral(" / "));
    // Guarantees the three indexes used below: a text of fewer parts is filled up with empty ones.
    parts.resize(3);
    for (QString &part : parts) {
        if (part == QLatin1String("-"))
            part.clear();
    }
    return { parts[0], parts[1], parts[2] };
}

QString RadioIdentity::shortName() const
{
    if (serialNumber && !serialNumber->isEmpty())
        return *serialNumber;
    return customName.value_or(QString());
}

bool RadioIdentity::matches(const QString &expected) const
{
    const QString wanted = expected.trimmed();
    // Without this an empty expectation would match a blank radio, as empty equals empty.
    if (wanted.isEmpty())
        return false;
    const auto holds = [&wanted](const std::optional<QString> &field) {
        return field && field->compare(wanted, Qt::CaseInsensitive) == 0;
    };
    return holds(serialNumber) || holds(customName);
}

QString RadioImage::originName(Origin origin)
{
    for (const OriginName &o : originNames) {
        if (o.origin == origin)
            return QString::fromLatin1(o.name);
    }
    return {};
}

std::optional<RadioImage::Origin> RadioImage::originNamed(const QString &name)
{
    for (const OriginName &o : originNames) {
        if (name == QLatin1String(o.name))
            return o.origin;
    }
    return std::nullopt;
}

QString RadioImage::kindName(bool extended) { return extended ? QStringLiteral("extended") : QStringLiteral("main"); }

QString RadioImage::sha256(const EepromImages::Bytes &bytes)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

RadioImage RadioImage::made(
    Origin origin, bool extended, const QString &port, std::optional<qint64> setupId, const EepromImages::Bytes &bytes)
{
    RadioImage image;
    image.origin = origin;
    image.extended = extended;
    image.port = port;
    image.setupId = setupId;
    image.bytes = bytes;
    image.hash = sha256(bytes);
    // For an extended image this leaves the identity unknown; a caller that knows the radio's main
    // image has to set it.
    image.identity = RadioIdentity::of(bytes, extended);
    return image;
}

QString RadioImage::description() const
{
    return QStringLiteral("image %1 (%2, %3, %4)")
        .arg(id)
        .arg(
            originName(origin), kindName(extended), time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'")));
}
