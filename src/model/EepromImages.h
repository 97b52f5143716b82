// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepLayout.h"

#include <QtGlobal>

#include <array>

// The EEPROM images and their staging areas, as the builds, the imports and the radio link
// share them for the whole run.
class EepromImages {
public:
    static constexpr int EepSize = Eep::Size;
    using Bytes = std::array<quint8, EepSize>;

    struct Image {
        Bytes Data;
        int Length = 0;
    };

    EepromImages();

    Image EepImage; // main image, as sent to or received from the radio
    Bytes EepStaging; // build area of the main image
    Bytes EepExtStaging; // build area of the extended image
    Bytes EepExtImage; // extended image as received from the radio
    int EepExtLength = 0;
    int fEepError = 0; // set by a main setter that rejects its value
    int fEepExtError = 0; // set by an extended setter that rejects its value

    // The images of a kind: main or extended.
    Bytes &image(bool extended) { return extended ? EepExtImage : EepImage.Data; }
    const Bytes &image(bool extended) const { return extended ? EepExtImage : EepImage.Data; }
    int imageLength(bool extended) const { return extended ? EepExtLength : EepImage.Length; }
    Bytes &staging(bool extended) { return extended ? EepExtStaging : EepStaging; }
    const Bytes &staging(bool extended) const { return extended ? EepExtStaging : EepStaging; }
    int &setterError(bool extended) { return extended ? fEepExtError : fEepError; }

    void ClearStaging();
    void CommitStaging();
    void ClearImage();
    void ClearExtImage();
    // Takes a whole image of a kind, as a file or a build holds it: into EepExtImage when
    // extended, else into EepImage.
    void loadImage(bool extended, const Bytes &bytes);
    void PrepareExtStaging(int b2);
    // Kind '1' appends to the main image, any other kind to the extended image; bytes past
    // the image size are dropped.
    void AppendImageByte(char kind, int value);
};
