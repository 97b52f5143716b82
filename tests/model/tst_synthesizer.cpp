#include <QtTest>
class T : public QObject { Q_OBJECT private slots: void x() {} };
QTEST_APPLESS_MAIN(T)
#include "tst_synthesizer.moc"
