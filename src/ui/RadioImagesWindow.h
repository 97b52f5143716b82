// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioImage.h"

#include <QList>
#include <QWidget>

#include <optional>

class QPushButton;
class QTableWidget;

// The window "Radio Images": the images kept from radios, newest first, one row each (ID, time,
// kind, operation, port, setup, the radio's identity, the first 12 digits of the hash), and the
// buttons for the selected image: cmdShow (its bytes in the hex view, read-only), cmdCompare
// (the verify dialog against the current setup), cmdWriteToRadio (restore) and cmdSaveToFile.
class RadioImagesWindow : public QWidget {
    Q_OBJECT

public:
    explicit RadioImagesWindow(QWidget *parent = nullptr);

    void setImages(const QList<RadioImage> &images);
    // The selected image; none when no row is selected.
    std::optional<RadioImage> selected() const;
    // While held (a radio command runs, or the port is closed), "Write to radio" is unavailable.
    void setWriteHeld(bool held);

signals:
    void showRequested(const RadioImage &image);
    void compareRequested(const RadioImage &image);
    void writeRequested(const RadioImage &image);
    void saveRequested(const RadioImage &image);

private:
    void updateButtons();
    void request(void (RadioImagesWindow::*signal)(const RadioImage &));

    QList<RadioImage> m_images;
    bool m_writeHeld = false;
    QTableWidget *lstImages;
    QPushButton *cmdShow;
    QPushButton *cmdCompare;
    QPushButton *cmdWriteToRadio;
    QPushButton *cmdSaveToFile;
};
