// Every caption of both windows fits its control at the scale the test runs
// at (CTest runs it at 100 %, 150 % and 200 % through QT_SCALE_FACTOR, and at
// 125 % through QT_SCREEN_SCALE_FACTORS; the Windows test run under Wine at
// 150 % and 200 % through Wine's screen resolution), in
// the built-in texts and in each shipped language, and the window font is
// the bitmap MS Sans Serif only at 100 %.

#include "support/Captions.h"
#include "support/MainWindowHarness.h"

#include "ui/languageeditor/TfrmLanguageEditor.h"
#include "ui/style/Fonts.h"

#include <QFontInfo>

using namespace velkrin;
using namespace velkrin::testing;

class ScaledCaptionsTest : public QObject {
  Q_OBJECT

  // The scale QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS (one screen) asks
  // for, or VELKRIN_SCREEN_SCALE when the screen's resolution gives it (the
  // Windows test run sets Wine's); 1 when none is set.
  qreal scale() const {
    qreal factor = 1.0;
    for (const char *variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "VELKRIN_SCREEN_SCALE"}) {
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
