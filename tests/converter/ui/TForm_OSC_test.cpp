/*
 * Drives the converter's main window as a person would, by clicks, keys, menus, typed text and
 * dropped files, and checks the window, its state and the files it leaves. A test first fills a
 * temporary folder, then builds the window on it, because settings, configuration and languages
 * are read from there at the start. Conversions end through the event loop, so a test starts one,
 * waits for Conversion_Finished or for Converting to turn false, and only then looks at the table.
 * Where the right table or its counts are needed, the core converts the same recording first.
 * Remembered settings are checked by closing the window and reading its settings file.
 */
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include "converter/core/configuration/Configuration.h"
#include "converter/core/conversion/Conversion.h"
#include "converter/core/settings/Settings_File.h"
#include "converter/core/workbook/Workbook_Writer.h"
#include "converter/ui/TForm_OSC.h"
#include "tests/converter/core/Converter_Fixture.h"
#include "tests/converter/ui/Window_Fixture.h"
#include "tests/support/Unreadable_File.h"
#include "tests/support/Window_Texts.h"
#include "tests/support/Workbook_Check.h"
#include "ui_common/Mnemonics.h"
#include "ui_common/Shown_Text.h"

using converter::Convert_Status;
using converter::ui::TForm_OSC;
using test_support::Both_Languages;
using test_support::Copy_Data;
using test_support::Find;
using test_support::Read_Bytes;
using test_support::Temp_Folder;
using test_support::UTF8;
using test_support::Window_State;
using ui_common::Without_Mnemonic;

namespace {

// One minute, as an upper limit only: a wait ends as soon as its signal or condition comes, so a
// generous value costs time just when a test fails.
constexpr int Wait_Ms = 60000;

// The key names of a settings file, in file order.
std::vector<std::string> Settings_Keys(const std::string& path) {
    // Takes each line up to its first space, so "Line_Number True {}" gives Line_Number. A file
    // that ends with a line break adds no empty key, because the loop stops once start reaches the
    // size. A last line without a break is taken whole, and start then jumps to the end.
    std::vector<std::string> keys;
    const std::string bytes = Read_Bytes(path);
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const std::string line = bytes.substr(start, end - start);
        keys.push_back(line.substr(0, line.find(' ')));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return keys;
}

// A folder ready to convert sample.osc with the sample configuration.
converter::Converter_State Sample_State(const Temp_Folder& folder) {
    // Sets up files and state but does not load the configuration. A window does that itself; a
    // test that hands the state straight to Convert_Recording calls Load_CFG first.
    Copy_Data(folder, "KV_ECU.cfg");
    Copy_Data(folder, "sample.osc");
    converter::Converter_State state = Window_State(folder);
    state.Settings.File_OSC_Name = "sample.osc";
    return state;
}

// The configuration and the Russian language file: a folder for a window in either language.
void Copy_Languages(const Temp_Folder& folder) {
    Copy_Data(folder, "Russian.lng");
    Copy_Data(folder, "KV_ECU.cfg");
}

// Drags the files onto the window and drops them there, as a file manager would; false when the
// window does not take them.
bool Drop_Files(TForm_OSC& window, const Temp_Folder& folder,
                std::initializer_list<const char*> names) {
    // The events hold only a pointer to this data, so it has to live until both have been handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const char* name : names) {
        urls.append(QUrl::fromLocalFile(QString::fromStdString(folder / name)));
    }
    data.setUrls(urls);
    // A drop is preceded by an enter event, and a window that does not accept the enter gets no
    // drop. sendEvent returns after the window has handled the event, so the answer can be read at
    // once.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return true;
}

// Gives the status of the next conversion to end. The spy is looked at before waiting, because
// wait() watches for a further signal and would miss one that has already come. takeFirst removes
// the entry, so the same spy serves the next conversion of the test. The signal carries the status
// as an int, hence the cast.
Convert_Status Wait_For_Conversion(TForm_OSC& window, QSignalSpy& finished) {
    if (finished.isEmpty() && !finished.wait(Wait_Ms)) {
        qFatal("the conversion did not end");
    }
    Q_UNUSED(window);
    return static_cast<Convert_Status>(finished.takeFirst().at(0).toInt());
}

}  // namespace

class TForm_OSC_Test : public QObject {
    Q_OBJECT

  private slots:
    void FirstCloseWritesTheSixSettingsKeysInOrder() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        QVERIFY(window.close());
        // The whole list is compared, so a seventh key fails the test too: the output folder, the
        // table format and the window size are not written when a window that was never shown is
        // closed with its default settings.
        const std::vector<std::string> expected{"File_CFG_Name", "File_OSC_Path", "File_OSC_Name",
                                                "Language",      "Line_Number",   "Launch_Excel"};
        QCOMPARE(Settings_Keys(folder / "kv-tarvex.ini"), expected);
    }

    void SettingsFileIsReadAtStart() {
        Temp_Folder folder;
        folder.Write("kv-tarvex.ini", "Line_Number True {}\r\nLaunch_Excel False {}\r\n");
        converter::Converter_State state = Window_State(folder);
        // Set against the file on purpose: the box can be unchecked only if the False in the file
        // has replaced this value.
        state.Settings.Launch_Excel = true;
        TForm_OSC window(std::move(state));
        QVERIFY(Find<QCheckBox>(window, "CheckBox_GEN_Line_Number")->isChecked());
        QVERIFY(!Find<QCheckBox>(window, "CheckBox_GEN_Launch_Excel")->isChecked());
    }

    void RefusedConfigurationIsReported() {
        Temp_Folder folder;
        folder.Write("KV_ECU.cfg", "[LOG]\r\nQuantity_GEN=20000\r\n");
        TForm_OSC window(Window_State(folder));
        // The box is up while the constructor has already returned, so it does not hold the
        // program, and it can be found by its object name like a control.
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("Message_Box"));
        QVERIFY(box != nullptr);
        QVERIFY(box->isVisible());
        QVERIFY(box->text().contains(QStringLiteral("KV_ECU.cfg")));
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 0);
        // The refused name stays in the box, so a technician sees which configuration was meant,
        // although no channel was loaded from it.
        QCOMPARE(Find<QComboBox>(window, "ComboBox_GEN_Config")->currentText(),
                 QStringLiteral("KV_ECU.cfg"));
    }

    void DroppedRecordingIsOpened() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        Copy_Data(folder, "sample.osc");
        TForm_OSC window(Window_State(folder));
        window.show();
        QVERIFY(Drop_Files(window, folder, {"sample.osc"}));
        QCOMPARE(Find<QLineEdit>(window, "Edit_GEN_File_Name")->text(),
                 QStringLiteral("sample.osc"));
        QVERIFY(Find<QPushButton>(window, "Button_GEN_Convert")->isEnabled());
        // The drop has to reach the state as well as the field, because the conversion works from
        // the state.
        QCOMPARE(window.State().Settings.File_OSC_Name, std::string("sample.osc"));
    }

    void LabelClickTogglesItsBoxAndSetting_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("line numbers") << "Label_GEN_Line_Number"
                                      << "CheckBox_GEN_Line_Number"
                                      << "Line_Number";
        QTest::newRow("launch") << "Label_GEN_Launch_Excel"
                                << "CheckBox_GEN_Launch_Excel"
                                << "Launch_Excel";
        QTest::newRow("time") << "Label_GEN_Time_Column"
                              << "CheckBox_GEN_Time_Column"
                              << "Time_Column";
    }
    void LabelClickTogglesItsBoxAndSetting() {
        QFETCH(QString, label);
        QFETCH(QString, box);
        QFETCH(QString, key);
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        window.show();
        // Reads the setting that belongs to the row's key. Every key but the first two ends at
        // Time_Column, so a row for a further setting needs a branch here and in the check at the
        // end.
        auto setting = [&] {
            const auto& settings = window.State().Settings;
            return key == QStringLiteral("Line_Number")    ? settings.Line_Number
                   : key == QStringLiteral("Launch_Excel") ? settings.Launch_Excel
                                                           : settings.Time_Column;
        };
        auto* check_box = window.findChild<QCheckBox*>(box);
        QVERIFY(check_box != nullptr);
        const bool before = check_box->isChecked();
        QCOMPARE(setting(), before);
        // The label is clicked three times in all: to the opposite value, back, and to the
        // opposite again. The file is therefore written with a value that differs from the one the
        // window started with.
        QTest::mouseClick(window.findChild<QLabel*>(label), Qt::LeftButton);
        QCOMPARE(check_box->isChecked(), !before);
        QCOMPARE(setting(), !before);
        QTest::mouseClick(window.findChild<QLabel*>(label), Qt::LeftButton);
        QCOMPARE(setting(), before);
        QCOMPARE(check_box->accessibleName(), window.findChild<QLabel*>(label)->text());
        // Remembered in the settings file.
        QTest::mouseClick(window.findChild<QLabel*>(label), Qt::LeftButton);
        QVERIFY(window.close());
        // A new state filled by Load_Settings shows what the file holds, independently of the
        // window that wrote it.
        converter::Converter_State saved = Window_State(folder);
        converter::Load_Settings(saved);
        const auto& settings = saved.Settings;
        QCOMPARE(key == QStringLiteral("Line_Number")    ? settings.Line_Number
                 : key == QStringLiteral("Launch_Excel") ? settings.Launch_Excel
                                                         : settings.Time_Column,
                 !before);
    }

    void TypingAnotherConfigurationEmptiesTheRecording() {
        Temp_Folder folder;
        TForm_OSC window(Sample_State(folder));
        window.show();
        auto* recording = Find<QLineEdit>(window, "Edit_GEN_File_Name");
        auto* convert = Find<QPushButton>(window, "Button_GEN_Convert");
        auto* tools_convert = Find<QAction>(window, "Conver");
        auto* list = Find<QListWidget>(window, "CheckListBox_GEN");
        QCOMPARE(recording->text(), QStringLiteral("sample.osc"));
        QVERIFY(convert->isEnabled());
        QVERIFY(tools_convert->isEnabled());
        QCOMPARE(list->count(), 14);

        auto* box = Find<QComboBox>(window, "ComboBox_GEN_Config");
        // Cleared and then typed key by key, so the window gets the same edits as from a person,
        // one for each letter.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("Other"));
        QCOMPARE(box->currentText(), QStringLiteral("Other"));
        // The typed name has no extension, and the setting gets .cfg added to it.
        QCOMPARE(window.State().Settings.File_CFG_Name, std::string("Other.cfg"));
        QVERIFY(recording->text().isEmpty());
        QVERIFY(!convert->isEnabled());
        QCOMPARE(list->count(), 0);
        // Tools, Convert converts what the window shows, so nothing now.
        QVERIFY(!tools_convert->isEnabled());
        // Triggered all the same: neither a running conversion nor a table in the folder may come
        // of it.
        tools_convert->trigger();
        QVERIFY(!window.Converting());
        QVERIFY(!std::filesystem::exists(folder / "sample.csv"));

        // Back to the sample configuration: its parameters, still no recording.
        box->setCurrentIndex(box->findText(QStringLiteral("KV_ECU")));
        QCOMPARE(list->count(), 14);
        QVERIFY(!convert->isEnabled());
    }

    void CheckListAndParametersMenuMarks() {
        Temp_Folder folder;
        TForm_OSC window(Sample_State(folder));
        auto* list = Find<QListWidget>(window, "CheckListBox_GEN");
        // The menu has one action a channel in the order of the check list, so index 2 means the
        // same channel in the records, the list and the menu.
        const QList<QAction*> menu = Find<QMenu>(window, "Menu_View")->actions();
        QCOMPARE(menu.size(), 14);
        QCOMPARE(menu.at(2)->text(), list->item(2)->text());
        QVERIFY(window.State().Config_Records.at(2).Active);

        // The check list sets the parameter and the menu's mark.
        list->item(2)->setCheckState(Qt::Unchecked);
        QVERIFY(!window.State().Config_Records.at(2).Active);
        QVERIFY(!menu.at(2)->isChecked());
        QVERIFY(menu.at(1)->isChecked());

        // The menu sets the parameter and its own mark only.
        menu.at(2)->trigger();
        QVERIFY(window.State().Config_Records.at(2).Active);
        QVERIFY(menu.at(2)->isChecked());
        // The check list still shows the old mark, so after a click in the menu it is the record,
        // and not the list, that tells whether a channel is active.
        QCOMPARE(list->item(2)->checkState(), Qt::Unchecked);
    }

    void SelectAndDeselectAll_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("active");
        QTest::newRow("deselect") << "Button_GEN_Deselect_All" << false;
        QTest::newRow("select") << "Button_GEN_Select_All" << true;
    }
    void SelectAndDeselectAll() {
        QFETCH(QString, button);
        QFETCH(bool, active);
        Temp_Folder folder;
        TForm_OSC window(Sample_State(folder));
        window.findChild<QPushButton*>(button)->click();
        auto* list = Find<QListWidget>(window, "CheckListBox_GEN");
        const QList<QAction*> menu = Find<QMenu>(window, "Menu_View")->actions();
        // A mark is held in three places, the record, the list and the menu, and the buttons must
        // set all three for each channel.
        for (int i = 0; i < list->count(); ++i) {
            QCOMPARE(window.State().Config_Records.at(static_cast<std::size_t>(i)).Active, active);
            QCOMPARE(list->item(i)->checkState() == Qt::Checked, active);
            QCOMPARE(menu.at(i)->isChecked(), active);
        }
    }

    void WithoutLanguageFilesOnlyEnglish() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        // The folder has no language file, so the menu is left with the built-in language.
        const QList<QAction*> languages = Find<QMenu>(window, "Menu_Language")->actions();
        QCOMPARE(languages.size(), 1);
        QCOMPARE(Without_Mnemonic(languages.at(0)->text()), QStringLiteral("English"));
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Convert")->text(),
                 QStringLiteral("Convert"));
    }

    void RussianCaptions() {
        Temp_Folder folder;
        Copy_Languages(folder);
        TForm_OSC window(Window_State(folder, "Russian"));
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Convert")->text(), UTF8("Конвертировать"));
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Select_All")->text(), UTF8("Выбрать все"));
        // Menu titles and entries keep the ampersand that marks their mnemonic letter. The texts
        // of the buttons above have none.
        QCOMPARE(Find<QMenu>(window, "Menu_File")->title(), UTF8("&Файл"));
        QCOMPARE(Find<QAction>(window, "Open")->text(), UTF8("&Загрузить"));
        // The name and its unit are joined by a comma without a space here, unlike in the
        // designer's list.
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->item(3)->text(),
                 UTF8("Температура редуктора,°C"));
        QCOMPARE(Find<QLabel>(window, "Label_GEN_Config")->accessibleName(), UTF8("Тип файла"));
    }

    // Every menu of the bar and of each menu has a mnemonic of its own letter, in both
    // languages; the standard keys reach their commands; Enter presses the focused button.
    void Keyboard_data() { Both_Languages(); }
    void Keyboard() {
        QFETCH(QString, language);
        Temp_Folder folder;
        Copy_Languages(folder);
        TForm_OSC window(Window_State(folder, language.toStdString()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The letter behind the first ampersand, in lower case so that capital and small letters
        // count as the same. Without an ampersand, or with one at the very end, it gives a null
        // character, which fails the letter check below.
        const auto mnemonic = [](const QString& text) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toLower();
        };
        // The menu bar itself is the first group and the three menus follow. Letters need to
        // differ only within a group, so each one starts with an empty set.
        QList<QList<QAction*>> menus{window.menuBar()->actions()};
        for (const char* name : {"Menu_File", "Menu_Tools", "Menu_Language"}) {
            // The folder has no recent recordings. Their entries in the File menu begin with a
            // digit as the mnemonic, which the letter check would refuse.
            menus.append(Find<QMenu>(window, name)->actions());
        }
        for (const QList<QAction*>& actions : menus) {
            QSet<QChar> letters;
            for (const QAction* action : actions) {
                const QChar letter = mnemonic(action->text());
                QVERIFY2(letter.isLetter(), qPrintable(action->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
                letters.insert(letter);
            }
        }

        QCOMPARE(Find<QAction>(window, "Open")->shortcut(), QKeySequence(QKeySequence::Open));
        QTest::keyClick(&window, Qt::Key_F1);
        QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("Form_About"))->isVisible());

        auto* deselect = Find<QPushButton>(window, "Button_GEN_Deselect_All");
        deselect->setFocus();
        // Return goes to this button and the keypad's Enter to the other one, so both keys are
        // checked. The marks in the state then tell whether the button was pressed.
        QTest::keyClick(deselect, Qt::Key_Return);
        for (const auto& record : window.State().Config_Records) {
            QVERIFY(!record.Active);
        }
        auto* select = Find<QPushButton>(window, "Button_GEN_Select_All");
        QTest::keyClick(select, Qt::Key_Enter);
        for (const auto& record : window.State().Config_Records) {
            QVERIFY(record.Active);
        }

        // Comes last because it hides the window. The result is awaited, so it may also come a
        // moment after the key.
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
    }

    // Tab goes through the controls as they are read: down the window, left to right in a row.
    void TabFollowsTheReadingOrder() {
        Temp_Folder folder;
        converter::Converter_State state = Sample_State(folder);
        state.Settings.Output_Folder = folder.Path();  // Beside recording shows too
        TForm_OSC window(std::move(state));
        window.show();
        QWidget* first = Find<QLineEdit>(window, "Edit_GEN_File_Name");
        QList<QWidget*> chain;
        // The focus chain is a ring, so the walk starts behind the first field and ends on
        // reaching it again.
        for (QWidget* widget = first->nextInFocusChain(); widget != first;
             widget = widget->nextInFocusChain()) {
            // Leaves out what Tab would not stop at: hidden and disabled widgets, those without
            // Tab focus, and those that pass their focus to another.
            if (widget->isVisible() && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr) {
                chain.append(widget);
            }
        }
        // Guards the loop below, which would pass without checking anything if the chain were
        // empty.
        QVERIFY(chain.size() >= 12);
        QPoint last = first->mapTo(&window, QPoint(0, 0));
        for (QWidget* widget : std::as_const(chain)) {
            // The widgets sit in different parents, so their corners are brought into the window's
            // coordinates before they are compared.
            const QPoint at = widget->mapTo(&window, QPoint(0, 0));
            // Controls of one row may differ a little in height. With the last one at y 100, one
            // at 103 is in the same row and must lie further right; one at 104 counts as another
            // row and, being lower, is in order.
            const bool same_row = std::abs(at.y() - last.y()) < 4;
            QVERIFY2(same_row ? at.x() > last.x() : at.y() > last.y(),
                     qPrintable(widget->objectName()));
            last = at;
        }
    }

    // A Russian window, its designer and About included, shows no text of the English one but
    // names, file names and numbers (the Convert button is looked at while it reads Cancel).
    void NoEnglishInTheRussianWindows() {
        Temp_Folder folder;
        Copy_Languages(folder);
        TForm_OSC english(Window_State(folder, "English"));
        TForm_OSC russian(Window_State(folder, "Russian"));
        // Names: the formats, the configuration, the languages, and the product's name with its
        // version, which the Russian file keeps in Latin letters.
        const QStringList same{".csv",    ".xlsx",   "KV_ECU.cfg", "KV_ECU",
                               "English", "Russian", "Tarvex",     english.windowTitle()};
        // Both windows live side by side in one process, each with its own language, and their
        // texts are compared with each other.
        const QStringList shared = test_support::Shared_Texts(english, russian, same);
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral(" | "))));

        Temp_Folder work;
        Copy_Data(work, "Russian.lng");
        converter::Converter_State state = Sample_State(work);
        state.Settings.Language = "Russian";
        TForm_OSC converting(std::move(state));
        auto* convert = Find<QPushButton>(converting, "Button_GEN_Convert");
        convert->click();  // the end of the conversion waits for the event loop
        // The conversion is still running when click() returns, so the Cancel text can be read
        // before the event loop gets its turn.
        QVERIFY(converting.Converting());
        QCOMPARE(convert->text(), UTF8("Отмена"));
        QTRY_VERIFY_WITH_TIMEOUT(!converting.Converting(), Wait_Ms);
        QCOMPARE(convert->text(), UTF8("Конвертировать"));
    }

    // The window never asks for more than its screen shows, also after a batch, and a
    // remembered size beyond the screen is fitted; without a status line no empty band stands
    // under Convert.
    void WindowStaysWithinItsScreen() {
        Temp_Folder folder;
        converter::Converter_State state = Sample_State(folder);
        std::filesystem::copy_file(DATA_FOLDER "/sample.osc", folder / "second.osc");
        // Larger than the screens the test is meant for, so the window has to cut the remembered
        // size down.
        state.Settings.Window_Width = 5000;
        state.Settings.Window_Height = 5000;
        TForm_OSC window(std::move(state));
        window.show();
        const QRect room = window.screen()->availableGeometry();
        QVERIFY(window.height() < room.height());
        QVERIFY(window.width() < room.width());
        auto* status = Find<QWidget>(window, "Panel_GEN_Status");
        QVERIFY(!status->isVisible());
        auto* convert = Find<QPushButton>(window, "Button_GEN_Convert");
        const int below =
            window.height() - convert->mapTo(&window, QPoint(0, convert->height())).y();
        QVERIFY2(below < 3 * convert->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(below)));

        // Two recordings make a batch, whose status line and list of outcomes need room of their
        // own. The height is checked again afterwards, and so is the minimum height, which could
        // otherwise push the window past the screen.
        window.Open_Recording_Files({ui_common::Shown_Path(folder / "sample.osc"),
                                     ui_common::Shown_Path(folder / "second.osc")});
        convert->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.Converting(), Wait_Ms);
        QVERIFY(status->isVisible());
        QVERIFY(Find<QListWidget>(window, "ListBox_GEN_Batch")->isVisible());
        QVERIFY(window.minimumHeight() < room.height());
        QVERIFY(window.height() < room.height());
    }

    // What the last conversion said and wrote goes once another recording, batch or
    // configuration is chosen: the status line never names an older table, nor does Open table
    // open one.
    void AnotherRecordingOrConfigurationClearsTheLastOutcome_data() {
        // The number selects the branch taken in the test: 0 opens one recording, 1 a batch, and
        // any other value changes the configuration.
        QTest::addColumn<int>("change");
        QTest::newRow("recording") << 0;
        QTest::newRow("batch") << 1;
        QTest::newRow("configuration") << 2;
    }
    void AnotherRecordingOrConfigurationClearsTheLastOutcome() {
        QFETCH(int, change);
        Temp_Folder folder;
        TForm_OSC window(Sample_State(folder));
        window.show();
        Find<QPushButton>(window, "Button_GEN_Convert")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.Converting(), Wait_Ms);
        auto* open_table = Find<QPushButton>(window, "Button_GEN_Open_Table");
        auto* status = Find<QLabel>(window, "Label_GEN_Status");
        // Both are checked before the change, since an outcome that was never shown would also
        // count as cleared afterwards.
        QVERIFY(open_table->isVisible());
        QVERIFY(!status->text().isEmpty());
        // The file is only chosen and not converted in this test, so its contents do not have to
        // make a recording.
        const QString other =
            ui_common::Shown_Path(folder.Write("other.osc", std::string(28, '\0')));
        if (change == 0) {
            window.Open_Recording_File(other);
        } else if (change == 1) {
            window.Open_Recording_Files({other, ui_common::Shown_Path(folder / "sample.osc")});
        } else {
            Find<QComboBox>(window, "ComboBox_GEN_Config")->setEditText(QStringLiteral("Other"));
        }
        QVERIFY(!open_table->isVisible());
        QCOMPARE(status->text(), QString());
        // The accessible name is set apart from the shown text, and a screen reader would go on
        // reading the old outcome if it were left.
        QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), QString());
    }

    // Qt's own dialogs and buttons speak the window's language, and English again after it:
    // from the translation built into the program, so also on Windows, where Qt has none.
    void QtOwnTextsFollowTheLanguage() {
        QVERIFY(QFile::exists(QStringLiteral(":/translations/qtbase_ru.qm")));
        Temp_Folder folder;
        Copy_Languages(folder);
        TForm_OSC window(Window_State(folder, "Russian"));
        // A new box is made for each call, because a standard button takes its text from the
        // translation in force when it is created.
        const auto cancel = [] {
            QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Cancel);
            return Without_Mnemonic(box.button(QMessageBox::Cancel)->text());
        };
        QCOMPARE(cancel(), UTF8("Отмена"));
        Find<QMenu>(window, "Menu_Language")->actions().at(0)->trigger();
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    void TextsAreNotCut_data() { Both_Languages(); }
    void TextsAreNotCut() {
        QFETCH(QString, language);
        Temp_Folder folder;
        Copy_Languages(folder);
        TForm_OSC window(Window_State(folder, language.toStdString()));
        window.show();
        QCOMPARE(test_support::Cut_Texts(window), QStringList());
        // In a narrower window the menu bar would move some of its menus behind an extension
        // button.
        QVERIFY(window.width() >= window.menuBar()->sizeHint().width());
    }

    void LanguageMenuSwitchesTheTexts() {
        Temp_Folder folder;
        Copy_Data(folder, "Russian.lng");
        TForm_OSC window(Window_State(folder));
        const QList<QAction*> languages = Find<QMenu>(window, "Menu_Language")->actions();
        // The built-in English comes first and the language of the file second, which is why the
        // indices 0 and 1 are used below.
        QCOMPARE(languages.size(), 2);
        QCOMPARE(Without_Mnemonic(languages.at(1)->text()), QStringLiteral("Russian"));
        languages.at(1)->trigger();
        QCOMPARE(window.State().Settings.Language, std::string("Russian"));
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Deselect_All")->text(), UTF8("Снять все"));
        languages.at(0)->trigger();
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Deselect_All")->text(),
                 QStringLiteral("Unselect all"));
    }

    void ConversionWritesTheSameTableAsTheCore() {
        Temp_Folder folder;
        // The core makes the expected table in the same folder from the same files. That table is
        // then removed, so the one compared at the end can only be the window's.
        converter::Converter_State reference = Sample_State(folder);
        converter::Load_CFG(reference);
        test_support::Recording_Outlets quiet;
        QCOMPARE(converter::Convert_Recording(reference, {quiet, quiet}).Status,
                 Convert_Status::Converted);
        const std::string expected = Read_Bytes(folder / "sample.csv");
        std::filesystem::remove(folder / "sample.csv");

        TForm_OSC window(Window_State(folder));
        window.show();
        window.Open_Recording_File(QStringLiteral("sample.osc"));
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        // Convert has started the work and returned. Until the event loop runs, the window can be
        // looked at in the middle of a conversion, with everything locked that would change the
        // recording, the configuration or the channels.
        QVERIFY(window.Converting());
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Convert")->text(), QStringLiteral("Cancel"));
        QVERIFY(!Find<QAction>(window, "Open")->isEnabled());
        QVERIFY(!Find<QComboBox>(window, "ComboBox_GEN_Config")->isEnabled());
        QVERIFY(!Find<QAction>(window, "Config")->isEnabled());
        QVERIFY(!Find<QListWidget>(window, "CheckListBox_GEN")->isEnabled());
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        QCOMPARE(Read_Bytes(folder / "sample.csv"), expected);
        // The end of the conversion has to undo all of this: the caption, the gauge and the locked
        // controls.
        QVERIFY(!window.Converting());
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Convert")->text(),
                 QStringLiteral("Convert"));
        QVERIFY(Find<QProgressBar>(window, "Gauge_GEN")->isHidden());
        QVERIFY(Find<QAction>(window, "Open")->isEnabled());
        QVERIFY(Find<QComboBox>(window, "ComboBox_GEN_Config")->isEnabled());
    }

    // The File menu lists the recordings opened lately, the latest first, and opens them; the
    // list comes back with the settings.
    void RecentRecordingsInTheFileMenu() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        // Empty files are enough, because opening a recording here only chooses it.
        folder.Write("first.osc", "");
        folder.Write("second.osc", "");
        {
            // The block destroys this window before the next one is built, so the second can know
            // the list from the settings file alone.
            TForm_OSC window(Window_State(folder));
            window.Open_Recording_File(QString::fromStdString(folder / "first.osc"));
            window.Open_Recording_File(QString::fromStdString(folder / "second.osc"));
            QCOMPARE(Find<QAction>(window, "Recent_1")->text(), QStringLiteral("&1 second.osc"));
            QCOMPARE(Find<QAction>(window, "Recent_2")->text(), QStringLiteral("&2 first.osc"));
            QCOMPARE(Find<QAction>(window, "Recent_2")->toolTip(),
                     QString::fromStdString(folder / "first.osc"));
            // Opening the second entry moves it to the front. It must not be listed twice, which
            // the check for a missing Recent_3 confirms at the end.
            Find<QAction>(window, "Recent_2")->trigger();
            QCOMPARE(Find<QLineEdit>(window, "Edit_GEN_File_Name")->text(),
                     QStringLiteral("first.osc"));
            QCOMPARE(Find<QAction>(window, "Recent_1")->text(), QStringLiteral("&1 first.osc"));
            window.close();
        }
        TForm_OSC again(Window_State(folder));
        QCOMPARE(Find<QAction>(again, "Recent_1")->text(), QStringLiteral("&1 first.osc"));
        QCOMPARE(Find<QAction>(again, "Recent_2")->text(), QStringLiteral("&2 second.osc"));
        QVERIFY(again.findChild<QAction*>(QStringLiteral("Recent_3")) == nullptr);
    }

    // After a conversion the status line names the table with its rows and channels, and the
    // table and its folder are a click away; after a cancel it says the old table stays.
    void StatusLineSaysWhatWasWritten_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("written");
        QTest::newRow("English") << "English"
                                 << "Written %1: %2 rows, %3 channels, ";
        QTest::newRow("Russian") << "Russian" << UTF8("Записано %1: строк %2, каналов %3, ");
    }
    void StatusLineSaysWhatWasWritten() {
        QFETCH(QString, language);
        QFETCH(QString, written);
        Temp_Folder folder;
        Copy_Data(folder, "Russian.lng");
        // The core's result supplies the row and channel counts, so they are not written into the
        // test. It converts before the recording is moved to its new folder.
        converter::Converter_State reference = Sample_State(folder);
        converter::Load_CFG(reference);
        test_support::Recording_Outlets quiet;
        const converter::Convert_Result core =
            converter::Convert_Recording(reference, {quiet, quiet});

        // The recording in a folder whose name looks like a place for a number.
        std::filesystem::create_directory(folder / "run %2");
        std::filesystem::rename(folder / "sample.osc", folder / "run %2/sample.osc");
        TForm_OSC window(Window_State(folder, language.toStdString()));
        window.show();
        window.Open_Recording_File(QString::fromStdString(folder / "run %2/sample.osc"));
        auto* status = Find<QLabel>(window, "Label_GEN_Status");
        QVERIFY(status->text().isEmpty());
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        const QString expected =
            written.arg(QString::fromStdString(folder / "run %2/sample.csv"),
                        QString::number(core.Rows), QString::number(core.Columns));
        // Only the beginning is compared, since the sentence goes on behind the channel count.
        QVERIFY2(status->accessibleName().startsWith(expected),
                 qPrintable(status->accessibleName()));
        // Keeps the comparison from passing on a conversion that wrote nothing, where both sides
        // would say zero.
        QVERIFY(core.Rows > 0 && core.Columns > 0);
        QVERIFY(Find<QPushButton>(window, "Button_GEN_Open_Table")->isVisible());
        QVERIFY(Find<QPushButton>(window, "Button_GEN_Open_Folder")->isVisible());
        QCOMPARE(test_support::Cut_Texts(window), QStringList());
    }

    // A recording whose samples make no whole frames of the configuration's channels is
    // converted, and the status line (or the batch's outcome line) says so.
    void FrameMismatchIsSaid_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("said");
        QTest::newRow("English") << "English"
                                 << "The last row holds 4 of 14 samples";
        QTest::newRow("Russian") << "Russian" << UTF8("В последней строке отсчётов: 4 из 14");
    }
    void FrameMismatchIsSaid() {
        QFETCH(QString, language);
        QFETCH(QString, said);
        Temp_Folder folder;
        Copy_Languages(folder);
        Copy_Data(folder, "sample.osc");
        // Cuts the recording so that its last row is incomplete. Behind the 96 bytes of the header
        // 49904 are left; at two bytes a sample these are 24952 samples, which make 1782 rows of
        // 14 and 4 samples over.
        folder.Write("cut.osc", Read_Bytes(folder / "sample.osc").substr(0, 50000));
        TForm_OSC window(Window_State(folder, language.toStdString()));
        window.show();
        window.Open_Recording_File(QString::fromStdString(folder / "cut.osc"));
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        auto* status = Find<QLabel>(window, "Label_GEN_Status");
        QVERIFY2(status->accessibleName().contains(said), qPrintable(status->accessibleName()));
        // The remark belongs to a conversion that succeeded, so it goes into the status line and
        // must not open a message box.
        QVERIFY(window.findChild<QMessageBox*>(QStringLiteral("Message_Box")) == nullptr);
        // Every line of it shows.
        QApplication::processEvents();
        // heightForWidth gives the height the wrapped text needs at the label's present width. A
        // lower label would hide its last lines.
        QVERIFY(status->height() >= status->heightForWidth(status->width()));

        // The same recording in a batch, with a whole one behind it: the remark must be in the
        // first line and must not be carried over to the second.
        window.Open_Recording_Files({QString::fromStdString(folder / "cut.osc"),
                                     QString::fromStdString(folder / "sample.osc")});
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        auto* outcomes = Find<QListWidget>(window, "ListBox_GEN_Batch");
        QCOMPARE(outcomes->count(), 2);
        QVERIFY2(outcomes->item(0)->text().contains(said), qPrintable(outcomes->item(0)->text()));
        QVERIFY(!outcomes->item(1)->text().contains(said));
    }

    // A table that only an office lock file holds: the message names the lock file, and the
    // window offers to remove it and convert; a table a program holds gets no such offer.
    void LeftoverLockFileCanBeRemoved() {
        Temp_Folder folder;
        converter::Converter_State state = Sample_State(folder);
        // A table and a lock file beside it, with no program holding either. This is what a
        // crashed office program leaves behind.
        folder.Write("sample.csv", "previous table");
        const std::string lock = folder.Write(".~lock.sample.csv#", "crashed office");
        TForm_OSC window(std::move(state));
        window.show();
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Refused);
        // This question has an object name of its own, different from that of the plain messages,
        // so the two can be told apart.
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("Message_Box_Lock_File"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text().contains(QString::fromStdString(lock)), qPrintable(box->text()));
        QVERIFY(box->text().contains(QStringLiteral("Remove the lock file and convert?")));
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // The refusal must not have touched the old table, since the answer is still open.
        QCOMPARE(Read_Bytes(folder / "sample.csv"), std::string("previous table"));
        // Yes removes the lock file and starts a conversion by itself. Its signal arrives in the
        // same spy, which is empty again because the refusal was taken out of it.
        box->button(QMessageBox::Yes)->click();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        QVERIFY(!std::filesystem::exists(lock));
        QVERIFY(Read_Bytes(folder / "sample.csv") != "previous table");

        // No: the lock file and the table stay.
        folder.Write(".~lock.sample.csv#", "open again");
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Refused);
        // Looked up anew, because the second refusal asks its own question and the old pointer
        // belongs to the first.
        box = window.findChild<QMessageBox*>(QStringLiteral("Message_Box_Lock_File"));
        QVERIFY(box != nullptr);
        box->button(QMessageBox::No)->click();
        // Leaves the event loop some time, so that a conversion wrongly started by No could still
        // report its end to the spy.
        QTest::qWait(50);
        QVERIFY(std::filesystem::exists(lock));
        QCOMPARE(finished.size(), 0);
    }

    // The format box is remembered in the settings file, and the conversion writes and opens
    // the file of the chosen format.
    void TableFormatChoiceIsRememberedAndWritten() {
        Temp_Folder folder;
        // The line is in the file before the window is built, so the format comes from there and
        // the box must show it without being touched.
        folder.Write("kv-tarvex.ini", "Table_Format xlsx {}\r\n");
        converter::Converter_State state = Sample_State(folder);
        state.Settings.Launch_Excel = false;
        TForm_OSC window(std::move(state));
        window.show();
        auto* box = Find<QComboBox>(window, "ComboBox_GEN_Table_Format");
        QCOMPARE(box->currentText(), QStringLiteral(".xlsx"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Table format"));
        window.Open_Recording_File(QStringLiteral("sample.osc"));
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        QVERIFY(!box->isEnabled());
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        // An empty string means that no fault was found in the workbook. The check that follows
        // makes sure that no .csv table was written beside it.
        QCOMPARE(converter::Workbook_Fault(folder / "sample.xlsx"), std::string());
        QVERIFY(!std::filesystem::exists(folder / "sample.csv"));
        box->setCurrentIndex(box->findText(QStringLiteral(".csv")));
        QCOMPARE(window.State().Settings.Table_Format, converter::Table_Type::Csv);
        QVERIFY(window.close());
        // In a first file Table_Format is not among the keys at all. Here it stood in the file
        // already, and it keeps its place at the front when the file is written again.
        QCOMPARE(Settings_Keys(folder / "kv-tarvex.ini").front(), std::string("Table_Format"));
        // The space in front matters: it makes "csv" the whole value, so the old "xlsx" cannot
        // match.
        QVERIFY(Read_Bytes(folder / "kv-tarvex.ini").find(" csv {}") != std::string::npos);
    }

    // Several recordings (dropped or opened together) are converted one after another with the
    // same channels; a list tells each one's outcome, and no message box stops the run.
    void SeveralRecordingsAtOnce_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("done");
        // The texts are beginnings that stop where a number or a reason follows. The test adds the
        // core's row count to the second one and compares the others as they are.
        QTest::newRow("English") << "English"
                                 << "3 recordings: sample.osc, copy.osc, cut.osc"
                                 << "copy.osc: written copy.csv, "
                                 << "cut.osc: not written: "
                                 << "2 of 3 recordings converted, ";
        QTest::newRow("Russian") << "Russian" << UTF8("Записи (3): sample.osc, copy.osc, cut.osc")
                                 << UTF8("copy.osc: записано copy.csv, строк ")
                                 << UTF8("cut.osc: не записано: ")
                                 << UTF8("Сконвертировано записей: 2 из 3, ");
    }
    void SeveralRecordingsAtOnce() {
        QFETCH(QString, language);
        QFETCH(QString, box);
        QFETCH(QString, written);
        QFETCH(QString, refused);
        QFETCH(QString, done);
        Temp_Folder folder;
        Copy_Data(folder, "Russian.lng");
        converter::Converter_State reference = Sample_State(folder);
        // The core works in the window's language, because the tables are compared byte by byte.
        reference.Settings.Language = language.toStdString();
        converter::Load_CFG(reference);
        test_support::Recording_Outlets quiet;
        const converter::Convert_Result core =
            converter::Convert_Recording(reference, {quiet, quiet});
        const std::string expected = Read_Bytes(folder / "sample.csv");
        // Removed so that the table found after the batch is the window's own.
        std::filesystem::remove(folder / "sample.csv");
        std::filesystem::copy_file(folder / "sample.osc", folder / "copy.osc");
        folder.Write("cut.osc", std::string(40, ' '));  // ends inside its header

        converter::Converter_State state = Window_State(folder, language.toStdString());
        state.Settings.Launch_Excel = true;  // not one by one in a batch
        TForm_OSC window(std::move(state));
        window.show();
        QVERIFY(Drop_Files(window, folder, {"sample.osc", "copy.osc", "cut.osc"}));
        QCOMPARE(Find<QLineEdit>(window, "Edit_GEN_File_Name")->text(), box);
        auto* list = Find<QListWidget>(window, "ListBox_GEN_Batch");
        // The list of outcomes stays hidden until the batch has run.
        QVERIFY(!list->isVisible());

        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        // The returned status is left aside: one recording of the three is refused, and the list
        // below tells how each of them ended.
        Wait_For_Conversion(window, finished);
        QCOMPARE(Read_Bytes(folder / "sample.csv"), expected);
        // copy.osc has the same bytes as the sample, so its table must match too. A batch that
        // carried something over from the first recording would show up here.
        QCOMPARE(Read_Bytes(folder / "copy.csv"), expected);
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 3);
        QVERIFY2(list->item(1)->text().startsWith(written + QString::number(core.Rows)),
                 qPrintable(list->item(1)->text()));
        QVERIFY2(list->item(2)->text().startsWith(refused), qPrintable(list->item(2)->text()));
        QVERIFY(list->item(2)->text().contains(QStringLiteral("cut.osc")));
        // The line names only the file, so the full path of the table is given as its tooltip.
        QCOMPARE(list->item(0)->toolTip(), QString::fromStdString(folder / "sample.csv"));
        QVERIFY2(Find<QLabel>(window, "Label_GEN_Status")->text().startsWith(done),
                 qPrintable(Find<QLabel>(window, "Label_GEN_Status")->text()));
        // The refused recording speaks through its line in the list alone.
        QVERIFY(window.findChild<QMessageBox*>(QStringLiteral("Message_Box")) == nullptr);
        QVERIFY(Find<QPushButton>(window, "Button_GEN_Open_Folder")->isVisible());
        QCOMPARE(test_support::Cut_Texts(window), QStringList());
        // One recording again: the box names it alone.
        window.Open_Recording_File(QString::fromStdString(folder / "copy.osc"));
        QCOMPARE(Find<QLineEdit>(window, "Edit_GEN_File_Name")->text(), QStringLiteral("copy.osc"));
    }

    // Cancel during several recordings lets the present one finish and converts no more.
    void CancelStopsSeveralRecordingsAfterThePresentOne() {
        Temp_Folder folder;
        converter::Converter_State state = Sample_State(folder);
        const std::string sample = Read_Bytes(folder / "sample.osc");
        std::string large = sample;
        // Appends everything behind the first 96 bytes, the header, a hundred times. The file then
        // has one header and 101 times the sample's frames, which makes the conversion long enough
        // to be stopped in its course.
        for (int copy = 0; copy < 100; ++copy) {
            large.append(sample, 96, std::string::npos);
        }
        folder.Write("large.osc", large);
        TForm_OSC window(std::move(state));
        window.show();
        window.Open_Recording_Files({QString::fromStdString(folder / "large.osc"),
                                     QString::fromStdString(folder / "sample.osc")});
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        auto* status = Find<QLabel>(window, "Label_GEN_Status");
        // Cancel at the first step of the gauge, early in the large recording.
        auto* convert = Find<QPushButton>(window, "Button_GEN_Convert");
        QString converting;
        QString stopping;
        bool enabled = true;
        auto* gauge = Find<QProgressBar>(window, "Gauge_GEN");
        // Runs inside the conversion, at the gauge's first step above 0. A second call of Convert
        // while one is running means Cancel. The text kept in converting is no longer empty after
        // the first pass, so later steps of the gauge do nothing. The values are stored and
        // compared after the run.
        connect(gauge, &QProgressBar::valueChanged, &window, [&](int value) {
            if (value > 0 && converting.isEmpty()) {
                converting = status->text();
                window.Convert();
                stopping = status->text();
                enabled = convert->isEnabled();
            }
        });
        window.Convert();
        Wait_For_Conversion(window, finished);
        QCOMPARE(converting, QStringLiteral("Converting 1 of 2: ") +
                                 QString::fromStdString(folder / "large.osc"));
        QCOMPARE(stopping, QStringLiteral("Stopping after this recording\u2026"));
        // The button is off once the stop has been asked for, as there is nothing more to cancel.
        QVERIFY(!enabled);
        // The large recording was under way and is finished with its table; the sample behind it
        // was never begun.
        QVERIFY(std::filesystem::exists(folder / "large.csv"));
        QVERIFY(!std::filesystem::exists(folder / "sample.csv"));
        auto* list = Find<QListWidget>(window, "ListBox_GEN_Batch");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(),
                 QStringLiteral("sample.osc: not converted, the batch was stopped"));
        QVERIFY(status->text().startsWith(QStringLiteral("1 of 2 recordings converted")));
        QVERIFY(Find<QPushButton>(window, "Button_GEN_Convert")->isEnabled());
    }

    // The output folder comes from the settings file and takes the tables; "Beside recording"
    // goes back to the recording's folder; a folder that cannot take the table says what to do.
    void OutputFolderTakesTheTables() {
        Temp_Folder folder;
        converter::Converter_State state = Sample_State(folder);
        // Made before the window is built, as the settings file written next names it.
        std::filesystem::create_directory(folder / "tables");
        folder.Write("kv-tarvex.ini", "Output_Folder " + (folder / "tables") + " {}\r\n");
        TForm_OSC window(std::move(state));
        window.show();
        auto* edit = Find<QLineEdit>(window, "Edit_GEN_Output_Folder");
        QCOMPARE(edit->text(), QString::fromStdString(folder / "tables"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("Output folder"));
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        QVERIFY(std::filesystem::exists(folder / "tables/sample.csv"));
        QVERIFY(!std::filesystem::exists(folder / "sample.csv"));

        // Takes the folder away from under the open window, so the next conversion has nowhere to
        // write.
        std::filesystem::remove_all(folder / "tables");
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Failed);
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("Message_Box"));
        QVERIFY(box != nullptr);
        QVERIFY2(box->text().contains(QStringLiteral("choose another output folder")),
                 qPrintable(box->text()));

        auto* beside = Find<QPushButton>(window, "Button_GEN_Output_Beside");
        QVERIFY(beside->isVisible());
        // Empties the setting, and the field's placeholder then tells where the tables go. The
        // button hides itself, since there is no folder left to go back from.
        beside->click();
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(edit->placeholderText(), QStringLiteral("beside each recording"));
        QVERIFY(!beside->isVisible());
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Converted);
        QVERIFY(std::filesystem::exists(folder / "sample.csv"));
        QVERIFY(window.close());
        converter::Converter_State saved = Window_State(folder);
        // A value that differs from the expected one, so the empty folder at the end must come
        // from loading and not from the state's own start.
        saved.Settings.Output_Folder = "unchanged";
        converter::Load_Settings(saved);
        QCOMPARE(saved.Settings.Output_Folder, std::string());
    }

    // The window opens showing the whole channel list (a person may make it smaller, down to
    // three rows, or larger, the channel list with it) and comes back at the size it was closed
    // at; never below what its texts need.
    void ResizableAndSizeRemembered() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        QSize grown;
        int list_height = 0;
        {
            TForm_OSC window(Window_State(folder));
            window.show();
            QCOMPARE(window.width(), window.minimumWidth());
            // Awaited, because the window grows to the channel list only after it has been laid
            // out.
            QTRY_VERIFY(window.height() > window.minimumHeight());
            QVERIFY(window.maximumWidth() > window.width());
            auto* list = Find<QListWidget>(window, "CheckListBox_GEN");
            list_height = list->height();
            grown = window.size() + QSize(120, 60);
            window.resize(grown);
            QApplication::processEvents();
            // Of the 60 pixels added to the height more than 50 must go to the channel list, so
            // the other controls do not spread out instead.
            QVERIFY(list->height() > list_height + 50);
            QVERIFY(window.close());
        }
        {
            TForm_OSC window(Window_State(folder));
            window.show();
            // Another window on the same folder takes the size from the settings file. The first
            // one is gone by then.
            QCOMPARE(window.size(), grown);
        }
        // Far too small on purpose: the window has to open at its minimum size, with no text cut.
        folder.Write("kv-tarvex.ini", "Window_Width 10 {}\r\nWindow_Height 10 {}\r\n");
        TForm_OSC small(Window_State(folder));
        small.show();
        QCOMPARE(small.size(), small.minimumSize());
        QCOMPARE(test_support::Cut_Texts(small), QStringList());
    }

    void CancelledConversionLeavesTheOldTable() {
        Temp_Folder folder;
        converter::Converter_State state = Sample_State(folder);
        // The sample's frames many times over behind its header.
        const std::string sample = Read_Bytes(folder / "sample.osc");
        const std::size_t header = 96;
        std::string large = sample;
        // With the sample itself this makes 41 times its frames behind one header, so the
        // conversion is still running when it is cancelled.
        for (int copy = 0; copy < 40; ++copy) {
            large.append(sample, header, std::string::npos);
        }
        folder.Write("large.osc", large);
        folder.Write("large.csv", "previous table");
        state.Settings.File_OSC_Name = "large.osc";
        TForm_OSC window(std::move(state));
        window.show();
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        // The gauge is there as soon as Convert has returned, before any event is handled.
        QVERIFY(Find<QProgressBar>(window, "Gauge_GEN")->isVisible());
        window.Convert();  // the button reads Cancel now
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Cancelled);
        // A cancelled conversion leaves the table that was there byte for byte, and so there is no
        // new one for the Open table button to offer.
        QCOMPARE(Read_Bytes(folder / "large.csv"), std::string("previous table"));
        QVERIFY(Find<QPushButton>(window, "Button_GEN_Convert")->isEnabled());
        QCOMPARE(Find<QLabel>(window, "Label_GEN_Status")->text(),
                 QStringLiteral("Cancelled; the previous table is kept"));
        QVERIFY(!Find<QPushButton>(window, "Button_GEN_Open_Table")->isVisible());
    }

    void MissingConfigurationDisablesConvert() {
        Temp_Folder folder;
        Copy_Data(folder, "sample.osc");
        converter::Converter_State state = Window_State(folder);
        state.Settings.File_OSC_Name = "sample.osc";
        TForm_OSC window(std::move(state));
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        // The recording is chosen but the folder has no configuration. The conversion still
        // reports its end, with a status of its own, and afterwards both ways to start another one
        // are off.
        window.Convert();
        QCOMPARE(Wait_For_Conversion(window, finished), Convert_Status::Config_Missing);
        QVERIFY(!Find<QPushButton>(window, "Button_GEN_Convert")->isEnabled());
        QVERIFY(!Find<QAction>(window, "Conver")->isEnabled());
    }

    void ClosingDuringAConversionCancelsIt() {
        Temp_Folder folder;
        converter::Converter_State state = Sample_State(folder);
        folder.Write("sample.csv", "previous table");
        TForm_OSC window(std::move(state));
        window.show();
        QSignalSpy finished(&window, &TForm_OSC::Conversion_Finished);
        window.Convert();
        QVERIFY(window.close());
        // No event loop runs between the close and these checks. close() itself must therefore
        // have ended the conversion and sent the signal, exactly once.
        QVERIFY(!window.Converting());
        QCOMPARE(finished.size(), 1);
        const auto status = static_cast<Convert_Status>(finished.at(0).at(0).toInt());
        // It may have ended before the close: then the table is whole and new.
        if (status == Convert_Status::Cancelled) {
            QCOMPARE(Read_Bytes(folder / "sample.csv"), std::string("previous table"));
        } else {
            QCOMPARE(status, Convert_Status::Converted);
        }
        // The settings are written on this way out too.
        QVERIFY(std::filesystem::exists(folder / "kv-tarvex.ini"));
    }

    // A language whose file cannot be read shows the built-in texts and says why, and stays the
    // technician's choice.
    void UnreadableLanguageFileKeepsTheChoice() {
        Temp_Folder folder;
        // Declared before the window, so it is destroyed after it and the file stays unreadable
        // for as long as the window might look at it.
        const test_support::Unreadable_File language(folder / "Russian.lng");
        TForm_OSC window(Window_State(folder, "Russian"));
        QCOMPARE(Find<QPushButton>(window, "Button_GEN_Convert")->text(),
                 QStringLiteral("Convert"));
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("Message_Box"));
        QVERIFY(box != nullptr);
        QVERIFY(box->text().contains(QStringLiteral("Russian.lng")));
        QCOMPARE(window.State().Settings.Language, std::string("Russian"));
        QVERIFY(window.close());
        // Started with an empty language, so "Russian" can only come from the settings file.
        converter::Converter_State saved = Window_State(folder, "");
        converter::Load_Settings(saved);
        QCOMPARE(saved.Settings.Language, std::string("Russian"));
    }

    // Placed as the technician expects: in the middle of the screen, a hand over what is
    // clicked.
    void OpensCentredWithHandCursors() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        window.show();
        // The frame around the window is known only once the system has put it on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint centre = window.screen()->availableGeometry().center();
        // Two pixels across and down together are allowed for rounding: an offset of 1 and 1
        // passes, one of 2 and 1 does not.
        QVERIFY2((window.frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window at %1,%2")
                                .arg(window.frameGeometry().center().x())
                                .arg(window.frameGeometry().center().y())));
        for (const char* name :
             {"CheckBox_GEN_Line_Number", "Label_GEN_Line_Number", "CheckBox_GEN_Launch_Excel",
              "Label_GEN_Launch_Excel", "Button_GEN_Deselect_All", "Button_GEN_Select_All",
              "Button_GEN_Convert", "ComboBox_GEN_Config"}) {
            QCOMPARE(Find<QWidget>(window, name)->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void OpeningARecordingEnablesConvert() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        TForm_OSC window(Window_State(folder));
        QVERIFY(!Find<QPushButton>(window, "Button_GEN_Convert")->isEnabled());
        QVERIFY(!Find<QAction>(window, "Conver")->isEnabled());
        // No such file is in the folder. Opening takes the name and the folder from the path, and
        // this is enough to enable both ways to convert.
        window.Open_Recording_File(QString::fromStdString(folder / "trip.osc"));
        QCOMPARE(Find<QLineEdit>(window, "Edit_GEN_File_Name")->text(), QStringLiteral("trip.osc"));
        QVERIFY(Find<QPushButton>(window, "Button_GEN_Convert")->isEnabled());
        QVERIFY(Find<QAction>(window, "Conver")->isEnabled());
        // The path setting holds the folder alone, apart from the file's name.
        QCOMPARE(window.State().Settings.File_OSC_Path, folder.Path());
    }
};

// Builds the application object and runs the private slots as tests, each slot with a _data
// partner once a row. The class is declared in a source file, so the moc output has to be included
// below it.
QTEST_MAIN(TForm_OSC_Test)
#include "TForm_OSC_test.moc"
