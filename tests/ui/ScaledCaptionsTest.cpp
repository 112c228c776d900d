// Every caption of both windows fits its control at the scale the test runs
// at (CTest runs it at 100 %, 150 % and 200 % through QT_SCALE_FACTOR, and at
// 125 % through QT_SCREEN_SCALE_FACTORS), in
// the built-in texts and in each shipped language, and the window font is
// the bitmap MS Sans Serif only at 100 %.

#include "support/MainWindowHarness.h"

#include "ui/languageeditor/TfrmLanguageEditor.h"
#include "ui/style/Fonts.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>

using namespace velkrin;
using namespace velkrin::testing;

namespace {

QString describe(const QWidget *widget, int needed, int room) {
  return QStringLiteral("%1 \"%2\": %3 > %4")
      .arg(widget->objectName(), widget->property("caption").toString())
      .arg(needed)
      .arg(room);
}

// The captions of window that do not fit: texts wider than their control,
// labels that run out of their parent or into a neighbouring control, tabs
// squeezed together.
QStringList clippedCaptions(const QWidget &window) {
  QStringList clipped;
  for (auto *label : window.findChildren<QLabel *>()) {
    const QFontMetrics metrics(label->font());
    const QRect needed(label->pos(), QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
    label->setProperty("caption", label->text());
    if (needed.width() > label->width())
      clipped << describe(label, needed.width(), label->width());
    if (!label->parentWidget()->rect().contains(needed))
      clipped << label->objectName() + QStringLiteral(" leaves its parent");
    for (auto *sibling : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      if (sibling != label && !sibling->isHidden() && sibling->geometry().intersects(needed))
        clipped << label->objectName() + QStringLiteral(" runs into ") + sibling->objectName();
    }
  }
  for (auto *check : window.findChildren<QCheckBox *>()) {
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = check->text();
    const QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
    const int needed = QFontMetrics(check->font()).horizontalAdvance(check->text());
    check->setProperty("caption", check->text());
    if (needed > room.width())
      clipped << describe(check, needed, room.width());
  }
  for (auto *button : window.findChildren<QPushButton *>()) {
    const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8;
    button->setProperty("caption", button->text());
    if (needed > button->width())
      clipped << describe(button, needed, button->width());
  }
  for (auto *group : window.findChildren<QGroupBox *>()) {
    const int needed = QFontMetrics(group->font()).horizontalAdvance(group->title()) + 16;
    group->setProperty("caption", group->title());
    if (needed > group->width())
      clipped << describe(group, needed, group->width());
  }
  for (auto *pages : window.findChildren<QTabWidget *>()) {
    // Tabs that do not fit side by side are squeezed and their texts cut.
    const QTabBar *tabs = pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
      const int needed = QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i));
      if (needed >= tabs->tabRect(i).width())
        clipped
            << QStringLiteral("tab \"%1\": %2 >= %3").arg(tabs->tabText(i)).arg(needed).arg(tabs->tabRect(i).width());
    }
    const int right = tabs->tabRect(tabs->count() - 1).right();
    if (right >= pages->width())
      clipped << QStringLiteral("the tabs of %1 end at %2").arg(pages->objectName()).arg(right);
  }
  return clipped;
}

} // namespace

class ScaledCaptionsTest : public QObject {
  Q_OBJECT

  // The scale QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS (one screen) asks
  // for; 1 when neither is set.
  qreal scale() const {
    qreal factor = 1.0;
    for (const char *variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
      if (qEnvironmentVariableIsSet(variable))
        factor *= qgetenv(variable).toDouble();
    }
    return factor;
  }

private slots:
  void initTestCase() {
    UseLauncherAppearance();
    QVERIFY2(qFuzzyCompare(ScreenScale(), scale()), qPrintable(QString::number(ScreenScale())));
  }

  void windowFontSuitsTheScale() {
    MainWindowHarness h;
    TfrmMain &w = h.start();
    const QFontInfo used(w.font());
    QCOMPARE(w.font().pixelSize(), 11);
    const bool bitmapFaceShipped = QFile::exists(QCoreApplication::applicationDirPath() + "/fonts/ms_sans_serif.ttf");
    if (qFuzzyCompare(scale(), 1.0)) {
      if (bitmapFaceShipped)
        QCOMPARE(used.family(), QStringLiteral("MS Sans Serif"));
    } else {
      // A scalable face: anything but the bitmap one.
      QVERIFY2(used.family().compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) != 0,
               qPrintable(used.family()));
    }
  }

  void mainWindowCaptionsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("built-in") << QString();
    QTest::newRow("English") << QStringLiteral("English.lng");
    QTest::newRow("Russian") << QStringLiteral("Russian.lng");
  }

  void mainWindowCaptionsFit() {
    QFETCH(QString, language);
    MainWindowHarness h;
    if (!language.isEmpty()) {
      h.copyShippedLanguages();
      h.writeFile(QStringLiteral("Setting.ini"),
                  QByteArray("[main]\r\nLanguage=") + (language == QStringLiteral("English.lng") ? "0" : "1") + "\r\n");
    }
    TfrmMain &w = h.start();
    QVERIFY(h.boxes.boxes.empty() || language.isEmpty());
    const QStringList clipped = clippedCaptions(w);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
  }

  void languageEditorCaptionsFit() {
    RecordingMessageBoxes boxes;
    ScriptedFileDialogs dialogs; // nothing to answer: every request is a cancel
    TfrmLanguageEditor editor(boxes, dialogs);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.font(), WindowFont());
    const QStringList clipped = clippedCaptions(editor);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
  }
};

QTEST_MAIN(ScaledCaptionsTest)
#include "ScaledCaptionsTest.moc"
