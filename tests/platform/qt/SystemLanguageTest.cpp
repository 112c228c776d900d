// A Russian player's system: the message boxes and Qt's own dialogs speak
// Russian. Run with a Russian locale (LANG=ru_RU.UTF-8).

#include "platform/qt/SystemLanguage.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFileDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "support/Utf8.h"
#include "support/WhenModal.h"

using namespace velkrin;

namespace {

using velkrin::testing::u;

} // namespace

// The dialogs here are modal, so each test that opens one sets a WhenModal callback first. The
// callback notes the texts and closes the dialog, and the comparisons follow once the blocked call
// returns.
class SystemLanguageTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // The expected words are Russian, so this locale is a precondition: when initTestCase fails,
    // Qt Test runs none of the test functions.
    QCOMPARE(QLocale::system().language(), QLocale::Russian);
    // As the launcher does at its start.
    QVERIFY2(InstallQtTranslations(*QCoreApplication::instance(), QtTranslationFolders()),
             qPrintable(QtTranslationFolders().join(QStringLiteral(", "))));
  }

  void messageBoxesSayThePlatformsWords_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("error") << "error" << u("Ошибка");
    QTest::newRow("information") << "information" << u("Информация");
  }

  void messageBoxesSayThePlatformsWords() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QString seenTitle;
    QStringList seenButtons;
    velkrin::testing::WhenModal([&](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      QVERIFY(box);
      // The title and the button texts are copied out now, as the box may be gone by the time they
      // are compared.
      seenTitle = box->windowTitle();
      for (QAbstractButton *button : box->buttons())
        seenButtons << button->text();
      // Clicking OK ends the box, which lets error or information return below.
      box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxes boxes;
    if (kind == "error")
      boxes.error(nullptr, u("Ошибка открытия файла /x"));
    else
      boxes.information(nullptr, u("Укажите папку куда нужно распаковывать"));
    QCOMPARE(seenTitle, title);
    // The Russian word, in Cyrillic letters, as a Russian system writes it.
    QCOMPARE(seenButtons, QStringList{u("ОК")});
  }

  void qtDialogsSpeakTheSystemsLanguage() {
    QStringList seenButtons;
    velkrin::testing::WhenModal([&](QWidget *modal) {
      auto *dialog = qobject_cast<QFileDialog *>(modal);
      QVERIFY(dialog);
      auto *buttons = dialog->findChild<QDialogButtonBox *>();
      QVERIFY(buttons);
      for (QAbstractButton *button : buttons->buttons())
        seenButtons << button->text();
      // Rejecting stands for Cancel, so openFile must come back with no file, which the negated
      // check below asks for.
      dialog->reject();
    });
    QtFileDialogs dialogs;
    const FileDialogRequest request{u("Языковые файлы"), QStringLiteral("*.lng"), QString(), QStringLiteral("lng"),
                                    QString()};
    QVERIFY(!dialogs.openFile(nullptr, request));
    // Only the presence of the words is asked, not the number or order of the buttons. The
    // ampersand in the second word is Qt's mnemonic mark and part of the button's text, so it must
    // match too.
    QVERIFY2(seenButtons.contains(u("Отмена")), qPrintable(seenButtons.join(QStringLiteral(", "))));
    QVERIFY2(seenButtons.contains(u("&Открыть")), qPrintable(seenButtons.join(QStringLiteral(", "))));
  }
};

QTEST_MAIN(SystemLanguageTest)
#include "SystemLanguageTest.moc"
