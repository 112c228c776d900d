// The real message boxes, answered the way a user would.

#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "support/Utf8.h"
#include "support/WhenModal.h"

using namespace velkrin;

namespace {

using velkrin::testing::u;

} // namespace

// Checks QtMessageBoxes by opening its boxes and reading them while they are on screen. Each test
// first hands WhenModal a callback that copies the title, text, icon and buttons into locals and
// then answers by click or key; only afterwards does it call the method that shows the box,
// because the comparisons start as soon as that call returns. The _data slots supply the rows that
// QFETCH reads by column name. Expected titles and button words follow the system language, while
// the unforeseen-failure rows expect the application name set in initTestCase.
class QtDialogsTest : public QObject {
  Q_OBJECT

private slots:
  // The launcher names itself at start; the box for unforeseen failures
  // carries that name.
  void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Launcher Velkrin Build 2215")); }

  void messageBoxes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("shown");
    // The platform's words in the system's language: English here on Linux
    // (the test runs with an English locale), Russian in the Wine prefix the
    // Windows tests run in.
    const bool russian = QLocale::system().language() == QLocale::Russian;
    const QString error = russian ? u("Ошибка") : QStringLiteral("Error");
    const QString information = russian ? u("Информация") : QStringLiteral("Information");
    // Values are streamed in the order of the columns above: kind, text, title, icon, shown. The
    // icon is cast because its column is declared int and Qt Test checks each value's type against
    // its column.
    QTest::newRow("error") << "error" << u("Ошибка открытия файла /x") << error << int(QMessageBox::Critical)
                           << u("Ошибка открытия файла /x");
    QTest::newRow("information") << "information" << u("Укажите папку куда нужно распаковывать") << information
                                 << int(QMessageBox::Information) << u("Укажите папку куда нужно распаковывать");
    QTest::newRow("unforeseen, full stop added")
        << "unforeseen"
        << "Unable to write to /a/Setting.ini"
        << "Launcher Velkrin Build 2215" << int(QMessageBox::Critical) << "Unable to write to /a/Setting.ini.";
    QTest::newRow("unforeseen, full stop there")
        << "unforeseen"
        << "Input/output error."
        << "Launcher Velkrin Build 2215" << int(QMessageBox::Critical) << "Input/output error.";
  }

  void messageBoxes() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(QString, shown);
    QString seenTitle, seenText;
    // -1 is neither an icon value nor a button count, so a callback that never filled these in
    // fails the comparisons below.
    int seenIcon = -1, buttons = -1;
    velkrin::testing::WhenModal([&](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      QVERIFY(box);
      seenTitle = box->windowTitle();
      seenText = box->text();
      seenIcon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxes boxes;
    // Any kind other than the first two, here "unforeseen", goes to unforeseenError.
    if (kind == "error")
      boxes.error(nullptr, text);
    else if (kind == "information")
      boxes.information(nullptr, text);
    else
      boxes.unforeseenError(nullptr, text);
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, shown);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(buttons, 1);
  }

  // The question before a save replaces a file: the platform's title and
  // buttons, the warning icon, No the default, so that Enter or Escape
  // pressed without a look keeps the file.
  void confirmSave_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replace");
    QTest::newRow("Yes") << "yes" << true;
    QTest::newRow("No") << "no" << false;
    QTest::newRow("Enter") << "enter" << false;
    QTest::newRow("Escape") << "escape" << false;
  }

  void confirmSave() {
    QFETCH(QString, answer);
    QFETCH(bool, replace);
    const bool russian = QLocale::system().language() == QLocale::Russian;
    QString seenTitle, seenText, yesText, noText;
    int seenIcon = -1, buttons = -1;
    bool noIsDefault = false;
    velkrin::testing::WhenModal([&](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      QVERIFY(box);
      seenTitle = box->windowTitle();
      seenText = box->text();
      seenIcon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      // button() returns null for a standard button the box lacks, so both are checked before
      // their texts are read.
      QVERIFY(box->button(QMessageBox::Yes) && box->button(QMessageBox::No));
      yesText = box->button(QMessageBox::Yes)->text();
      noText = box->button(QMessageBox::No)->text();
      noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
      // Keys go to the box and not to a button, so the dialog itself picks what Enter and Escape
      // press; both rows expect false, the same result as clicking No.
      if (answer == "yes")
        box->button(QMessageBox::Yes)->click();
      else if (answer == "no")
        box->button(QMessageBox::No)->click();
      else
        QTest::keyClick(box, answer == "enter" ? Qt::Key_Return : Qt::Key_Escape);
    });
    QtMessageBoxes boxes;
    const QString text = u("Файл /x/Russian.lng уже существует.\nЗаменить его?");
    // The box opens inside this comparison, so the seen values are filled only from here on; a
    // wrong answer ends the test before they are compared.
    QCOMPARE(boxes.confirmSave(nullptr, text), replace);
    QCOMPARE(seenTitle, russian ? u("Подтвердить сохранение в виде") : QStringLiteral("Confirm Save As"));
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, int(QMessageBox::Warning));
    QCOMPARE(buttons, 2);
    // The match is exact: a label with a mnemonic mark, such as "&Yes", would fail.
    QCOMPARE(yesText, russian ? u("Да") : QStringLiteral("Yes"));
    QCOMPARE(noText, russian ? u("Нет") : QStringLiteral("No"));
    QVERIFY(noIsDefault);
  }
};

// Message boxes are widgets and need the QApplication that this macro creates.
QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
