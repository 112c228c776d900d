// What a one-line field takes from the clipboard, a drop and the program.

#include "ui/widgets/OneLineField.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace velkrin;

// Checks the rule that KeepOnOneLine puts on a line edit: line breaks at either end of incoming
// text vanish, and a break inside becomes one blank. A table runs each row through put(), which
// delivers the text by paste, drop or insert, and then looks at the text, the cursor and every
// change signal. The other tests cover a password field, a drop-down box's inner field, and
// ShowAsFound, which may show a name that holds a line break.
class OneLineFieldTest : public QObject {
  Q_OBJECT

  enum class Way { Paste, Drop, Insert };

  static void put(QLineEdit &field, Way way, const QString &text) {
    switch (way) {
    case Way::Paste:
      QApplication::clipboard()->setText(text);
      field.paste();
      break;
    case Way::Drop: {
      // The events keep only a pointer to this data, so it has to outlive both of them.
      QMimeData data;
      data.setText(text);
      // At the end of the field's text.
      const QPointF at(field.width() - 2, field.height() / 2); // NOLINT(bugprone-integer-division): a whole pixel
      // A drop is preceded by a drag entering the widget, so the field gets both events in that
      // order.
      QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&field, &enter);
      QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&field, &drop);
      break;
    }
    case Way::Insert:
      field.insert(text);
      break;
    }
  }

private slots:
  void takesOneLine_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    // The table carries the way as an int; takesOneLine turns it back with Way(way).
    const int paste = int(Way::Paste), drop = int(Way::Drop), insert = int(Way::Insert);
    QTest::newRow("an address copied with its line end") << paste << "" << 0 << "127.0.0.1\n"
                                                         << "127.0.0.1" << 9;
    QTest::newRow("two lines pasted") << paste << "" << 0 << "Bob\nSmith"
                                      << "Bob Smith" << 9;
    // CR LF counts as one break: the inner pair gives one blank, not two, and the outer pairs give
    // nothing, which leaves nine characters.
    QTest::newRow("Windows line ends") << paste << "" << 0 << "\r\nBob\r\nSmith\r\n"
                                       << "Bob Smith" << 9;
    QTest::newRow("into the middle") << paste << "ab" << 1 << "x\n"
                                     << "axb" << 2;
    // The cursor ends behind the inserted text: it stood at 1 and "x y" is three characters long,
    // so it is at 4.
    QTest::newRow("inside a paste into the middle") << paste << "ab" << 1 << "x\ny"
                                                    << "ax yb" << 4;
    // Only the incoming text is cleaned. A lone line break adds nothing, and the blank already in
    // the field is not touched.
    QTest::newRow("the field's own text stays") << paste << "a b" << 3 << "\n"
                                                << "a b" << 3;
    QTest::newRow("dropped") << drop << "" << 0 << "Bob\nSmith\n"
                             << "Bob Smith" << 9;
    // A lone CR is a line break as well, and QLineEdit::insert is held to the same rule as the
    // clipboard.
    QTest::newRow("put in by the program") << insert << "x" << 1 << "\ry\r"
                                           << "xy" << 2;
  }

  void takesOneLine() {
    QFETCH(int, way);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);

    QLineEdit field(before);
    KeepOnOneLine(&field);
    // A new QLineEdit has its cursor at the end of its text, so the rows that insert into the
    // middle must move it.
    field.setCursorPosition(cursor);
    // Made after the field has its first text, so it records only the changes that put() causes.
    QSignalSpy changes(&field, &QLineEdit::textChanged);
    put(field, Way(way), text);
    QCOMPARE(field.text(), after);
    QCOMPARE(field.cursorPosition(), cursorAfter);
    // Nobody listening ever sees the line break.
    for (const QList<QVariant> &change : changes)
      QVERIFY2(!change.at(0).toString().contains(QLatin1Char('\n')), qPrintable(change.at(0).toString()));
  }

  void aPasswordFieldToo() {
    QLineEdit field;
    field.setEchoMode(QLineEdit::Password);
    KeepOnOneLine(&field);
    put(field, Way::Paste, QStringLiteral("secret\r\n"));
    // text() gives the real characters and not the mask, so a line end left in the password would
    // show here.
    QCOMPARE(field.text(), QStringLiteral("secret"));
  }

  // The editable drop-down boxes take a pasted map name as typed text.
  void aDropDownBoxField() {
    CompletingComboBox box;
    box.addItems({QStringLiteral("mp_exp_bath"), QStringLiteral("testers_mp_pool")});
    KeepOnOneLine(box.lineEdit());
    // The first item added became the current one, so the paste has to replace "mp_exp_bath".
    box.lineEdit()->selectAll();
    put(*box.lineEdit(), Way::Paste, QStringLiteral("testers_mp_pool\n"));
    QCOMPARE(box.currentText(), QStringLiteral("testers_mp_pool"));
    QVERIFY(!box.lineEdit()->text().contains(QLatin1Char('\n')));
  }

  // A folder name from the file system is shown as it is named, and editing
  // elsewhere in it keeps it.
  void aFolderShownAsFound() {
    QLineEdit field;
    KeepOnOneLine(&field);
    ShowAsFound(&field, QStringLiteral("/games/a\nb"));
    QCOMPARE(field.text(), QStringLiteral("/games/a\nb"));
    field.end(false);
    field.insert(QStringLiteral("c"));
    QCOMPARE(field.text(), QStringLiteral("/games/a\nbc"));
    // The rule still holds for what comes after.
    put(field, Way::Paste, QStringLiteral("\nd"));
    // The break at the start of the pasted text is dropped although it lands in the middle of the
    // field, while the one that came with the folder name stays.
    QCOMPARE(field.text(), QStringLiteral("/games/a\nbcd"));
  }
};

QTEST_MAIN(OneLineFieldTest)
#include "OneLineFieldTest.moc"
