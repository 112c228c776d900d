#pragma once

#include <QFont>

namespace velkrin {

// The window font ("MS Sans Serif", 11 pixels) and the headline font (the
// same family, 19 pixels, bold). Where MS Sans Serif is missing or has no
// face of that size, a metrically close family stands in.
QFont WindowFont();
QFont HeadlineFont();

// Makes the fonts shipped with the launcher (the font files in fontFolder)
// known to the application; on Linux this is where the MS Sans Serif bitmap
// face comes from.
void LoadBundledFonts(const QString &fontFolder);

} // namespace velkrin
