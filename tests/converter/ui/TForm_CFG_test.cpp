/*
 * Drives the configuration designer through the main window that owns it and checks three things
 * that can differ: the designer's draft, the list box that shows it, and the main window's own
 * records. A test fills a temporary folder, builds the main window on it, opens the designer and
 * works its boxes and buttons. The draft begins as a copy of the loaded configuration, and the
 * main window keeps its own records until Create has written a file. The questions Create would
 * put to a person are replaced by functions, so the tests run unattended.
 */
#include <filesystem>
#include <string>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "converter/ui/TForm_CFG.h"
#include "converter/ui/TForm_OSC.h"
#include "platform/Profile_File.h"
#include "tests/converter/ui/Window_Fixture.h"

using converter::ui::TForm_CFG;
using converter::ui::TForm_OSC;
using test_support::Copy_Data;
using test_support::Find;
using test_support::Temp_Folder;
using test_support::UTF8;
using test_support::Window_State;

namespace {

// Opens the designer by its menu action and hands back the window found by its object name. The
// pointer stays good after a close: ClosingWithoutCreateDropsOnlyTheDraft opens the designer a
// second time and goes on with the first pointer. A designer that is not shown ends the program
// with qFatal, because QVERIFY can only leave a function that returns nothing.
TForm_CFG* Open_Designer(TForm_OSC& window) {
    Find<QAction>(window, "Config")->trigger();
    auto* designer = Find<TForm_CFG>(window, "Form_CFG");
    if (!designer->isVisible()) {
        qFatal("the designer is not shown");
    }
    return designer;
}

// Makes the window the system's active one, as a click on it would.
bool Activate(QWidget& window) {
    // The call only asks the system for the focus, so the result is awaited. False comes back when
    // the focus has not arrived within qWaitFor's time limit, and the caller's QVERIFY then fails
    // there and not at a later, puzzling check.
    window.activateWindow();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// Adds one parameter as a person would. The two numbers are positions in the boxes' lists, counted
// from 0, so Add(designer, 3, 4, 1) picks the fourth name and the fifth unit with one decimal. All
// three inputs are set before the click, since the button takes what they hold at that moment.
void Add(TForm_CFG& designer, int name_item, int dim_item, int places) {
    Find<QComboBox>(designer, "ComboBox_CFG_Name")->setCurrentIndex(name_item);
    Find<QComboBox>(designer, "ComboBox_CFG_Dim")->setCurrentIndex(dim_item);
    Find<QSpinBox>(designer, "UpDown_CFG_Decimal")->setValue(places);
    Find<QPushButton>(designer, "Button_CFG_Add")->click();
}

}  // namespace

// In each test the folder is declared before the window, so it is destroyed after it and the
// window's files stay in place as long as the window lives.
class TForm_CFG_Test : public QObject {
    Q_OBJECT

  private slots:
    void AddTakesTheChosenItems() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        QCOMPARE(designer->windowTitle(), QStringLiteral("Designer file types OSC"));
        auto* del = Find<QPushButton>(*designer, "Button_CFG_Del");
        // With no configuration in the folder the draft is empty, and there is nothing to delete.
        QVERIFY(!del->isEnabled());

        Add(*designer, 3, 4, 1);
        QCOMPARE(Find<QComboBox>(*designer, "ComboBox_CFG_Name")->currentText(),
                 QStringLiteral("Vaporizer temperature"));
        QCOMPARE(Find<QComboBox>(*designer, "ComboBox_CFG_Dim")->currentText(), UTF8("°C"));
        const auto& records = designer->Draft().Records;
        QCOMPARE(records.size(), std::size_t{1});
        // The draft holds key names, not the shown texts: TempVap stands behind "Vaporizer
        // temperature" and Dim_Degree behind "°C". That keeps a configuration independent of the
        // language it was made in.
        QCOMPARE(records[0].Name, std::string("TempVap"));
        QCOMPARE(records[0].Dim, std::string("Dim_Degree"));
        QCOMPARE(int{records[0].Prec}, 1);
        QVERIFY(records[0].Active);
        auto* list = Find<QListWidget>(*designer, "ListBox_CFG");
        QCOMPARE(list->count(), 1);
        // The line ends with the decimals as the table shows them.
        QCOMPARE(list->item(0)->text(), UTF8("Vaporizer temperature, °C  ·  0.0"));
        QVERIFY(del->isEnabled());

        // A long list shows what was added last.
        designer->show();
        // With the first one this makes 31 rows. The last must be the current row, and its
        // rectangle must overlap the visible part of the list, which it would not do in a long
        // list left scrolled to the top.
        for (int i = 0; i < 30; ++i) {
            Add(*designer, 3, 4, 1);
        }
        QCOMPARE(list->currentRow(), list->count() - 1);
        QVERIFY(list->viewport()->rect().intersects(list->visualItemRect(list->currentItem())));
        // Thirty deletions bring the list back to one row, so the single click after the loop is
        // the one that empties it and turns the button off.
        for (int i = 0; i < 30; ++i) {
            del->click();
        }

        del->click();
        QVERIFY(designer->Draft().Records.empty());
        QCOMPARE(list->count(), 0);
        QVERIFY(!del->isEnabled());
    }

    void TypedTextsAreKeptAsTyped() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        auto* name = Find<QComboBox>(*designer, "ComboBox_CFG_Name");
        auto* dim = Find<QComboBox>(*designer, "ComboBox_CFG_Dim");
        // An item is picked first and then typed over, so the record has to take the edited text,
        // "Oil", and not the picked item's TempVap.
        name->setCurrentIndex(3);
        name->setEditText(QStringLiteral("Oil"));
        dim->setEditText(UTF8("°F"));
        Find<QPushButton>(*designer, "Button_CFG_Add")->click();
        const auto& record = designer->Draft().Records.at(0);
        QCOMPARE(record.Name, std::string("Oil"));
        // The degree sign is kept as the single byte B0, not as UTF-8's two bytes C2 B0. The
        // literal is in two pieces because F is a hexadecimal digit and would otherwise be read as
        // part of the escape.
        QCOMPARE(record.Dim, std::string("\xB0"
                                         "F"));

        Find<QPushButton>(*designer, "Button_CFG_New")->click();
        QVERIFY(name->currentText().isEmpty());
        QVERIFY(dim->currentText().isEmpty());
    }

    void ReturningEmptiesTheViewButNotTheList() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        window.show();
        TForm_CFG* designer = Open_Designer(window);
        // Emptying is tied to the window becoming active, so the focus really has to move: to the
        // designer, away to the main window, and back. That is also why the main window is shown
        // here.
        QVERIFY(Activate(*designer));
        Add(*designer, 0, 0, 0);
        QVERIFY(Activate(window));
        QVERIFY(Activate(*designer));
        QCOMPARE(Find<QListWidget>(*designer, "ListBox_CFG")->count(), 0);
        QVERIFY(Find<QComboBox>(*designer, "ComboBox_CFG_Name")->currentText().isEmpty());
        QVERIFY(Find<QComboBox>(*designer, "ComboBox_CFG_Dim")->currentText().isEmpty());
        // Only the view was emptied. The draft keeps its record, and Delete stays enabled because
        // it goes by the draft and not by the rows on show.
        QCOMPARE(designer->Draft().Records.size(), std::size_t{1});
        QVERIFY(Find<QPushButton>(*designer, "Button_CFG_Del")->isEnabled());
        QVERIFY(window.State().Config_Records.empty());
    }

    // "Start a new type of" starts a new list for real: after it, Add makes a list of one, and
    // Create writes that one parameter, not the old ones before it.
    void StartBeginsANewList() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        // Answers the question for a path at once, so that Create runs to its end without a dialog
        // waiting for a person.
        designer->Choose_Config_Path = [&](QWidget*) {
            return QString::fromStdString(folder / "New.cfg");
        };
        QCOMPARE(designer->Draft().Records.size(), std::size_t{14});
        Find<QPushButton>(*designer, "Button_CFG_Start")->click();
        QVERIFY(designer->Draft().Records.empty());
        QVERIFY(!Find<QPushButton>(*designer, "Button_CFG_Del")->isEnabled());
        Add(*designer, 0, 0, 0);
        QCOMPARE(Find<QListWidget>(*designer, "ListBox_CFG")->count(), 1);
        Find<QPushButton>(*designer, "Button_CFG_Create")->click();
        QCOMPARE(window.State().Config_Records.size(), std::size_t{1});
        const platform::Profile_File written(folder / "New.cfg");
        // The file is read back from the disk. It would say 15 if the new parameter had been put
        // behind the 14 of the loaded configuration.
        QCOMPARE(written.Read_String("LOG", "Quantity_GEN", ""), std::string("1"));
    }

    // Create asks before it rewrites a configuration that is there: No keeps the file and the
    // designer with its list; Yes writes.
    void CreateAsksBeforeReplacingAConfiguration() {
        // Each answer gets a folder and a window of its own, because Yes rewrites the
        // configuration that No has to find unchanged.
        for (const bool yes : {false, true}) {
            Temp_Folder folder;
            Copy_Data(folder, "KV_ECU.cfg");
            const std::string before = test_support::Read_Bytes(folder / "KV_ECU.cfg");
            TForm_OSC window(Window_State(folder));
            TForm_CFG* designer = Open_Designer(window);
            designer->Choose_Config_Path = [&](QWidget*) {
                return QString::fromStdString(folder / "KV_ECU.cfg");
            };
            // Stays empty if the question is never put, so the two checks on its text also prove
            // that it was asked.
            QString asked;
            designer->Confirm_Replace = [&](QWidget*, const QString& question) {
                asked = question;
                return yes;
            };
            Find<QPushButton>(*designer, "Button_CFG_Start")->click();
            Add(*designer, 0, 0, 0);
            Find<QPushButton>(*designer, "Button_CFG_Create")->click();
            QVERIFY(asked.contains(QStringLiteral("KV_ECU.cfg")));
            QVERIFY(asked.contains(QStringLiteral("is there already")));
            if (yes) {
                QVERIFY(!designer->isVisible());
                // After Yes the main window has taken the new list of one. After No it still holds
                // its 14 records, while the draft of one waits in the open designer.
                QCOMPARE(window.State().Config_Records.size(), std::size_t{1});
            } else {
                QVERIFY(designer->isVisible());
                QCOMPARE(test_support::Read_Bytes(folder / "KV_ECU.cfg"), before);
                QCOMPARE(designer->Draft().Records.size(), std::size_t{1});
                QCOMPARE(window.State().Config_Records.size(), std::size_t{14});
            }
        }
    }

    void CreateWritesTheConfigurationAndTheWindowShowsIt() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        designer->Choose_Config_Path = [&](QWidget*) {
            return QString::fromStdString(folder / "Mine.cfg");
        };
        Add(*designer, 0, 0, 0);
        Add(*designer, 3, 4, 1);
        Find<QPushButton>(*designer, "Button_CFG_Create")->click();
        QVERIFY(!designer->isVisible());
        QVERIFY(std::filesystem::exists(folder / "Mine.cfg"));
        // The setting keeps the bare file name, without the folder that the chosen path carried.
        QCOMPARE(window.State().Settings.File_CFG_Name, std::string("Mine.cfg"));
        auto* box = Find<QComboBox>(window, "ComboBox_GEN_Config");
        QCOMPARE(box->currentText(), QStringLiteral("Mine.cfg"));
        // findText looks for an exact match, so the list entry is "Mine" without its extension,
        // while the edit field above it reads "Mine.cfg".
        QVERIFY(box->findText(QStringLiteral("Mine")) >= 0);
        // Both places that list the channels are rebuilt from the new configuration, the check
        // list and the parameters menu.
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 2);
        QCOMPARE(Find<QMenu>(window, "Menu_View")->actions().size(), 2);
    }

    // The two ways out of Create without a file. With an empty list the path is not even asked
    // for; with a cancelled question it is asked for and comes back empty. In both cases the
    // designer closes and the main window keeps its 14 records.
    void CreateWithAnEmptyListOrACancelDismisses_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("empty list") << false;
        QTest::newRow("cancelled") << true;
    }
    void CreateWithAnEmptyListOrACancelDismisses() {
        QFETCH(bool, cancel);
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        bool asked = false;
        designer->Choose_Config_Path = [&](QWidget*) {
            asked = true;
            return QString();
        };
        if (cancel) {
            Add(*designer, 0, 0, 0);
        } else {
            // The draft starts with the configuration's 14 records although the list box shows
            // none yet, so it takes 14 clicks to empty it.
            for (int i = 0; i < 14; ++i) {
                Find<QPushButton>(*designer, "Button_CFG_Del")->click();
            }
            QVERIFY(designer->Draft().Records.empty());
        }
        Find<QPushButton>(*designer, "Button_CFG_Create")->click();
        QCOMPARE(asked, cancel);
        QVERIFY(!designer->isVisible());
        QCOMPARE(window.State().Config_Records.size(), std::size_t{14});
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 14);
    }

    // Right after opening the list box is empty, but the list is the configuration's: Create
    // writes it, with the original's widths.
    void CreateRightAfterOpeningWritesTheWholeList() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        QCOMPARE(Find<QListWidget>(*designer, "ListBox_CFG")->count(), 0);
        designer->Choose_Config_Path = [&](QWidget*) {
            return QString::fromStdString(folder / "Copy.cfg");
        };
        Find<QPushButton>(*designer, "Button_CFG_Create")->click();
        QVERIFY(std::filesystem::exists(folder / "Copy.cfg"));
        QCOMPARE(window.State().Settings.File_CFG_Name, std::string("Copy.cfg"));
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 14);
        // Read from the new file and not from the window's state, so the check covers what was
        // really written.
        const platform::Profile_File copy(folder / "Copy.cfg");
        QCOMPARE(copy.Read_String("CAP", "Length", ""), std::string("48"));
        QCOMPARE(copy.Read_String("LOG", "Quantity_GEN", ""), std::string("14"));
    }

    void ClosingWithoutCreateDropsOnlyTheDraft() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        // Delete works on the draft alone: 13 records are left there while the main window still
        // has 14. Closing then has nothing to undo in the main window.
        Find<QPushButton>(*designer, "Button_CFG_Del")->click();
        QCOMPARE(designer->Draft().Records.size(), std::size_t{13});
        QCOMPARE(window.State().Config_Records.size(), std::size_t{14});
        QVERIFY(designer->close());
        QCOMPARE(window.State().Config_Records.size(), std::size_t{14});
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 14);
        Open_Designer(window);
        QCOMPARE(designer->Draft().Records.size(), std::size_t{14});  // a fresh copy
    }

    // The marks the technician set in the main window are not the designer's to drop.
    void TheMainWindowsMarksOutliveTheDesigner_data() {
        QTest::addColumn<bool>("close_the_program");
        QTest::newRow("designer closed") << false;
        QTest::newRow("program closed with the designer open") << true;
    }
    void TheMainWindowsMarksOutliveTheDesigner() {
        QFETCH(bool, close_the_program);
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        TForm_OSC window(Window_State(folder));
        auto* list = Find<QListWidget>(window, "CheckListBox_GEN");
        // Marks are changed at three moments: item 2 before the designer opens, all of them while
        // it is open with an extra record in its draft, and item 1 last. Only item 1 may be active
        // at the end, so a designer that put back its own copy on closing would show up.
        list->item(2)->setCheckState(Qt::Unchecked);
        TForm_CFG* designer = Open_Designer(window);
        Add(*designer, 0, 0, 0);
        Find<QPushButton>(window, "Button_GEN_Deselect_All")->click();
        list->item(1)->setCheckState(Qt::Checked);
        if (close_the_program) {
            QVERIFY(window.close());
        } else {
            QVERIFY(designer->close());
        }
        const auto& records = window.State().Config_Records;
        QCOMPARE(records.size(), std::size_t{14});
        for (std::size_t i = 0; i < records.size(); ++i) {
            QCOMPARE(records[i].Active, i == 1);
            QCOMPARE(list->item(static_cast<int>(i))->checkState() == Qt::Checked, i == 1);
        }
        if (close_the_program) {
            // Closing the program writes the marks into the configuration file. Its keys count
            // from 1, so the record at index 1 is 2_Active there.
            const platform::Profile_File saved(folder / "KV_ECU.cfg");
            QCOMPARE(saved.Read_String("GEN", "1_Active", ""), std::string("0"));
            QCOMPARE(saved.Read_String("GEN", "2_Active", ""), std::string("1"));
            QCOMPARE(saved.Read_String("GEN", "3_Active", ""), std::string("0"));
            // The draft had 15 records, the 14 loaded ones and the one added. The fifteenth must
            // not reach the file.
            QVERIFY(!saved.Read("GEN", "15_Name"));
        }
    }

    // Every activation takes the current language, also one chosen while the designer is open.
    void EveryActivationTakesTheCurrentLanguage() {
        Temp_Folder folder;
        Copy_Data(folder, "Russian.lng");
        TForm_OSC window(Window_State(folder));
        window.show();
        TForm_CFG* designer = Open_Designer(window);
        QVERIFY(Activate(*designer));
        auto* add = Find<QPushButton>(*designer, "Button_CFG_Add");
        QCOMPARE(add->text(), QStringLiteral("Add"));
        QVERIFY(Activate(window));
        // The language changes while the main window is the active one, so the designer behind it
        // still reads "Add" until it is activated again.
        Find<QAction>(window, "Language_2")->trigger();
        QCOMPARE(add->text(), QStringLiteral("Add"));
        QVERIFY(Activate(*designer));
        QCOMPARE(add->text(), UTF8("Добавить"));
    }

    void TextsAreNotCut_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("Russian") << "Russian";
    }
    void TextsAreNotCut() {
        QFETCH(QString, language);
        Temp_Folder folder;
        Copy_Data(folder, "Russian.lng");
        TForm_OSC window(Window_State(folder, language.toStdString()));
        TForm_CFG* designer = Open_Designer(window);
        // Compared with an empty list rather than tested for emptiness, so that a failure prints a
        // difference between the two lists.
        QCOMPARE(test_support::Cut_Texts(*designer), QStringList());
    }

    void RussianTexts() {
        Temp_Folder folder;
        Copy_Data(folder, "Russian.lng");
        TForm_OSC window(Window_State(folder, "Russian"));
        TForm_CFG* designer = Open_Designer(window);
        QCOMPARE(Find<QPushButton>(*designer, "Button_CFG_Add")->text(), UTF8("Добавить"));
        QCOMPARE(Find<QComboBox>(*designer, "ComboBox_CFG_Name")->itemText(0), UTF8("Обороты"));
        // The same positions as in the English test, now with two decimals: the name is the
        // Russian one, and the line ends with 0.00.
        Add(*designer, 3, 4, 2);
        QCOMPARE(Find<QListWidget>(*designer, "ListBox_CFG")->item(0)->text(),
                 UTF8("Температура редуктора, °C  ·  0.00"));
    }
};

QTEST_MAIN(TForm_CFG_Test)
#include "TForm_CFG_test.moc"
