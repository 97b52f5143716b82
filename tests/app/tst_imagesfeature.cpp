// SPDX-License-Identifier: GPL-3.0-or-later
// The radio image archive in the main window: the images a write keeps, the window that lists
// them with its four buttons, and the restore offered after a cancelled write.
#include "RadioWindowRig.h"

#include "ImageFile.h"
#include "ImagesFeature.h"
#include "RadioCommands.h"
#include "RadioFeature.h"
#include "RadioImages.h"
#include "RadioImagesWindow.h"
#include "RadioMessages.h"
#include "RadioSession.h"
#include "SimulatedRadio.h"
#include "frmEepHex.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

namespace {

// The window's radio rig on a simulated radio that holds other bytes than the setups build,
// switched on.
struct Bench : RadioWindowRig {
    EepromImages::Bytes before {};

    Bench()
    {
        makeLine = [this] {
            auto line = std::make_unique<SimulatedRadio>(SimulatedRadio::Delivery::AtOnce);
            sim = line.get();
            for (int i = 0; i < EepromImages::EepSize; ++i)
                sim->mainEeprom()[i] = quint8(i * 3);
            before = sim->mainEeprom();
            return line;
        };
    }
    bool startSwitchedOn()
    {
        if (!start())
            return false;
        switchOn();
        return radio->isRadioOn();
    }
    RadioImagesWindow *openImages()
    {
        f.child<QAction>("mnuOptRadioImages")->trigger();
        return ImagesFeature::of(*w)->imagesWindow();
    }
    QTableWidget *table(RadioImagesWindow *view) { return view->findChild<QTableWidget *>("lstImages"); }
    // Selects the row whose Operation column reads operation; false when there is none.
    bool select(RadioImagesWindow *view, const QString &operation)
    {
        QTableWidget *t = table(view);
        for (int row = 0; row < t->rowCount(); ++row) {
            if (t->item(row, 3)->text() == operation) {
                t->selectRow(row);
                return true;
            }
        }
        return false;
    }
    void click(RadioImagesWindow *view, const char *name) { view->findChild<QPushButton *>(name)->click(); }
};

} // namespace

class ImagesFeatureTest : public QObject {
    Q_OBJECT

private slots:
    void writeKeepsImagesThatTheWindowLists();
    void writeToRadioRestoresTheSelectedImage();
    void showAndSave();
    void cancelledWriteOffersTheRestore();
    void windowStaysOpenAndFollowsTheRadio();
    void keys();
    void everyReadingIsListedWithItsRadio();
};

void ImagesFeatureTest::writeKeepsImagesThatTheWindowLists()
{
    Bench b;
    QVERIFY(b.startSwitchedOn());
    b.f.child<QPushButton>("cmdWrite")->click();
    RadioImagesWindow *view = b.openImages();
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral("Radio Images"));
    QVERIFY(view->screen()->availableGeometry().contains(view->frameGeometry()));
    QTableWidget *t = b.table(view);
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->item(0, 3)->text(), QStringLiteral("write-readback")); // newest first
    QCOMPARE(t->item(1, 3)->text(), QStringLiteral("before-write"));
    QCOMPARE(t->item(0, 5)->text(), QString::number(b.w->state().gCurrentId));
    QCOMPARE(t->item(1, 4)->text(), QStringLiteral("sim"));
}

void ImagesFeatureTest::writeToRadioRestoresTheSelectedImage()
{
    Bench b;
    QVERIFY(b.startSwitchedOn());
    b.f.child<QPushButton>("cmdWrite")->click();
    QVERIFY(b.sim->mainEeprom() != b.before);
    QVERIFY(!b.radio->isRadioOn()); // the restore switches it on
    RadioImagesWindow *view = b.openImages();
    QVERIFY(b.select(view, QStringLiteral("before-write")));
    const RadioImage image = *view->selected();

    b.f.dialogs.clear();
    b.f.dialogs.answerNext(UserDialogs::No);
    b.click(view, "cmdWriteToRadio");
    QCOMPARE(b.f.dialogs.lines(),
        QStringList { QStringLiteral("Corvane: Write %1 into the radio?").arg(image.description()) });
    QVERIFY(b.sim->mainEeprom() != b.before);

    // The user reads the message at the end for a while; the log's duration leaves that out.
    qint64 reading = 0;
    b.f.dialogs.whileShown = [&reading](const ScriptedDialogs::Shown &shown) {
        QElapsedTimer clock;
        clock.start();
        if (shown.title == QStringLiteral("Restore"))
            QThread::msleep(400);
        reading += clock.elapsed();
    };
    QElapsedTimer whole;
    whole.start();
    b.f.dialogs.answerNext(UserDialogs::Yes);
    b.click(view, "cmdWriteToRadio");
    const qint64 total = whole.elapsed();
    QVERIFY(b.sim->mainEeprom() == b.before);
    QVERIFY(
        b.f.dialogs.lines().contains(QStringLiteral("Restore: The radio holds %1 again.").arg(image.description())));
    QVERIFY(reading >= 400);
    QVERIFY(b.f.value(QStringLiteral("SELECT DurationMs FROM RadioLog WHERE Operation = 'restore'")).toLongLong()
        <= total - reading);
    // The log's row names the image written back, its setup and its radio.
    QCOMPARE(b.f.value(QStringLiteral("SELECT Result || ' ' || SetupId || ' ' || ImageHash || ' ' || Identity"
                                      " FROM RadioLog WHERE Operation = 'restore'"))
                 .toString(),
        QStringLiteral("ok %1 %2 %3").arg(*image.setupId).arg(image.hash, image.identity.text()));
    QVERIFY(!image.identity.text().isEmpty());
}

void ImagesFeatureTest::showAndSave()
{
    Bench b;
    QVERIFY(b.startSwitchedOn());
    b.f.child<QAction>("mnuOptReadBuffer")->trigger(); // read-image
    RadioImagesWindow *view = b.openImages();
    QVERIFY(b.select(view, QStringLiteral("read-image")));

    b.click(view, "cmdShow");
    frmEepHex *hex = nullptr;
    for (frmEepHex *candidate : b.w->findChildren<frmEepHex *>())
        if (candidate->windowTitle().startsWith(QStringLiteral("EEProm - image")))
            hex = candidate;
    QVERIFY(hex);
    QVERIFY(hex->buffer() == b.before);
    QVERIFY(hex->findChild<QPushButton *>("cmdWriteToRadio")->isHidden());

    const QString path = b.f.filePath(QStringLiteral("saved.bin"));
    QString suggested;
    ImagesFeature::of(*b.w)->setFileChooser([path, &suggested](const QString &name) {
        suggested = name;
        return path;
    });
    b.click(view, "cmdSaveToFile");
    ImageFile::Bytes saved;
    QString error;
    QVERIFY2(ImageFile::read(path, saved, error), qPrintable(error));
    QVERIFY(saved == b.before);
    QCOMPARE(suggested, QStringLiteral("radio image %1.bin").arg(view->selected()->id));
}

// Cancel half-way through a write: the partly-written message names the image kept before
// the write and offers to write it back; Yes brings the radio back to its earlier bytes.
void ImagesFeatureTest::cancelledWriteOffersTheRestore()
{
    Bench b;
    QVERIFY(b.startSwitchedOn());
    RadioSession &session = b.radio->session();
    bool cancel = true;
    QObject::connect(session.protocol(), &RadioProtocol::recordStarted, session.protocol(), [&](int r) {
        if (cancel && session.state().lastCommand == RadioCommand::WriteMain && r == 10) {
            cancel = false;
            session.state().fUserBreak = true;
        }
    });
    b.f.dialogs.answerNext(UserDialogs::Yes);
    b.f.child<QPushButton>("cmdWrite")->click();
    const QString backup = b.f.value(QStringLiteral("SELECT ID FROM RadioImages WHERE Operation = 'before-write'"
                                                    " ORDER BY ID LIMIT 1"))
                               .toString();
    QVERIFY(!backup.isEmpty());
    const QString offer = QString::fromLatin1(RadioMessages::PartlyWrittenKept).arg(QStringLiteral("EEPROM"), backup)
        + QStringLiteral("\n\nWrite radio image %1 back into the radio now?").arg(backup);
    QVERIFY2(
        b.f.dialogs.lines().contains(QStringLiteral("Corvane: ") + offer), qPrintable(b.f.dialogs.lines().join('\n')));
    QVERIFY(b.sim->mainEeprom() == b.before);
    // The restore the user accepted is in the radio log, after the cut write.
    QCOMPARE(b.f.value(QStringLiteral("SELECT group_concat(Operation, ' ') FROM (SELECT Operation FROM RadioLog"
                                      " ORDER BY ID) AS l"))
                 .toString(),
        QStringLiteral("write restore"));
    QCOMPARE(b.f.value(QStringLiteral("SELECT ImageHash FROM RadioLog WHERE Operation = 'restore'")).toString(),
        b.f.value(QStringLiteral("SELECT Sha256 FROM RadioImages WHERE ID = ?"), { backup }).toString());
}

// Compare and Write to radio leave the window open; it lists the images again after every radio
// command, and "Write to radio" follows the port opened or closed after the window.
void ImagesFeatureTest::windowStaysOpenAndFollowsTheRadio()
{
    Bench b;
    QVERIFY(b.startSwitchedOn());
    b.f.child<QPushButton>("cmdWrite")->click();
    b.f.child<QAction>("mnuPortOpen")->trigger(); // closes the port
    QVERIFY(!b.radio->fPortIsOpen());
    RadioImagesWindow *view = b.openImages();
    // The window shows the archive as it is now: its images in their order, with their times.
    const auto listed = [&] {
        QString error;
        const auto images = RadioImages(b.w->database()).list(std::nullopt, error);
        QTableWidget *t = b.table(view);
        if (!images || t->rowCount() != images->size())
            return false;
        for (int row = 0; row < t->rowCount(); ++row) {
            const RadioImage &image = images->at(row);
            if (t->item(row, 0)->text() != QString::number(image.id)
                || t->item(row, 1)->text() != image.time.toUTC().toString("yyyy-MM-dd HH:mm:ss"))
                return false;
        }
        return true;
    };
    QPushButton *write = view->findChild<QPushButton *>("cmdWriteToRadio");
    QVERIFY(b.select(view, QStringLiteral("write-readback")));
    QVERIFY(!write->isEnabled());
    b.f.child<QAction>("mnuPortOpen")->trigger();
    QVERIFY(b.radio->fPortIsOpen());
    QVERIFY(write->isEnabled());

    b.click(view, "cmdCompare"); // the image is the setup's: no differences to show
    QVERIFY(view->isVisible());

    QVERIFY(b.select(view, QStringLiteral("before-write")));
    const qint64 chosen = view->selected()->id;
    b.f.dialogs.answerNext(UserDialogs::Yes);
    b.click(view, "cmdWriteToRadio");
    QVERIFY(view->isVisible());
    QVERIFY(listed());
    QCOMPARE(view->selected()->id, chosen); // still the image the user chose

    b.f.child<QPushButton>("cmdTarget")->click(); // the restore left the radio off
    QTest::qWait(1100); // the write's images get a time of their own
    b.f.child<QPushButton>("cmdWrite")->click();
    QVERIFY(view->isVisible());
    QVERIFY(listed());
}

// Enter on a row shows it, Tab leaves the table, Escape closes the window and the hex view.
void ImagesFeatureTest::keys()
{
    Bench b;
    QVERIFY(b.startSwitchedOn());
    b.f.child<QPushButton>("cmdWrite")->click();
    RadioImagesWindow *view = b.openImages();
    QApplication::setActiveWindow(view);
    QTableWidget *table = b.table(view);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(!table->hasFocus());
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    frmEepHex *hex = nullptr;
    for (frmEepHex *candidate : b.w->findChildren<frmEepHex *>())
        hex = candidate;
    QVERIFY(hex && hex->isVisible());
    QCOMPARE(hex->buffer(), view->selected()->bytes);
    QApplication::setActiveWindow(hex);
    QTest::keyClick(hex, Qt::Key_Escape);
    QVERIFY(!hex->isVisible());
    QVERIFY(view->isVisible());
    QApplication::setActiveWindow(view);
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->isVisible());
}

// Readings of the same bytes are rows of their own, each with its time and command; an extended
// image read after the main image was written carries that radio's identity.
void ImagesFeatureTest::everyReadingIsListedWithItsRadio()
{
    Bench b;
    QVERIFY(b.startSwitchedOn());
    b.f.child<QPushButton>("cmdWrite")->click();
    b.f.child<QAction>("mnuOptReadBuffer")->trigger();
    b.f.child<QAction>("mnuOptReadBuffer")->trigger();
    b.f.dialogs.answerNext(UserDialogs::No); // not saved into the setup
    b.f.child<QAction>("mnuReadExt")->trigger();
    QTableWidget *t = b.table(b.openImages());
    QStringList rows;
    for (int row = 0; row < t->rowCount(); ++row)
        rows << t->item(row, 2)->text() + " " + t->item(row, 3)->text();
    QCOMPARE(rows,
        (QStringList {
            "extended read", "main read-image", "main read-image", "main write-readback", "main before-write" }));
    for (const int column : { 6, 7, 8 }) // the radio's custom name, serial number and display
        QCOMPARE(t->item(0, column)->text(), t->item(3, column)->text());
    QVERIFY(!t->item(0, 7)->text().isEmpty());
    QCOMPARE(b.f.value(QStringLiteral("SELECT COUNT(*) FROM ImageBytes")).toInt(), 3);
}

QTEST_MAIN(ImagesFeatureTest)
#include "tst_imagesfeature.moc"
