// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "ScriptedDialogs.h"
#include "SetupDatabase.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Imports arbitrary main and extended images into one setup of a scratch database and checks
// what an import promises: it never crashes, and afterwards the setup is either fully imported
// (the import reported success, and a setup built from it builds back to the same image) or
// exactly as it was before (every row of every table compared). An imported setup comes back
// whole from its JSON and its channel CSV. A broken promise is printed with the image and
// aborts the process.
class ImportHarness {
public:
    ImportHarness();

    bool isReady() const { return m_ready; }

    // The images built from the prepared setup; good starting points for mutations.
    EepromImages::Bytes seedMain() const { return m_seedMain; }
    EepromImages::Bytes seedExt() const { return m_seedExt; }

    // One input: its first byte chooses the main (even) or the extended (odd) image, the rest
    // are the image's first bytes; the bytes past the input's end come from the seed image.
    void runInput(const quint8 *data, size_t size);
    void runImage(const EepromImages::Bytes &bytes, bool ext);

    int imported() const { return m_imported; }
    int refused() const { return m_refused; }
    int rebuilt() const { return m_rebuilt; }
    int textForms() const { return m_textForms; }

private:
    bool prepareSetup();
    QStringList setupRows(qint64 id) const;
    void checkRebuild(bool ext, const EepromImages::Bytes &input);
    QStringList built(qint64 id);
    void checkTextForms(bool ext, const EepromImages::Bytes &input);
    [[noreturn]] void broken(const char *what, const EepromImages::Bytes &bytes, bool ext) const;

    QTemporaryDir m_dir;
    SetupDatabase m_database;
    EepromImages m_images;
    ScriptedDialogs m_dialogs;
    qint64 m_setup = 0;
    EepromImages::Bytes m_seedMain {};
    EepromImages::Bytes m_seedExt {};
    bool m_ready = false;
    int m_imported = 0;
    int m_refused = 0;
    int m_rebuilt = 0; // imports whose setup built and went through the round trip
    int m_textForms = 0; // imports whose setup came back whole from JSON and CSV
};
