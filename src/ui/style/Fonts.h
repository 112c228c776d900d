#pragma once

#include <QFont>

namespace velkrin {

// The window font ("MS Sans Serif", 11 pixels) and the headline font (the
// same family, 19 pixels, bold). Where MS Sans Serif is missing or has no
// face of that size, a metrically close family stands in. MS Sans Serif is a
// bitmap face: it is used only on an unscaled screen. At any other scale
// (125 %, 150 %, 200 %, from QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS or the
// screen's resolution) its letters would be drawn at their small size and
// spread apart, so a scalable face with its metrics stands in there.
QFont WindowFont();
QFont HeadlineFont();

// The same for a screen drawn at the given scale (1 at 100 %).
QFont WindowFont(qreal scale);
QFont HeadlineFont(qreal scale);

// The scale of the screen the windows open on (its device pixel ratio).
qreal ScreenScale();

// Makes the fonts shipped with the launcher (the font files in fontFolder)
// known to the application; on Linux this is where the MS Sans Serif bitmap
// face comes from.
void LoadBundledFonts(const QString &fontFolder);

} // namespace velkrin
