// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepromImages.h"

// Keeps the main and extended EEPROM images and their staging areas, with a length and an error
// flag for each kind. Blank bytes hold the fill value, except in the received extended image,
// where they hold zero.
EepromImages::EepromImages()
{
    EepImage.Data.fill(Eep::Fill);
    EepStaging.fill(Eep::Fill);
    EepExtStaging.fill(Eep::Fill);
    EepExtImage.fill(0);
}

void EepromImages::ClearStaging()
{
    fEepError = 0;
    EepStaging.fill(Eep::Fill);
}

void EepromImages::CommitStaging()
{
    fEepError = 0;
    EepImage.Data = EepStaging;
    EepImage.Length = EepSize;
}

void EepromImages::ClearImage()
{
    EepImage.Length = 0;
    EepImage.Data.fill(Eep::Fill);
}

void EepromImages::ClearExtImage()
{
    fEepExtError = 0;
    EepExtImage.fill(0);
    EepExtLength = 0;
}

void EepromImages::loadImage(bool extended, const Bytes &bytes)
{
    image(extended) = bytes;
    (extended ? EepExtLength : EepImage.Length) = EepSize;
}

void EepromImages::PrepareExtStaging(int b2)
{
    // The fill comes before the three header bytes, which it would otherwise overwrite.
    fEepExtError = 0;
    EepExtStaging.fill(Eep::Fill);
    EepExtStaging[EepExt::Signature] = EepExt::SignatureValue;
    EepExtStaging[EepExt::SetupType] = EepExt::SetupTypeValue;
    EepExtStaging[EepExt::ChannelCount] = quint8(b2);
}

void EepromImages::AppendImageByte(char kind, int value)
{
    // The length doubles as the write position, so after loadImage has set it to the full size,
    // appended bytes are dropped until the image is cleared.
    if (kind == '1') {
        if (EepImage.Length < EepSize)
            EepImage.Data[EepImage.Length++] = quint8(value);
    } else if (EepExtLength < EepSize) {
        EepExtImage[EepExtLength++] = quint8(value);
    }
}
