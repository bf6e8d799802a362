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
#include "tests/converter/ui/Window_Fixture.h"

using converter::ui::TForm_CFG;
using converter::ui::TForm_OSC;
using test_support::Copy_Data;
using test_support::Find;
using test_support::Temp_Folder;
using test_support::UTF8;
using test_support::Window_State;

namespace {

TForm_CFG* Open_Designer(TForm_OSC& window) {
    Find<QAction>(window, "Config")->trigger();
    auto* designer = Find<TForm_CFG>(window, "Form_CFG");
    if (!designer->isVisible()) {
        qFatal("the designer is not shown");
    }
    return designer;
}

void Add(TForm_CFG& designer, int name_item, int dim_item, int places) {
    Find<QComboBox>(designer, "ComboBox_CFG_Name")->setCurrentIndex(name_item);
    Find<QComboBox>(designer, "ComboBox_CFG_Dim")->setCurrentIndex(dim_item);
    Find<QSpinBox>(designer, "UpDown_CFG_Decimal")->setValue(places);
    Find<QPushButton>(designer, "Button_CFG_Add")->click();
}

}  // namespace

class TForm_CFG_Test : public QObject {
    Q_OBJECT

  private slots:
    void AddTakesTheChosenItems() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        QCOMPARE(designer->windowTitle(), QStringLiteral("Designer file types OSC"));
        auto* del = Find<QPushButton>(*designer, "Button_CFG_Del");
        QVERIFY(!del->isEnabled());

        Add(*designer, 3, 4, 1);
        QCOMPARE(Find<QComboBox>(*designer, "ComboBox_CFG_Name")->currentText(),
                 QStringLiteral("Vaporizer temperature"));
        QCOMPARE(Find<QComboBox>(*designer, "ComboBox_CFG_Dim")->currentText(), UTF8("°C"));
        const auto& records = window.State().Config_Records;
        QCOMPARE(records.size(), std::size_t{1});
        QCOMPARE(records[0].Name, std::string("TempVap"));
        QCOMPARE(records[0].Dim, std::string("Dim_Degree"));
        QCOMPARE(int{records[0].Prec}, 1);
        QVERIFY(records[0].Active);
        auto* list = Find<QListWidget>(*designer, "ListBox_CFG");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), UTF8("Vaporizer temperature, °C"));
        QVERIFY(del->isEnabled());

        del->click();
        QVERIFY(window.State().Config_Records.empty());
        QCOMPARE(list->count(), 0);
        QVERIFY(!del->isEnabled());
    }

    void TypedTextsAreKeptAsTyped() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        auto* name = Find<QComboBox>(*designer, "ComboBox_CFG_Name");
        auto* dim = Find<QComboBox>(*designer, "ComboBox_CFG_Dim");
        name->setCurrentIndex(3);
        name->setEditText(QStringLiteral("Oil"));
        dim->setEditText(UTF8("°F"));
        Find<QPushButton>(*designer, "Button_CFG_Add")->click();
        const auto& record = window.State().Config_Records.at(0);
        QCOMPARE(record.Name, std::string("Oil"));
        QCOMPARE(record.Dim, std::string("\xB0"
                                         "F"));

        Find<QPushButton>(*designer, "Button_CFG_New")->click();
        QVERIFY(name->currentText().isEmpty());
        QVERIFY(dim->currentText().isEmpty());
    }

    void ReturningEmptiesTheViewButNotTheList() {
        Temp_Folder folder;
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        Add(*designer, 0, 0, 0);
        designer->hide();
        Open_Designer(window);
        QCOMPARE(Find<QListWidget>(*designer, "ListBox_CFG")->count(), 0);
        QVERIFY(Find<QComboBox>(*designer, "ComboBox_CFG_Name")->currentText().isEmpty());
        QVERIFY(Find<QComboBox>(*designer, "ComboBox_CFG_Dim")->currentText().isEmpty());
        QCOMPARE(window.State().Config_Records.size(), std::size_t{1});
        QVERIFY(Find<QPushButton>(*designer, "Button_CFG_Del")->isEnabled());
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
        QCOMPARE(window.State().Settings.File_CFG_Name, std::string("Mine.cfg"));
        auto* box = Find<QComboBox>(window, "ComboBox_GEN_Config");
        QCOMPARE(box->currentText(), QStringLiteral("Mine.cfg"));
        QVERIFY(box->findText(QStringLiteral("Mine")) >= 0);
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 2);
        QCOMPARE(Find<QMenu>(window, "Menu_View")->actions().size(), 2);
    }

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
        }
        QCOMPARE(window.State().Config_Records.size(), cancel ? std::size_t{15} : std::size_t{14});
        Find<QPushButton>(*designer, "Button_CFG_Create")->click();
        QCOMPARE(asked, cancel);
        QVERIFY(!designer->isVisible());
        QCOMPARE(window.State().Config_Records.size(), std::size_t{14});
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 14);
    }

    void ClosingWithoutCreateDismisses() {
        Temp_Folder folder;
        Copy_Data(folder, "KV_ECU.cfg");
        TForm_OSC window(Window_State(folder));
        TForm_CFG* designer = Open_Designer(window);
        Find<QPushButton>(*designer, "Button_CFG_Del")->click();
        QCOMPARE(window.State().Config_Records.size(), std::size_t{13});
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 14);
        QVERIFY(designer->close());
        QCOMPARE(window.State().Config_Records.size(), std::size_t{14});
        QCOMPARE(Find<QListWidget>(window, "CheckListBox_GEN")->count(), 14);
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
        QCOMPARE(test_support::Cut_Texts(*designer), QStringList());
    }

    void RussianTexts() {
        Temp_Folder folder;
        Copy_Data(folder, "Russian.lng");
        TForm_OSC window(Window_State(folder, "Russian"));
        TForm_CFG* designer = Open_Designer(window);
        QCOMPARE(Find<QPushButton>(*designer, "Button_CFG_Add")->text(), UTF8("Добавить"));
        QCOMPARE(Find<QComboBox>(*designer, "ComboBox_CFG_Name")->itemText(0), UTF8("Обороты"));
        Add(*designer, 3, 4, 2);
        QCOMPARE(Find<QListWidget>(*designer, "ListBox_CFG")->item(0)->text(),
                 UTF8("Температура редуктора, °C"));
    }
};

QTEST_MAIN(TForm_CFG_Test)
#include "TForm_CFG_test.moc"
