/*
 * Opens the About window from the main window's menu and compares its text with what the settings
 * file should give. Each row of Lines_data names a program, the contents of its settings file and
 * the expected label text, and Lines runs once a row.
 */
#include <QAction>
#include <QLabel>
#include <QtTest>

#include "converter/ui/TForm_About.h"
#include "converter/ui/TForm_OSC.h"
#include "tests/converter/ui/Window_Fixture.h"

using converter::ui::TForm_About;
using converter::ui::TForm_OSC;
using test_support::Find;
using test_support::Temp_Folder;
using test_support::Window_State;

class TForm_About_Test : public QObject {
    Q_OBJECT

  private slots:
    void Lines_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("lines");
        QTest::newRow("maker") << "kv-tarvex"
                               << "About_2 Workshop {}\r\n"
                               << "KV Engineering\nwww.kv-engineering.example\n"
                                  "Tarvex by the KV service team";
        // The same setting as in the row before, which must not show there. Here it fills the
        // second of five lines, and the other four stay as empty lines.
        QTest::newRow("workshop") << "Tarvex"
                                  << "About_2 Workshop {}\r\n"
                                  << "\nWorkshop\n\n\n";
    }
    void Lines() {
        QFETCH(QString, program);
        QFETCH(QString, settings);
        QFETCH(QString, lines);
        Temp_Folder folder;
        // The file takes the program's name and must be there before the window is built, since
        // the window reads its settings at the start.
        folder.Write(program.toStdString() + ".ini", settings.toStdString());
        TForm_OSC window(Window_State(folder, "English", program.toStdString()));
        Find<QAction>(window, "Menu_About")->trigger();
        auto* about = Find<TForm_About>(window, "Form_About");
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(Find<QLabel>(*about, "Label_About")->text(), lines);
    }
};

QTEST_MAIN(TForm_About_Test)
#include "TForm_About_test.moc"
