// The main window as its layout table gives it: every control made once, of
// its kind, at its place, with its caption; the places kept, the captions
// fitting and no controls overlapping in each language; the Tab key going
// in the table's order; the window's frame and fonts.

#include "support/Captions.h"
#include "support/MainWindowHarness.h"
#include "support/Utf8.h"

#include "ui/main/MainWindowControls.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/style/Fonts.h"
#include "ui/widgets/CompletingComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

QString nameOf(const char *name) { return QString::fromLatin1(name); }

const ControlLayout &rowAt(int index) { return MainWindowLayout()[static_cast<std::size_t>(index)]; }

const ControlLayout *rowNamed(const QString &name) {
  for (const ControlLayout &row : MainWindowLayout()) {
    if (nameOf(row.name) == name)
      return &row;
  }
  return nullptr;
}

QRect rectOf(const ControlGeometry &g) { return QRect(g.x, g.y, g.width, g.height); }

// Labels that size themselves to their text have a place but no size.
bool sizedToText(const ControlLayout &row) { return row.geometry.width == 0 && row.geometry.height == 0; }

// The page a control is on, or null for the panel beside the pages.
const ControlLayout *pageOf(const ControlLayout &row) {
  for (const ControlLayout *at = &row; at; at = rowNamed(nameOf(at->parent))) {
    if (at->kind == ControlKind::Page)
      return at;
  }
  return nullptr;
}

QStringList entriesOf(const QComboBox *box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i)
    entries << box->itemText(i);
  return entries;
}

QStringList entriesOf(const ControlLayout &row) {
  QStringList entries;
  for (const char *entry : row.entries)
    entries << u(entry);
  return entries;
}

// Siblings whose rectangles share pixels on purpose. The three switches stand
// 16 pixels apart but are 17 high: the bottom row of one, empty, lies under
// the top row of the next, also empty.
const std::pair<const char *, const char *> kOverlaps[] = {
    {"cbBuild", "cbNotCatch"},
    {"cbNotCatch", "cbPrefetch"},
};

bool overlapAllowed(const QString &a, const QString &b) {
  for (const auto &[first, second] : kOverlaps) {
    if ((a == nameOf(first) && b == nameOf(second)) || (a == nameOf(second) && b == nameOf(first)))
      return true;
  }
  return false;
}

// The named control that has the keyboard focus (an editable drop-down box
// for its edit).
QString focusedControl() {
  for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    if (rowNamed(widget->objectName()))
      return widget->objectName();
  }
  return QStringLiteral("<none>");
}

void addLanguageRows() {
  QTest::addColumn<QString>("language"); // position in the language list; empty: no languages
  QTest::newRow("built-in") << QString();
  QTest::newRow("English") << QStringLiteral("0");
  QTest::newRow("Russian") << QStringLiteral("1");
}

TfrmMain &startIn(MainWindowHarness &h, const QString &language) {
  if (!language.isEmpty()) {
    h.copyShippedLanguages();
    h.writeFile(QStringLiteral("Setting.ini"), "[main]\r\nLanguage=" + language.toLatin1() + "\r\n");
  }
  return h.start();
}

} // namespace

class MainWindowLayoutTest : public QObject {
  Q_OBJECT

  // The controls alone, as made from the table, before any settings or
  // language change them.
  QWidget bare;
  MainWindowControls bareControls;

  // A window with no settings file and no languages: the built-in texts.
  MainWindowHarness h;

private slots:
  void initTestCase() {
    UseLauncherAppearance();
    bare.setObjectName(QStringLiteral("frmMain"));
    bare.setFont(WindowFont());
    bareControls.create(&bare);
    h.start();
  }

  void window() {
    TfrmMain &w = *h.window;
    QCOMPARE(w.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Launcher Velkrin Build 2215"));
    QCOMPARE(w.size(), QSize(685, 277));
    QCOMPARE(w.minimumSize(), QSize(685, 277));
    QCOMPARE(w.maximumSize(), QSize(685, 277));
    QCOMPARE(w.pos(), QPoint(200, 11));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowSystemMenuHint);
    // The pages in the table's order, the first one showing.
    auto *pages = h.find<QTabWidget>("pcMain");
    QStringList tabs;
    for (int i = 0; i < pages->count(); ++i)
      tabs << pages->widget(i)->objectName() + QLatin1Char('=') + pages->tabText(i);
    QStringList expected;
    for (const ControlLayout &row : MainWindowLayout()) {
      if (row.kind == ControlKind::Page)
        expected << nameOf(row.name) + QLatin1Char('=') + u(row.text);
    }
    QCOMPARE(tabs, expected);
    QCOMPARE(pages->currentIndex(), 0);
  }

  void control_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < MainWindowLayout().size(); ++i)
      QTest::newRow(MainWindowLayout()[i].name) << static_cast<int>(i);
  }

  // Each control as made from its row: once, of its kind, under its parent,
  // at its place, with its initial text and state.
  void control() {
    QFETCH(int, index);
    const ControlLayout &row = rowAt(index);
    const QList<QWidget *> found = bare.findChildren<QWidget *>(nameOf(row.name));
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.front();
    const QString text = u(row.text);

    if (row.kind == ControlKind::Page) {
      auto *pages = qobject_cast<QTabWidget *>(bare.findChild<QWidget *>(nameOf(row.parent)));
      QVERIFY(pages);
      QVERIFY(pages->indexOf(widget) >= 0);
      QCOMPARE(pages->tabText(pages->indexOf(widget)), text);
      return;
    }
    QCOMPARE(widget->parentWidget()->objectName(), nameOf(row.parent));
    if (sizedToText(row)) {
      QCOMPARE(widget->pos(), QPoint(row.geometry.x, row.geometry.y));
      QCOMPARE(widget->size(), widget->sizeHint());
    } else {
      QCOMPARE(widget->geometry(), rectOf(row.geometry));
    }

    switch (row.kind) {
    case ControlKind::PageControl:
      QVERIFY(qobject_cast<QTabWidget *>(widget));
      break;
    case ControlKind::Page:
      break;
    case ControlKind::Headline: {
      auto *label = qobject_cast<QLabel *>(widget);
      QVERIFY(label);
      QCOMPARE(label->text(), text);
      QCOMPARE(label->font(), HeadlineFont());
      // Of a fixed size: a longer text in another language does not move it.
      QCOMPARE(label->minimumSize(), rectOf(row.geometry).size());
      QCOMPARE(label->maximumSize(), rectOf(row.geometry).size());
      break;
    }
    case ControlKind::Label:
    case ControlKind::RedLabel: {
      auto *label = qobject_cast<QLabel *>(widget);
      QVERIFY(label);
      QCOMPARE(label->text(), text);
      QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(Qt::red), row.kind == ControlKind::RedLabel);
      break;
    }
    case ControlKind::Edit:
    case ControlKind::PasswordEdit: {
      auto *edit = qobject_cast<QLineEdit *>(widget);
      QVERIFY(edit);
      QCOMPARE(edit->text(), text);
      QCOMPARE(edit->cursorPosition(), 0);
      QCOMPARE(edit->echoMode(), row.kind == ControlKind::PasswordEdit ? QLineEdit::Password : QLineEdit::Normal);
      break;
    }
    case ControlKind::FileLineEdit:
      QFAIL("the main window shows no line of a file to edit");
      break;
    case ControlKind::ComboBox: {
      auto *box = qobject_cast<CompletingComboBox *>(widget);
      QVERIFY(box);
      QVERIFY(box->isEditable());
      QCOMPARE(entriesOf(box), entriesOf(row));
      QCOMPARE(box->currentIndex(), row.entries.empty() ? -1 : 0);
      QCOMPARE(box->currentText(), row.entries.empty() ? text : u(row.entries.front()));
      break;
    }
    case ControlKind::DropDownList: {
      auto *list = qobject_cast<QComboBox *>(widget);
      QVERIFY(list);
      QVERIFY(!list->isEditable());
      QCOMPARE(entriesOf(list), entriesOf(row));
      break;
    }
    case ControlKind::Button: {
      auto *button = qobject_cast<QPushButton *>(widget);
      QVERIFY(button);
      QCOMPARE(button->text(), text);
      // Enter in an edit does not press a button.
      QVERIFY(!button->autoDefault());
      break;
    }
    case ControlKind::CheckBox: {
      auto *check = qobject_cast<QCheckBox *>(widget);
      QVERIFY(check);
      QCOMPARE(check->text(), text);
      QCOMPARE(check->isChecked(), row.checked);
      break;
    }
    case ControlKind::GroupBox: {
      auto *group = qobject_cast<QGroupBox *>(widget);
      QVERIFY(group);
      QCOMPARE(group->title(), text);
      break;
    }
    }
  }

  void layoutInEachLanguage_data() { addLanguageRows(); }

  // With the texts of each language in place: every control still where the
  // table puts it, every caption fitting its control, and no two controls
  // side by side running into each other.
  void layoutInEachLanguage() {
    QFETCH(QString, language);
    MainWindowHarness local;
    TfrmMain &w = startIn(local, language);
    // Without languages one box says that none could be opened; with the
    // shipped ones there is none.
    QCOMPARE(local.boxes.boxes.size(), language.isEmpty() ? size_t(1) : size_t(0));
    QStringList wrong;
    for (const ControlLayout &row : MainWindowLayout()) {
      if (row.kind == ControlKind::Page)
        continue;
      auto *widget = w.findChild<QWidget *>(nameOf(row.name));
      QVERIFY2(widget, row.name);
      const QRect expected = rectOf(row.geometry);
      if (sizedToText(row) ? widget->pos() != expected.topLeft() : widget->geometry() != expected)
        wrong << QStringLiteral("%1 moved to (%2, %3, %4 x %5)")
                     .arg(nameOf(row.name))
                     .arg(widget->x())
                     .arg(widget->y())
                     .arg(widget->width())
                     .arg(widget->height());
      for (const ControlLayout &other : MainWindowLayout()) {
        if (&other <= &row || qstrcmp(other.parent, row.parent) != 0)
          continue;
        auto *sibling = w.findChild<QWidget *>(nameOf(other.name));
        if (widget->geometry().intersects(sibling->geometry()) && !overlapAllowed(nameOf(row.name), nameOf(other.name)))
          wrong << nameOf(row.name) + QStringLiteral(" overlaps ") + nameOf(other.name);
      }
    }
    wrong << clippedCaptions(w);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
  }

  void tabOrder_data() {
    QTest::addColumn<QString>("page");
    for (const ControlLayout &row : MainWindowLayout()) {
      if (row.kind == ControlKind::Page)
        QTest::newRow(row.name) << nameOf(row.name);
    }
  }

  // With each page showing, the Tab key goes from the page control through
  // that page's controls and then the panel's in the order of the table, and
  // back to the page control.
  void tabOrder() {
    QFETCH(QString, page);
    TfrmMain &w = *h.window;
    auto *pages = h.find<QTabWidget>("pcMain");
    pages->setCurrentWidget(w.findChild<QWidget *>(page));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QStringList expected;
    for (const ControlLayout &row : MainWindowLayout()) {
      const ControlLayout *on = pageOf(row);
      if (TakesKeyboardFocus(row.kind) && (!on || nameOf(on->name) == page))
        expected << nameOf(row.name);
    }
    expected << QStringLiteral("pcMain");

    pages->setFocus(Qt::TabFocusReason);
    QStringList visited = {focusedControl()};
    while (visited.size() < expected.size()) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << focusedControl();
    }
    pages->setCurrentIndex(0);
    QCOMPARE(visited, expected);
  }

  // The texts are drawn in the faces asked for, as the font engine resolves
  // them: the window font is MS Sans Serif wherever the face can be had (it
  // ships with the launcher on Linux and comes with Windows) and the screen
  // is unscaled, in its 8-point size; the headlines are bold and 19 pixels
  // high.
  void fonts() {
    const QFontInfo window(h.window->font());
    const bool msSansSerif =
        QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")) && qFuzzyCompare(ScreenScale(), 1.0);
    const QStringList standIns = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                                  QStringLiteral("Liberation Sans")};
    if (msSansSerif) {
      QCOMPARE(window.family(), QStringLiteral("MS Sans Serif"));
      // 11-pixel letters in a 13-pixel cell; font engines give either.
      QVERIFY2(window.pixelSize() == 11 || window.pixelSize() == 13, qPrintable(QString::number(window.pixelSize())));
    } else {
      QVERIFY2(standIns.contains(window.family()), qPrintable(window.family()));
      QCOMPARE(window.pixelSize(), 11);
    }
    QVERIFY(!window.bold());

    const QFontInfo headline(h.find<QLabel>("lBuildServer")->font());
    QVERIFY2(headline.family() == QStringLiteral("MS Sans Serif") || standIns.contains(headline.family()),
             qPrintable(headline.family()));
    QVERIFY(headline.bold());
    if (QFontDatabase::isSmoothlyScalable(headline.family(), headline.styleName()))
      QCOMPARE(headline.pixelSize(), 19);
    else // a bitmap face's nearest size
      QVERIFY2(qAbs(headline.pixelSize() - 19) <= 1, qPrintable(QString::number(headline.pixelSize())));
  }
};

QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
