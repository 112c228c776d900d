#include "ui/style/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace velkrin {

namespace {

const QString kFamily = QStringLiteral("MS Sans Serif");

// Microsoft Sans Serif is the scalable successor of MS Sans Serif; Arial and
// its metric twin Liberation Sans are within a pixel or two of it.
const QStringList kStandIns = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                               QStringLiteral("Liberation Sans")};

QFont FontOf(int pixelSize, bool bold, qreal scale) {
  QFont font(kFamily);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  const QFontInfo used(font);
  // The bitmap face of 8 points has 11-pixel letters in a 13-pixel cell; a
  // face that is much smaller or larger than asked is not the one we want,
  // and on a scaled screen the bitmap face is not wanted at all.
  const bool unscaled = qFuzzyCompare(scale, 1.0);
  const bool fits =
      unscaled && used.family().compare(kFamily, Qt::CaseInsensitive) == 0 && qAbs(used.pixelSize() - pixelSize) <= 2;
  if (!fits) {
    font.setFamilies(kStandIns);
    font.setStyleHint(QFont::SansSerif);
  }
  return font;
}

} // namespace

QFont WindowFont(qreal scale) { return FontOf(11, false, scale); }

QFont HeadlineFont(qreal scale) { return FontOf(19, true, scale); }

QFont WindowFont() { return WindowFont(ScreenScale()); }

QFont HeadlineFont() { return HeadlineFont(ScreenScale()); }

qreal ScreenScale() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

void LoadBundledFonts(const QString &fontFolder) {
  const QDir fonts(fontFolder);
  for (const QString &name : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
    QFontDatabase::addApplicationFont(fonts.filePath(name));
}

} // namespace velkrin
