/*
 * Opens the real TForm_GEN window on a suite folder built on disk and checks what it shows and
 * does, finding its controls by object name. Window_Suite writes the files and turns them into a
 * Manager_State. Gated_Processes stands behind that state in place of the system's processes, so a
 * test can hold a running operation until the window's own event loop lets it go on. The state
 * keeps a pointer to this service, so a suite has to be declared before its window and outlive it.
 * The tests then act through clicks, keys or the controls themselves and compare texts, geometry,
 * file contents and the service's records.
 */
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "Version.h"
#include "manager/core/Suite_Start.h"
#include "manager/ui/Start_Refusal.h"
#include "manager/ui/TForm_GEN.h"
#include "tests/manager/support/Manager_Fixture.h"
#include "tests/support/Unreadable_File.h"
#include "tests/support/Window_Texts.h"

using manager::Manager_State;
using manager::ui::TForm_GEN;
using test_support::Read_Bytes;
using test_support::Scripted_Processes;
using test_support::Suite;

namespace {

// Upper bound for both sides of a running operation: how long the first wait holds at a closed
// gate, and how long a test waits for the end. A gate that is never opened therefore delays a test
// instead of hanging it.
constexpr int Wait_Ms = 30000;
// Serves both as the recovery point's folder name and as the text the window lists for it. The
// time is written with dashes because a Windows file name cannot hold colons.
const std::string Point = "2012.05.31 14-05-09";

// A process service whose program closes only while the manager waits for it, and whose
// first wait lasts until the test opens the gate: the operation cannot end before that.
class Gated_Processes : public Scripted_Processes {
  public:
    // Unlike the base class, this leaves the process in Running and only marks it in Ending, so
    // the manager still finds it there until its next Sleep. A refused id is recorded in
    // Terminated but not in Ending, so it stays in Running for good.
    platform::Outcome Terminate(std::int64_t id) override {
        Terminated.push_back(id);
        if (Refuses_To_Die) {
            return platform::Outcome::Failed("Operation not permitted");
        }
        Ending.push_back(id);
        return {};
    }
    void Sleep(std::chrono::milliseconds time) override {
        {
            // The lock lasts for this inner block only and is given up while waiting. The
            // predicate covers both a gate opened before the wait began and a wake-up without
            // cause. Once the gate is open, later calls pass straight through.
            std::unique_lock lock(Gate_Mutex);
            Gate_Changed.wait_for(lock, std::chrono::milliseconds(Wait_Ms),
                                  [this] { return Open; });
        }
        // Slept counts the time the manager asked for, not the time spent at the gate.
        Slept += time;
        // Ending is not emptied, as erasing an id that has already gone changes nothing. Running
        // and Ending are not guarded by the mutex, so a test should touch them only before an
        // operation starts or after it has finished.
        for (const std::int64_t id : Ending) {
            std::erase_if(Running, [id](const platform::Process_Entry& p) { return p.Id == id; });
        }
    }
    // The flag is set under the mutex so that a waiter cannot check it, miss the notification and
    // then block. The gate does not close again, so a second operation in the same suite would not
    // be held.
    void Open_Gate() {
        const std::lock_guard lock(Gate_Mutex);
        Open = true;
        Gate_Changed.notify_all();
    }

    // Processes told to end that the next Sleep takes out of Running.
    std::vector<std::int64_t> Ending;

  private:
    // Guards Open and nothing else in this class.
    std::mutex Gate_Mutex;
    std::condition_variable Gate_Changed;
    bool Open = false;
};

// Looks through children at any depth, hidden ones too. A control of another type counts as
// missing. qFatal ends the whole test program, so callers use the result without a null check;
// where a control may rightly be absent, the tests call findChild themselves.
template <typename Control>
Control* Find(const QObject& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (control == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return control;
}

// Keeps the order of the box. Tests that do not depend on that order pass the result through
// Sorted.
QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) {
        items << box.itemText(i);
    }
    return items;
}

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.item(i)->text();
    }
    return items;
}

// Works on its own copy, so the caller's list keeps its order.
QStringList Sorted(QStringList texts) {
    texts.sort();
    return texts;
}

// Types a text into a box and presses Enter.
void Type(QComboBox& box, const QString& text) {
    // Cleared first because typed keys are inserted into the text already there. The box has to be
    // editable, since lineEdit() is null otherwise. Enter is what hands the text over as a choice,
    // so a test sees the accepted or restored text right after this call.
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), text);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
}

// Null means that no message was shown, which some tests expect, so this does not go through Find.
// The window's box for F1 has another name and is not found here.
QMessageBox* Message(const QWidget& window) {
    return window.findChild<QMessageBox*>(QStringLiteral("Message_Box"));
}

// A suite of applications in the given slots ("Tool" in the first, "App<n>" in the others),
// the first with archived versions and a recovery point, and the window's state started on it.
class Window_Suite {
  public:
    // Writes everything before Started reads it. The first slot in the list gets the name Tool
    // whatever its number: {2, 5} gives Tool in slot 2 and App5 in slot 5. Only Tool gets a
    // history, so the other applications have no versions to offer.
    explicit Window_Suite(const std::vector<int>& installed) {
        std::string install;
        for (const int slot : installed) {
            const std::string name =
                slot == installed.front() ? "Tool" : "App" + std::to_string(slot);
            Tools.Add_Application(name, "exe 1.04");
            install += Tools.Install_Section(slot, name, "1.04", "31.05.2012");
        }
        Tools.Write_Install(install);
        const std::string archive = "Tool/History/Application/";
        std::filesystem::create_directories(Tools.Folder / archive);
        // Version 1.00 is there with two dates and 1.01 with one, so the tests can tell a choice
        // of dates from a single date. Each file holds its own name, which later shows exactly
        // which archive was installed.
        for (const char* file : {"Tool 1.00 01.01.2012.exe", "Tool 1.00 02.02.2012.exe",
                                 "Tool 1.01 03.03.2012.exe", "Tool 1.04 31.05.2012.exe"}) {
            Tools.Folder.Write(archive + file, std::string("archived ") + file);
        }
        const std::string app = Tools.App_Folder("Tool");
        const std::string point = "Tool/History/Recovery/" + Point + "/";
        std::filesystem::create_directories(Tools.Folder / point);
        // Countner matches the number of File_n sections that follow. Each section gives the
        // folder and name of one saved file, and the file itself lies beside Recovery.ini in the
        // point's folder.
        Tools.Folder.Write(point + "Recovery.ini",
                           "[Recovery]\r\nCountner=2\r\n[File_1]\r\nDir=" + app +
                               "\r\nName=config.ini\r\n[File_2]\r\nDir=" + app +
                               "\r\nName=notes.txt\r\n");
        Tools.Folder.Write(point + "config.ini", "saved config");
        Tools.Folder.Write(point + "notes.txt", "saved notes");
        // The present files differ from the saved ones, so reading a file back tells whether it
        // was returned or left alone.
        Tools.Folder.Write("Tool/config.ini", "present config");
        Tools.Folder.Write("Tool/notes.txt", "present notes");
    }

    // Builds a new state from the folder as it is at this moment; files changed later are not in
    // it. Without arguments the command line names neither slot nor folder, and the applications
    // come from Install.ini.
    Manager_State Started(const std::vector<std::string>& arguments = {}) {
        Manager_State state;
        // The state only borrows the service, which belongs to this suite.
        state.Processes = &Processes;
        // The service adds waits up without sleeping for them, so these times do not slow the
        // tests down.
        state.Wait_Step = std::chrono::milliseconds(10);
        state.Wait_Limit = std::chrono::milliseconds(30);
        manager::Manager_Command_Line line =
            manager::Read_Command_Line(arguments, Tools.Manager_Folder());
        manager::Check_Given_Folder(line);  // as the program does
        manager::Start_Manager(state, line);
        return state;
    }

    Suite Tools;
    Gated_Processes Processes;
};

// Russian texts and a font of their own in the settings of the first application.
void Write_Russian(Window_Suite& suite) {
    // The style names italic and underline only. The standard font is bold, so a test can tell
    // from the missing bold that the style was replaced and not merely added to.
    suite.Tools.Folder.Write("Tool/Tool.ini",
                             "Language                     Russian {}\r\n"
                             "Russian_N                    Liberation Serif {}\r\n"
                             "Russian_C=204\r\n"
                             "Font_Style                   fsItalic fsUnderline {}\r\n");
    std::filesystem::create_directories(suite.Tools.Folder / "Tool/Language");
    // The Russian values are single bytes, not UTF-8, while the tests compare the window's texts
    // with UTF-8 literals. A hex escape takes in every hex digit after it, so a value followed by
    // a letter from A to F would need its literal split there. Keys left out here are meant to be
    // missing: the window has to fall back to its built-in text for them.
    suite.Tools.Folder.Write(
        "Tool/Language/Russian.lng",
        "Russian\r\n"
        "MNG_Manager \xCC\xE5\xED\xE5\xE4\xE6\xE5\xF0\r\n"
        "MNG_Set \xD3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC\r\n"
        "MNG_Application \xCF\xF0\xE8\xEB\xEE\xE6\xE5\xED\xE8\xE5\r\n"
        "MNG_Run \xC7\xE0\xEF\xF3\xF1\xEA\r\n"
        "MNG_Curr_Version \xD2\xE5\xEA\xF3\xF9\xE0\xFF \xE2\xE5\xF0\xF1\xE8\xFF\r\n"
        "MNG_Set_Version \xD3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC \xE2\xE5\xF0\xF1\xE8\xFE\r\n"
        "MNG_Curr_Date \xC4\xE0\xF2\xE0\r\n"
        "MNG_Return \xC2\xE5\xF0\xED\xF3\xF2\xFC\xF1\xFF \xEA \xFD\xF2\xEE\xE9 "
        "\xF2\xEE\xF7\xEA\xE5\r\n");
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Every test builds its own suite, so none depends on what another left on
// disk.
class TForm_GEN_Test : public QObject {
    Q_OBJECT

  private slots:
    // Expected geometry for n buttons in a window 661 wide with gaps of 5: the width is (661 - 5 *
    // (n + 1)) / n, rounded down, and each left edge is the one before plus width and gap. For
    // three slots that is 641 / 3 = 213, with left edges 5, 223 and 441. One slot gets no row, so
    // its lefts are empty and its width is not used. The row adds 35 to the height of 321, giving
    // 356.
    void ButtonRowFollowsTheInstalledSlots_data() {
        QTest::addColumn<QList<int>>("installed");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("one slot") << QList<int>{3} << QList<int>{} << 0 << 321;
        QTest::newRow("slots 2 and 5") << QList<int>{2, 5} << QList<int>{5, 333} << 323 << 356;
        QTest::newRow("three slots")
            << QList<int>{1, 3, 4} << QList<int>{5, 223, 441} << 213 << 356;
        QTest::newRow("five slots")
            << QList<int>{1, 2, 3, 4, 5} << QList<int>{5, 136, 267, 398, 529} << 126 << 356;
    }
    void ButtonRowFollowsTheInstalledSlots() {
        QFETCH(QList<int>, installed);
        QFETCH(QList<int>, lefts);
        QFETCH(int, width);
        QFETCH(int, height);
        Window_Suite suite(std::vector<int>(installed.begin(), installed.end()));
        TForm_GEN window(suite.Started());
        window.show();
        QCOMPARE(window.size(), QSize(661, height));
        // Searched without Find because a single slot must have no such panel.
        auto* row = window.findChild<QWidget*>(QStringLiteral("Panel_App_Buttons"));
        QCOMPARE(row != nullptr, !lefts.isEmpty());
        QCOMPARE(window.findChildren<QAbstractButton*>(QRegularExpression("^App_Button_")).size(),
                 lefts.size());
        for (int k = 0; k < lefts.size(); ++k) {
            // The name carries the slot number, not the position in the row: with {2, 5} the
            // second button is App_Button_5.
            auto* button =
                Find<QPushButton>(window, QStringLiteral("App_Button_%1").arg(installed.at(k)));
            QCOMPARE(button->geometry(), QRect(lefts.at(k), 5, width, 25));
            QCOMPARE(button->isChecked(), k == 0);
        }
        if (row != nullptr) {
            // The row starts where the page of height 321 ends and fills the rest of the window.
            QCOMPARE(row->geometry(), QRect(0, 321, 661, 35));
        }
        QVERIFY(Find<QWidget>(window, "Panel_APP")->isVisible());
        QVERIFY(!Find<QWidget>(window, "Panel_GEN")->isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Manager - Tool"));
    }

    void AppButtonsShowTheirSlot() {
        Window_Suite suite({2, 5});
        TForm_GEN window(suite.Started());
        window.show();
        auto* first = Find<QPushButton>(window, "App_Button_2");
        auto* second = Find<QPushButton>(window, "App_Button_5");
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(window.windowTitle(), QStringLiteral("Manager - App5"));
        QVERIFY(second->isChecked() && !first->isChecked());
        // App5 has no archive, so the versions listed for Tool must be gone and not left over from
        // the slot shown before.
        QCOMPARE(Find<QComboBox>(window, "ComboBox_App_Set_Ver")->count(), 0);

        QTest::mouseClick(first, Qt::LeftButton);
        auto* versions = Find<QComboBox>(window, "ComboBox_App_Set_Ver");
        // Leaves a choice behind that the second click on the same button has to clear.
        Type(*versions, QStringLiteral("1.01"));
        QCOMPARE(versions->currentText(), QStringLiteral("1.01"));
        // The pressed button stays pressed and fills the page again.
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(first->isChecked() && !second->isChecked());
        QCOMPARE(window.windowTitle(), QStringLiteral("Manager - Tool"));
        QCOMPARE(versions->currentText(), QString());
        // All three archived versions are listed, and 1.00 only once although it has two dates.
        QCOMPARE(Sorted(Items(*versions)), (QStringList{"1.00", "1.01", "1.04"}));
    }

    // What a screen reader gets: the values with their captions, and the actions doing what a
    // click or a key does.
    void AccessibilityAndKeyboard() {
        Window_Suite suite({2, 5});
        TForm_GEN window(suite.Started());
        window.show();
        QAccessibleInterface* version =
            QAccessible::queryAccessibleInterface(Find<QLabel>(window, "Label_App_Curr_Ver_Data"));
        // The accessible name is the caption followed by the value. The expected text has to match
        // the built-in caption letter for letter.
        QCOMPARE(version->text(QAccessible::Name), QStringLiteral("Curren version 1.04"));
        QAccessibleInterface* date =
            QAccessible::queryAccessibleInterface(Find<QLabel>(window, "Label_App_Curr_Date_Data"));
        QCOMPARE(date->text(QAccessible::Name), QStringLiteral("Date 31.05.2012"));

        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
        QCOMPARE(top->role(), QAccessible::Window);
        QCOMPARE(top->text(QAccessible::Name), window.windowTitle());

        auto* second = Find<QPushButton>(window, "App_Button_5");
        // A checkable button offers a toggle action. It has to switch the slot just as a click
        // does and not only change the pressed look, which is why the title is checked too.
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(second)->actionInterface();
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(window.windowTitle(), QStringLiteral("Manager - App5"));
        QVERIFY(second->isChecked());

        // Enter on a focused button presses it.
        auto* first = Find<QPushButton>(window, "App_Button_2");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(window.windowTitle(), QStringLiteral("Manager - Tool"));
        QVERIFY(first->isChecked() && !second->isChecked());
    }

    void GeneralPageButtonsDoNothing() {
        Window_Suite suite({1});
        TForm_GEN window(suite.Started());
        window.show();
        const QStringList names{"Button_Site",  "Button_Forum", "Button_Shop",
                                "Button_Video", "Button_News",  "Button_Manual"};
        // Find reaches these buttons whether or not their page is the one on view.
        for (const QString& name : names) {
            auto* button = Find<QPushButton>(window, name);
            QCOMPARE(button->size(), QSize(121, 25));
            QCOMPARE(button->accessibleName(), button->text());
        }
    }

    void ChosenVersionRefillsTheDates() {
        Window_Suite suite({1});
        TForm_GEN window(suite.Started());
        window.show();
        auto* versions = Find<QComboBox>(window, "ComboBox_App_Set_Ver");
        auto* dates = Find<QComboBox>(window, "ComboBox_App_Set_Date");
        QCOMPARE(versions->accessibleName(), QStringLiteral("Set version"));
        Type(*versions, QStringLiteral("1.00"));
        QCOMPARE(Sorted(Items(*dates)), (QStringList{"01.01.2012", "02.02.2012"}));
        Type(*versions, QStringLiteral("1.01"));
        // The dates of 1.00 have to be replaced, not added to. A version with a single date gets
        // it chosen at once, so Set needs no further step.
        QCOMPARE(Items(*dates), QStringList{"03.03.2012"});
        QCOMPARE(dates->currentText(), QStringLiteral("03.03.2012"));
        // An unknown version is put back.
        Type(*versions, QStringLiteral("9.99"));
        QCOMPARE(versions->currentText(), QStringLiteral("1.01"));
        QCOMPARE(Items(*dates), QStringList{"03.03.2012"});
        // A date without an archive is put back as an unknown version is.
        Type(*dates, QStringLiteral("04.04.2014"));
        QCOMPARE(dates->currentText(), QStringLiteral("03.03.2012"));
        // The installed version stays shown until it is set.
        QCOMPARE(Find<QLabel>(window, "Label_App_Curr_Ver_Data")->text(), QStringLiteral("1.04"));
        QCOMPARE(Find<QLabel>(window, "Label_App_Curr_Date_Data")->text(),
                 QStringLiteral("31.05.2012"));
    }

    void PointFilesHaveCheckBoxesThatEnableReturn() {
        Window_Suite suite({1});
        TForm_GEN window(suite.Started());
        window.show();
        auto* points = Find<QListWidget>(window, "ListBox_Rec");
        auto* files = Find<QListWidget>(window, "CheckListBox_Rec");
        auto* back = Find<QPushButton>(window, "Button_Rec_Return");
        QCOMPARE(Items(*points), QStringList{QString::fromStdString(Point)});
        QVERIFY(!back->isEnabled());
        // Selecting the row is enough to list the files. Their boxes start checked, so Return is
        // enabled straight away.
        points->setCurrentRow(0);
        QCOMPARE(Items(*files), (QStringList{"config.ini", "notes.txt"}));
        QCOMPARE(Find<QLabel>(window, "Label_Rec")->text(), QString::fromStdString(Point));
        QVERIFY(back->isEnabled());
        // Checking everything is the state on arrival, so these rows cover the rest: the second
        // file alone, none, then the first alone. Passing through none shows that Return goes off
        // and comes on again.
        const Qt::CheckState states[][2] = {{Qt::Unchecked, Qt::Checked},
                                            {Qt::Unchecked, Qt::Unchecked},
                                            {Qt::Checked, Qt::Unchecked}};
        for (const auto& state : states) {
            files->item(0)->setCheckState(state[0]);
            files->item(1)->setCheckState(state[1]);
            QCOMPARE(back->isEnabled(), state[0] == Qt::Checked || state[1] == Qt::Checked);
        }
    }

    // Two actions, each with a program that closes and one that stays, make four rows. A return
    // ends differently from a set in the files changed, the line shown and whether Set stays
    // enabled.
    void SetAndReturnRunOffTheWindowThread_data() {
        QTest::addColumn<bool>("return_to_point");
        QTest::addColumn<bool>("refuses_to_die");
        QTest::newRow("set, program closes") << false << false;
        QTest::newRow("set, program stays") << false << true;
        QTest::newRow("return, program closes") << true << false;
        QTest::newRow("return, program stays") << true << true;
    }
    void SetAndReturnRunOffTheWindowThread() {
        QFETCH(bool, return_to_point);
        QFETCH(bool, refuses_to_die);
        Window_Suite suite({1});
        // The name has to match Tool's executable, so that the manager takes the process for the
        // application it is about to change.
        suite.Processes.Running = {{11, "Tool.exe", {}}};
        suite.Processes.Refuses_To_Die = refuses_to_die;
        TForm_GEN window(suite.Started());
        QStringList asked;
        bool answer = false;
        // Replaces the question to the user, so no dialog holds up the test. Both variables are
        // captured by reference: changing answer later changes the reply to the next click, and
        // asked collects each question.
        window.Confirm_Closing = [&](QWidget*, const QString& question) {
            asked << question;
            return answer;
        };
        window.show();
        auto* set = Find<QPushButton>(window, "Button_App_Set");
        auto* back = Find<QPushButton>(window, "Button_Rec_Return");
        auto* points = Find<QListWidget>(window, "ListBox_Rec");
        if (return_to_point) {
            points->setCurrentRow(0);
            // Leaves only config.ini checked. The return must then write one file and leave
            // notes.txt as it is.
            Find<QListWidget>(window, "CheckListBox_Rec")->item(1)->setCheckState(Qt::Unchecked);
        } else {
            Type(*Find<QComboBox>(window, "ComboBox_App_Set_Ver"), QStringLiteral("1.01"));
        }

        // The operation waits until the window's timer opened the gate.
        int ticks = 0;
        QTimer timer;
        // The timer can tick only while the window's event loop runs, and the third tick opens the
        // gate. An operation that blocked the window's thread would stop the ticks and so keep its
        // own gate closed.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (++ticks == 3) {
                suite.Processes.Open_Gate();
            }
        });
        // Set up before the clicks so that no end of an operation can be missed.
        QSignalSpy finished(&window, &TForm_GEN::Operation_Finished);
        // The running program is closed only when the technician agrees.
        QTest::mouseClick(return_to_point ? back : set, Qt::LeftButton);
        QCOMPARE(asked, QStringList{"Tool.exe is running and will be closed. Continue?"});
        QVERIFY(!window.Busy());
        QVERIFY(suite.Processes.Terminated.empty());
        answer = true;
        QTest::mouseClick(return_to_point ? back : set, Qt::LeftButton);
        // The timer has not been started yet, so the gate is closed and the busy state can be
        // checked without a race.
        QVERIFY(window.Busy());
        QCOMPARE(Find<QLabel>(window, "Label_Rec")->text(),
                 QStringLiteral("Waiting for Tool.exe to close..."));
        QVERIFY(!set->isEnabled() && !back->isEnabled() && !points->isEnabled());
        // The window refuses to close during an operation; close() then returns false and the
        // window stays.
        QVERIFY(!window.close());
        timer.start(1);
        // Runs the event loop until the signal comes, which is also what lets the timer tick and
        // the gate open.
        QVERIFY(finished.wait(Wait_Ms));
        QVERIFY(ticks >= 3);
        QVERIFY(!window.Busy());
        // Set waits for a choice again after a return, which shows the slot anew.
        QCOMPARE(set->isEnabled(), !return_to_point);
        QVERIFY(points->isEnabled());

        const std::string app = suite.Tools.App_Folder("Tool") + "/";
        QMessageBox* box = Message(window);
        auto* said = Find<QLabel>(window, "Label_Rec");
        // Nothing may have changed on disk, and the line must not speak of success. The checks
        // after this block hold only for an operation that went through, hence the early return.
        if (refuses_to_die) {
            QVERIFY(box != nullptr);
            QVERIFY(box->text().contains(QStringLiteral("Tool")));
            QVERIFY(box->text().contains(QStringLiteral("did not stop")));
            QVERIFY(!said->text().contains(QStringLiteral("Installed")));
            QVERIFY(!said->text().contains(QStringLiteral("Returned")));
            QCOMPARE(Read_Bytes(app + "config.ini"), std::string("present config"));
            QCOMPARE(Read_Bytes(app + "Tool.exe"), std::string("exe 1.04"));
            return;
        }
        // The message may be evaluated even when the check passes, so it must not read from a null
        // box.
        QVERIFY2(box == nullptr, box != nullptr ? qPrintable(box->text()) : "");
        if (return_to_point) {
            QCOMPARE(Read_Bytes(app + "config.ini"), std::string("saved config"));
            QCOMPARE(Read_Bytes(app + "notes.txt"), std::string("present notes"));
            QCOMPARE(points->count(), 2);  // the present files were saved in a new point
            // A line says what was done and where the present files went.
            const QString old_point = QString::fromStdString(Point);
            // The list holds the old point and the new one. The new one is found by ruling out the
            // old, so the test does not depend on their order.
            const QString new_point = points->item(0)->text() == old_point
                                          ? points->item(1)->text()
                                          : points->item(0)->text();
            QCOMPARE(said->text(),
                     QStringLiteral("Returned 1 file; the present ones saved in ") + new_point);
            QCOMPARE(said->accessibleName(), said->text());
            // The whole line shows, above Return and below the list of points.
            QVERIFY(said->heightForWidth(said->width()) <= said->height());
            QVERIFY(said->geometry().bottom() < back->geometry().top());
            QVERIFY(said->geometry().top() > points->geometry().bottom());
        } else {
            // The bytes name their archive, so this also proves that the file of the chosen
            // version and date was taken.
            QCOMPARE(Read_Bytes(app + "Tool.exe"),
                     std::string("archived Tool 1.01 03.03.2012.exe"));
            QCOMPARE(Find<QLabel>(window, "Label_App_Curr_Ver_Data")->text(),
                     QStringLiteral("1.01"));
            QCOMPARE(said->text(), QStringLiteral("Installed version 1.01 of 03.03.2012"));
        }
        QCOMPARE(suite.Processes.Started.size(), std::size_t{1});  // started again
    }

    // Slot 2 has no settings of its own here. Its button must still show its plain name, as names
    // are not translated.
    void RussianTextsAndFontComeFromTheFirstApplication() {
        Window_Suite suite({1, 2});
        Write_Russian(suite);
        TForm_GEN window(suite.Started());
        window.show();
        const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
        QCOMPARE(window.windowTitle(), text("Менеджер - Tool"));
        QCOMPARE(Find<QPushButton>(window, "Button_App_Set")->text(), text("Установить"));
        QCOMPARE(Find<QPushButton>(window, "Button_App_Set")->accessibleName(), text("Установить"));
        QCOMPARE(Find<QPushButton>(window, "Button_App_Run")->text(), text("Запуск"));
        QCOMPARE(Find<QGroupBox>(window, "GroupBox_Application")->title(), text("Приложение"));
        // Keys the language file leaves out keep their built-in texts.
        QCOMPARE(Find<QGroupBox>(window, "GroupBox_Recovery")->title(), text("Recovery points"));
        const QFont font = Find<QPushButton>(window, "Button_App_Set")->font();
        // value(0) gives an empty text when there are no families, so the comparison fails cleanly
        // instead of reading past the end.
        QCOMPARE(font.families().value(0), QStringLiteral("Liberation Serif"));
        QCOMPARE(font.pixelSize(), 13);
        QVERIFY(font.italic() && font.underline() && !font.bold() && !font.strikeOut());
        QCOMPARE(Find<QPushButton>(window, "App_Button_2")->text(), QStringLiteral("App2"));
        // No text is cut.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            QVERIFY2(!label->isVisible() || label->wordWrap() ||
                         label->width() >= label->sizeHint().width(),
                     qPrintable(label->objectName()));
        }
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            QVERIFY2(!button->isVisible() || button->width() >= button->sizeHint().width(),
                     qPrintable(button->objectName()));
        }
    }

    // Set acts only on an archived version chosen in the boxes; choosing changes no record, so
    // another slot and back shows the installed version and no choice.
    void SetNeedsAChosenArchivedVersion() {
        Window_Suite suite({1, 2});
        // A running program gives Terminated something to record if Set went ahead without a
        // choice.
        suite.Processes.Running = {{11, "Tool.exe", {}}};
        TForm_GEN window(suite.Started());
        window.show();
        auto* set = Find<QPushButton>(window, "Button_App_Set");
        auto* versions = Find<QComboBox>(window, "ComboBox_App_Set_Ver");
        QVERIFY(!set->isEnabled());
        // The button is disabled, so the click must have no effect at all.
        QTest::mouseClick(set, Qt::LeftButton);
        QVERIFY(!window.Busy());
        QVERIFY(suite.Processes.Terminated.empty());

        Type(*versions, QStringLiteral("9.99"));  // no archive: still nothing chosen
        QVERIFY(!set->isEnabled());
        Type(*versions, QStringLiteral("1.01"));
        QVERIFY(set->isEnabled());

        // Leaving slot 1 and coming back fills the page from the record again, which drops the
        // 1.01 chosen above.
        QTest::mouseClick(Find<QPushButton>(window, "App_Button_2"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(window, "App_Button_1"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(window, "Label_App_Curr_Ver_Data")->text(), QStringLiteral("1.04"));
        QCOMPARE(Find<QLabel>(window, "Label_App_Curr_Date_Data")->text(),
                 QStringLiteral("31.05.2012"));
        QCOMPARE(versions->currentText(), QString());
        QVERIFY(!set->isEnabled());
        // The record, like the labels, still holds the installed version although 1.01 was chosen
        // in between.
        QCOMPARE(window.State().App_Data[1].Ver, std::string("1.04"));
    }

    // As in the converter: F1 says what the manager does (with its version), Ctrl+Q ends it.
    void F1SaysWhatTheManagerDoesAndCtrlQEnds() {
        Window_Suite suite({1});
        TForm_GEN window(suite.Started());
        window.show();
        // Waits until the window is really on screen before keys are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        auto* about = window.findChild<QMessageBox*>(QStringLiteral("Message_Box_About"));
        QVERIFY(about != nullptr);
        // The version is taken from Project_Version, so the test does not need changing with each
        // release.
        QVERIFY(about->text().startsWith(QStringLiteral("Manager ") +
                                         QString::fromLatin1(Project_Version)));
        // Closed first, so that Ctrl+Q meets the window with no box open above it.
        about->close();
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!window.isVisible());
    }

    // Clicking the chosen point again lists its files again; showing the slot anew empties the
    // list's choice.
    // With the Russian texts the manager ships, the window shows no text of the English one but
    // the suite's own names, versions, dates and files.
    void NoEnglishInTheRussianWindow() {
        // Two suites with the same contents, one shown in each language. Any text found in both
        // windows is then either a name or value from the suite or one that was not translated.
        Window_Suite english_suite({1, 2});
        TForm_GEN english(english_suite.Started());
        Window_Suite suite({1, 2});
        suite.Tools.Folder.Write("Tool/Tool.ini", "Language Russian {}\r\nRussian_C 204 {}\r\n");
        std::filesystem::create_directories(suite.Tools.Folder / "Tool/Language");
        // The full language file is used here, not the short one of Write_Russian, whose gaps
        // would show as English texts. DATA_FOLDER is a string literal joined to the next one by
        // the preprocessor's rules.
        std::filesystem::copy_file(DATA_FOLDER "/Manager_Russian.lng",
                                   suite.Tools.Folder / "Tool/Language/Russian.lng");
        TForm_GEN russian(suite.Started());
        for (TForm_GEN* window : {&english, &russian}) {
            window->show();
            auto* points = Find<QListWidget>(*window, "ListBox_Rec");
            // Clicking the point fills the file list and the label as well, so their texts take
            // part in the comparison.
            QTest::mouseClick(points->viewport(), Qt::LeftButton, {},
                              points->visualItemRect(points->item(0)).center());
        }
        QStringList same{"Tool",
                         "App2",
                         "1.04",
                         "31.05.2012",
                         "config.ini",
                         "notes.txt",
                         QString::fromStdString(Point)};
        // The general page's buttons keep their captions in every language; they do nothing.
        same << "Website"
             << "Forum"
             << "Shop"
             << "Video"
             << "Newsletter"
             << "User manual";
        // The items of the English window are enough, because both suites hold the same versions
        // and dates.
        for (QComboBox* box : english.findChildren<QComboBox*>()) {
            for (int row = 0; row < box->count(); ++row) {
                same << box->itemText(row);  // versions and dates
            }
        }
        const QStringList shared = test_support::Shared_Texts(english, russian, same);
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral(" | "))));
    }

    // What could not be done is said in the window's language, the slot named in it too.
    // The converter's Language menu writes only "Language Russian" into its settings: the
    // character set then comes from the language file, as the installed layout has it.
    void MessagesSpeakTheWindowsLanguage_data() {
        // Empty settings mean that no Tool.ini is written at all. The expected text keeps %1 for
        // the executable's path, which is known only once the test has its folder.
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected");
        const QString russian =
            QString::fromUtf8("приложение 1 (Tool): %1: нет такого исполняемого файла");
        QTest::newRow("English") << ""
                                 << "slot 1 (Tool): %1: no such executable";
        QTest::newRow("Russian") << "Language Russian {}\r\nRussian_C 204 {}\r\n" << russian;
        QTest::newRow("Russian, as the converter writes it") << "Language Russian {}\r\n"
                                                             << russian;
    }
    void MessagesSpeakTheWindowsLanguage() {
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        Window_Suite suite({1});
        if (!settings.isEmpty()) {
            suite.Tools.Folder.Write("Tool/Tool.ini", settings.toStdString());
            std::filesystem::create_directories(suite.Tools.Folder / "Tool/Language");
            std::filesystem::copy_file(DATA_FOLDER "/Manager_Russian.lng",
                                       suite.Tools.Folder / "Tool/Language/Russian.lng");
        }
        TForm_GEN window(suite.Started());
        window.show();
        const std::string executable =
            test_support::Native(suite.Tools.App_Folder("Tool") + "/Tool.exe");
        // Removed only after the window is open: the slot is loaded as installed, and it is Run
        // that finds the file missing.
        std::filesystem::remove(executable);
        Find<QPushButton>(window, "Button_App_Run")->click();
        QMessageBox* box = Message(window);
        QVERIFY(box != nullptr);
        // arg() puts the path in place of %1, in the form that Native gave it.
        QCOMPARE(box->text(), expected.arg(QString::fromStdString(executable)));
    }

    // When nothing can be shown the program says what to do: the command line when it was
    // wrong, the folder where Install.ini is looked for when there is none.
    void StartRefusalsSayWhatToDo() {
        Window_Suite suite({1});
        const std::string base = suite.Tools.Folder.Path() + platform::Path_Separator;
        struct Case {
            const char* Name;
            std::vector<std::string> Arguments;
            bool Remove_Install;
            std::string Said;
        };
        // Said needs to be only a part of the refusal. The third case has a valid slot but a
        // missing folder; the fourth has a valid slot and folder, but Install.ini lists slot 1
        // alone.
        const std::vector<Case> cases{
            {"slot not a number",
             {"x", suite.Tools.App_Folder("Tool")},
             false,
             "the command line: 'x' is not a slot number"},
            {"slot out of range",
             {"9", suite.Tools.App_Folder("Tool")},
             false,
             "the command line: '9' is not a slot number"},
            {"folder missing",
             {"1", suite.Tools.App_Folder("Nope")},
             false,
             "the command line: '" + suite.Tools.App_Folder("Nope") + "' is no folder"},
            {"slot not installed",
             {"3", suite.Tools.App_Folder("Tool")},
             false,
             "no application found in slot 3"},
            {"no Install.ini",
             {},
             true,
             "no Install.ini: the manager looks for Install.ini in the folder above its own: " +
                 base},
        };
        // The cases share one suite, so a case added after the last would also run without
        // Install.ini.
        for (const Case& c : cases) {  // the last one takes Install.ini away
            if (c.Remove_Install) {
                std::filesystem::remove(suite.Tools.Folder / "Install.ini");
            }
            // Started reads the arguments into a command line of its own and returns only the
            // state. Start_Refusal needs both, so the line is read and its folder checked here
            // once more, in the same order.
            manager::Manager_Command_Line line =
                manager::Read_Command_Line(c.Arguments, suite.Tools.Manager_Folder());
            manager::Check_Given_Folder(line);
            const Manager_State state = suite.Started(c.Arguments);
            const std::string said = manager::ui::Start_Refusal(state, line);
            QVERIFY2(said.find(c.Said) != std::string::npos,
                     (std::string(c.Name) + ": " + said).c_str());
        }
    }

    // Tabbing into the list of points chooses none; Space on the row chooses it as a click does.
    void KeysInThePointList() {
        Window_Suite suite({1, 2});
        TForm_GEN window(suite.Started());
        window.show();
        // Keyboard focus takes effect only in an active window, so without this wait the Tab focus
        // below could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* points = Find<QListWidget>(window, "ListBox_Rec");
        auto* files = Find<QListWidget>(window, "CheckListBox_Rec");
        points->setFocus(Qt::TabFocusReason);
        // An empty file list shows that the focus alone has not chosen the point.
        QCOMPARE(files->count(), 0);
        QVERIFY(!Find<QPushButton>(window, "Button_Rec_Return")->isEnabled());
        QTest::keyClick(points, Qt::Key_Space);
        QCOMPARE(points->currentRow(), 0);
        QCOMPARE(Items(*files), (QStringList{"config.ini", "notes.txt"}));
    }

    void ClickingAPointAlwaysListsItsFiles() {
        Window_Suite suite({1, 2});
        TForm_GEN window(suite.Started());
        window.show();
        auto* points = Find<QListWidget>(window, "ListBox_Rec");
        auto* files = Find<QListWidget>(window, "CheckListBox_Rec");
        // Item rectangles are relative to the viewport, so the click goes there and not to the
        // list itself. A real click is needed: setting a row that is already current would signal
        // no change, and that second click is what this test is about.
        const auto click_point = [&] {
            const QRect place = points->visualItemRect(points->item(0));
            QTest::mouseClick(points->viewport(), Qt::LeftButton, {}, place.center());
        };
        click_point();
        QCOMPARE(Items(*files), (QStringList{"config.ini", "notes.txt"}));
        // A changed box reveals whether the second click lists the files anew: fresh entries are
        // checked again.
        files->item(0)->setCheckState(Qt::Unchecked);
        click_point();
        QCOMPARE(files->item(0)->checkState(), Qt::Checked);
        QCOMPARE(points->currentRow(), 0);
        QVERIFY(Find<QPushButton>(window, "Button_Rec_Return")->isEnabled());

        // The button of the slot already on view fills the page again, which must drop the chosen
        // point together with its files and Return.
        QTest::mouseClick(Find<QPushButton>(window, "App_Button_1"), Qt::LeftButton);
        QCOMPARE(points->currentRow(), -1);
        QCOMPARE(files->count(), 0);
        QVERIFY(!Find<QPushButton>(window, "Button_Rec_Return")->isEnabled());
    }

    // The standard font and the built-in texts when the first application's settings or
    // language file cannot be read; the window opens all the same.
    void UnreadableLanguageSettingsOpenTheWindow_data() {
        // Write_Russian supplies both files, and each row takes one of them away, so the other is
        // always readable.
        QTest::addColumn<QString>("unreadable");
        QTest::newRow("settings") << "Tool/Tool.ini";
        QTest::newRow("language file") << "Tool/Language/Russian.lng";
    }
    void UnreadableLanguageSettingsOpenTheWindow() {
        QFETCH(QString, unreadable);
        Window_Suite suite({1});
        Write_Russian(suite);
        const std::string path = suite.Tools.Folder / unreadable.toStdString();
        std::filesystem::remove(path);
        // Has to be a named object: it keeps the path unreadable for as long as it lives, and that
        // must cover the opening of the window.
        const test_support::Unreadable_File held(path);
        TForm_GEN window(suite.Started());
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Manager - Tool"));
        QCOMPARE(Find<QPushButton>(window, "Button_App_Set")->text(), QStringLiteral("Set"));
        // Holds in both rows. When just the language file fails, the readable settings still ask
        // for italic, yet the window keeps the whole standard font and does not mix the two.
        QVERIFY(window.font().bold());
        QVERIFY(!window.font().italic());
    }

    // The colour of the settings is read but never applied: captions keep the window's colour.
    void FontColourIsNotApplied() {
        Window_Suite suite({1});
        suite.Tools.Folder.Write("Tool/Tool.ini", "Font_Color clWhite {}\r\n");
        TForm_GEN window(suite.Started());
        window.show();
        const QColor standard = QApplication::palette().color(QPalette::WindowText);
        // One label, one group box and one button, so that each kind of caption is compared with
        // the application's own palette.
        for (const char* name : {"Label_App_Curr_Ver", "GroupBox_Application", "Button_App_Run"}) {
            QCOMPARE(Find<QWidget>(window, name)->palette().color(QPalette::WindowText), standard);
        }
    }

    void OpensCentredAtItsFinalSize() {
        Window_Suite suite({1, 2});
        TForm_GEN window(suite.Started());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Two slots bring the button row, so the window has to have its full height of 356 before
        // it is centred.
        QCOMPARE(window.height(), 356);
        const QPoint centre = window.screen()->availableGeometry().center();
        // Halving whole pixels can put each centre off by one. The sum of both distances may
        // therefore reach 2, one across and one down.
        QVERIFY((window.frameGeometry().center() - centre).manhattanLength() <= 2);
    }

    // Uses a bare Suite because the application's own name must contain a space, which
    // Window_Suite does not offer.
    void SlotAndFolderInSeveralPieces() {
        Suite tools;
        tools.Add_Application("Big Tool");
        tools.Write_Install(tools.Install_Section(1, "Other", "1.00", "01.01.2012") +
                            tools.Install_Section(2, "Big Tool", "2.00", "02.02.2012"));
        Scripted_Processes processes;
        Manager_State state;
        state.Processes = &processes;
        const std::string folder = tools.App_Folder("Big Tool");
        // Cuts at the last space, the one inside "Big Tool", even if the path to the temporary
        // folder has spaces too. A path ending in "Big Tool" arrives as a piece ending in "Big"
        // followed by "Tool", and the manager has to join them again.
        const std::string cut = folder.substr(0, folder.rfind(' '));
        manager::Start_Manager(
            state, manager::Read_Command_Line({"2", cut, "Tool"}, tools.Manager_Folder()));
        TForm_GEN window(std::move(state));
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Manager - Big Tool"));
        // Version 2.00 belongs to slot 2, so the slot on the command line was used and not the
        // first section of Install.ini.
        QCOMPARE(Find<QLabel>(window, "Label_App_Curr_Ver_Data")->text(), QStringLiteral("2.00"));
        // The height of 321 means no button row, although Install.ini has two sections.
        QCOMPARE(window.size(), QSize(661, 321));
    }
    // With MANAGER_SCREENSHOTS naming a folder, the window's pictures are saved there.
    void Pictures_data() {
        QTest::addColumn<QList<int>>("installed");
        QTest::addColumn<bool>("russian");
        // The row names become the names of the picture files, so renaming a row renames its
        // picture.
        QTest::newRow("manager-one-slot") << QList<int>{1} << false;
        QTest::newRow("manager-slots") << QList<int>{1, 2, 4} << false;
        QTest::newRow("manager-russian") << QList<int>{1, 3} << true;
    }
    void Pictures() {
        const QString folder = qEnvironmentVariable("MANAGER_SCREENSHOTS");
        if (folder.isEmpty()) {
            // QSKIP leaves the test at once, so no suite is built when no pictures are wanted.
            QSKIP("MANAGER_SCREENSHOTS names no folder");
        }
        QFETCH(QList<int>, installed);
        QFETCH(bool, russian);
        Window_Suite suite(std::vector<int>(installed.begin(), installed.end()));
        if (russian) {
            Write_Russian(suite);
        }
        TForm_GEN window(suite.Started());
        window.show();
        // Chooses the point so that the picture shows the file list filled.
        Find<QListWidget>(window, "ListBox_Rec")->setCurrentRow(0);
        // Lets waiting layout and paint events finish before the window is grabbed.
        QApplication::processEvents();
        const QString path = folder + "/" + QTest::currentDataTag() + ".png";
        // save() does not create folders, so the named folder has to exist or this check fails.
        QVERIFY(window.grab().save(path));
    }
};

// Supplies main() with the application object that widgets need. The include after it is required
// because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TForm_GEN_Test)
#include "TForm_GEN_test.moc"
