// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioImage.h"
#include "RadioImagesWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

class frmCorvane;
class RadioFeature;

// "&Options" / "Radio I&mages ...": the window of the images kept from radios, with the hex
// view of one (read-only), its comparison with the current setup in the verify dialog, its
// write back into the radio (after a Yes/No question naming it) and its saving into a file. The
// window shows no setup, so it stays open through the radio commands: it lists the images
// again after each of them, and "Write to radio" follows the port.
class ImagesFeature : public QObject {
    Q_OBJECT

public:
    // Asks for the file an image is saved into, offering the name suggested; empty when the user
    // cancelled.
    using FileChooser = std::function<QString(const QString &suggested)>;

    ImagesFeature(frmCorvane &window, RadioFeature &radio);

    static ImagesFeature *of(frmCorvane &window);
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // Opens (or raises) the window with the images as they are now.
    void showImages();
    RadioImagesWindow *imagesWindow() const { return m_view; }

private:
    void refresh();
    void holdWrite();
    void show(const RadioImage &image);
    void compare(const RadioImage &image);
    void write(const RadioImage &image);
    void save(const RadioImage &image);

    frmCorvane &m_window;
    RadioFeature &m_radio;
    FileChooser m_chooseFile;
    QPointer<RadioImagesWindow> m_view;
};

void installImagesFeature(frmCorvane &window, RadioFeature &radio);
