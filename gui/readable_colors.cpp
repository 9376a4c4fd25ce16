/*
 * Colour helpers built on sRGB relative luminance. Luminance linearises each channel and weights
 * them, and ContrastRatio compares two luminances. ReadableOn and TextOn choose a colour that
 * reaches a contrast threshold against a background, and Over composites a translucent colour onto
 * an opaque one.
 */
#include "gui/readable_colors.h"

#include <algorithm>
#include <cmath>

namespace kelvash::gui {

namespace {

double Linear(double channel)
{
    // Small channel values map linearly; above 0.04045 a 2.4 power curve applies.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double Luminance(const QColor& color)
{
    const QColor c = color.toRgb();
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 offsets bound the ratio from 1 (equal colours) to 21: white on black gives
    // 1.05/0.05.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double least)
{
    if (ContrastRatio(wanted, background) >= least) return wanted;
    // The colour moves toward white if white contrasts more with the background than black does,
    // otherwise toward black.
    const bool lighten = ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background);
    const QColor hsl = wanted.toHsl();
    float hue = 0, saturation = 0, lightness = 0, alpha = 1;
    hsl.getHslF(&hue, &saturation, &lightness, &alpha);
    // Small steps, so the colour moves no further than it must.
    for (int step = 1; step <= 50; ++step) {
        // Lightening from 0.4, step 10 gives 0.4 + 0.6 × 0.2 = 0.52. Step 50 reaches lightness 1
        // or 0.
        const float l = lighten ? lightness + (1.0f - lightness) * static_cast<float>(step) / 50.0f
                                : lightness * (1.0f - static_cast<float>(step) / 50.0f);
        const QColor candidate = QColor::fromHslF(hue, saturation, l, alpha).toRgb();
        if (ContrastRatio(candidate, background) >= least) return candidate;
    }
    // Reached only if even the extreme lightness of the wanted hue misses the threshold.
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

QColor TextOn(const QColor& background, const QColor& preferred)
{
    if (ContrastRatio(preferred, background) >= kTextContrast) return preferred;
    // Unlike ReadableOn, the preferred colour is not adjusted: it is kept or replaced outright.
    return ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background) ? QColor(Qt::white)
                                                                                        : QColor(Qt::black);
}

QColor Over(const QColor& top, const QColor& bottom)
{
    const QColor t = top.toRgb(), b = bottom.toRgb();
    const double a = t.alphaF();
    // Each channel is weighted by the top colour's alpha: alpha 0.25, top 1.0 over bottom 0.0
    // gives 0.25. The result is opaque.
    const auto mix = [a](double x, double y) { return x * a + y * (1.0 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(t.redF(), b.redF())), static_cast<float>(mix(t.greenF(), b.greenF())),
                            static_cast<float>(mix(t.blueF(), b.blueF())));
}

}  // namespace kelvash::gui
