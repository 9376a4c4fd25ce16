// Colours that carry a meaning (a match's pale yellow, the accepted file's
// blue, the status pane's red and orange, a verdict's colour) kept readable
// on whatever palette the desktop gives, light or dark: the colour as
// designed where it stands out from its background, else the same hue made
// lighter or darker until it does.
#pragma once

#include <QColor>

namespace kelvash::gui {

// Relative luminance of a colour (0 black to 1 white), as the contrast
// measure of the web's accessibility guidelines defines it.
double Luminance(const QColor& color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black
// on white.
double ContrastRatio(const QColor& a, const QColor& b);

// What a coloured text needs against its background to be read: the
// guidelines' least for large text and marks. The designed colours meet it
// on the usual light palette (the orange nearly).
inline constexpr double kMeaningContrast = 3.0;
// What plain text needs against a coloured background.
inline constexpr double kTextContrast = 4.5;

// wanted when it contrasts with background by least, else wanted's hue
// lightened (on a dark background) or darkened (on a light one) until it
// does; white or black at the end.
QColor ReadableOn(const QColor& wanted, const QColor& background, double least = kMeaningContrast);
// The text colour for a cell or field filled with background: preferred
// (the palette's text) when it reads well there, else black or white,
// whichever contrasts more.
QColor TextOn(const QColor& background, const QColor& preferred);
// A translucent colour laid over an opaque one, as painted.
QColor Over(const QColor& top, const QColor& bottom);

}  // namespace kelvash::gui
