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
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
