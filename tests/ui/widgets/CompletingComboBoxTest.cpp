// Typing into the editable drop-down boxes.

#include "ui/widgets/CompletingComboBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

using namespace velkrin;

// Types, pastes and chooses in a box of four fixed entries and checks three things that must
// agree: the current index, the text and the highlighted rest. Typing is driven by a table, where
// each row replaces the selected text key by key and then deletes. Pasting and choosing from the
// list have tests of their own, because neither may behave like typing.
class CompletingComboBoxTest : public QObject {
  Q_OBJECT

  static void fill(CompletingComboBox &box) {
    // The order matters: the rows name entries by position, and "t" must stop at position 1, the
    // first of three that begin with it.
    box.addItems({"mp_exp_bath", "testers_mp_factory", "testers_mp_pool", "testers_mp_railroad"});
    box.setCurrentIndex(0);
  }

private slots:
  void typing_data() {
    QTest::addColumn<QString>("typed");  // typed after the text was selected whole
    QTest::addColumn<int>("backspaces"); // then this many backspaces
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("highlighted");

    QTest::newRow("a prefix completes to the first entry") << "t" << 0 << 1 << "testers_mp_factory"
                                                           << "esters_mp_factory";
    QTest::newRow("typing on follows the entries") << "testers_mp_p" << 0 << 2 << "testers_mp_pool"
                                                   << "ool";
    QTest::newRow("the whole entry") << "testers_mp_railroad" << 0 << 3 << "testers_mp_railroad"
                                     << "";
    // The completed text takes the entry's own letter case. Twelve characters are typed, so the
    // seven after them, "ailroad", are highlighted.
    QTest::newRow("letter case aside") << "TESTERS_MP_R" << 0 << 3 << "testers_mp_railroad"
                                       << "ailroad";
    QTest::newRow("a text that begins no entry") << "testers_x" << 0 << -1 << "testers_x"
                                                 << "";
    QTest::newRow("one character too many") << "mp_exp_bathx" << 0 << -1 << "mp_exp_bathx"
                                            << "";
    // Backspace removes the highlighted rest first, then a character.
    QTest::newRow("deleting leaves no entry") << "testers_mp_p" << 2 << -1 << "testers_mp_"
                                              << "";
    // The text equals entry 0 again, yet the index stays -1: deleting never selects, even on an
    // exact match.
    QTest::newRow("deleting back to an entry's text") << "mp_exp_bathx" << 1 << -1 << "mp_exp_bath"
                                                      << "";
  }

  void typing() {
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QString, highlighted);

    CompletingComboBox box;
    fill(box);
    box.show();
    // The first key replaces the entry that fill() selected; without this the typed text would be
    // added to "mp_exp_bath".
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, typed);
    for (int i = 0; i < backspaces; ++i)
      QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.currentIndex(), position);
    QCOMPARE(box.currentText(), text);
    QCOMPARE(box.lineEdit()->selectedText(), highlighted);

    // Leaving the box changes nothing: typed text never selects an entry.
    QMetaObject::invokeMethod(box.lineEdit(), "editingFinished");
    QCOMPARE(box.currentIndex(), position);
    // An editable QComboBox can add unknown text to its list; the count shows that this one did
    // not.
    QCOMPARE(box.count(), 4);
  }

  // "testers" begins three entries, so typing it would complete to the first of them. Pasted, it
  // stays as it is and selects nothing.
  void pastingIsNotTyping() {
    CompletingComboBox box;
    fill(box);
    QGuiApplication::clipboard()->setText(QStringLiteral("testers"));
    box.lineEdit()->selectAll();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.currentText(), QStringLiteral("testers"));
    QCOMPARE(box.currentIndex(), -1);
  }

  void choosingFromTheListSelects() {
    CompletingComboBox box;
    fill(box);
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, QStringLiteral("zz"));
    // The box must be without an entry first, so that the choice below has both the index and the
    // text to bring back.
    QCOMPARE(box.currentIndex(), -1);
    box.setCurrentIndex(1); // as a click in the drop-down list does
    QCOMPARE(box.currentText(), QStringLiteral("testers_mp_factory"));
  }
};

QTEST_MAIN(CompletingComboBoxTest)
#include "CompletingComboBoxTest.moc"
