/*
 * Sets the application-wide look: style, bundled fonts, combo box and window accessibility hooks,
 * then the default font.
 */
#include "ui/style/Appearance.h"

#include "platform/qt/BaseStyle.h"

#include "ui/style/Fonts.h"
#include "ui/widgets/AccessibleWindows.h"
#include "ui/widgets/LabelledComboBoxes.h"

#include <QApplication>
#include <QProxyStyle>

namespace velkrin {

namespace {

class LauncherStyle final : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing)
      return 4;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

} // namespace

void ApplyLauncherAppearance(const QString &fontFolder) {
  // QApplication owns the style, and the proxy owns its base.
  QApplication::setStyle(new LauncherStyle(LauncherBaseStyle()));
  LoadBundledFonts(fontFolder);
  InstallLabelledComboBoxes();
  InstallAccessibleWindows();
  QApplication::setFont(WindowFont());
}

} // namespace velkrin
