// Colours of meaning against the palette's backgrounds: kept where they
// read, a shade of the same hue where not.
#include <gtest/gtest.h>

#include <QColor>

#include "gui/readable_colors.h"

namespace kelvash::gui {
namespace {

TEST(ReadableColors, ContrastRatioEnds)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(0x42, 0x42, 0x42), QColor(0x42, 0x42, 0x42)), 1.0);
    EXPECT_NEAR(ContrastRatio(QColor(0, 109, 219), Qt::white), 4.99, 0.01);
}

TEST(ReadableColors, AMeaningsColourKeepsItsHueAndStandsOut)
{
    // Each case pairs a colour that carries a meaning with the background it is drawn on; kept
    // says the colour already reads there, so ReadableOn must hand it back unchanged.
    const struct {
        const char* what;
        QColor wanted, background;
        bool kept;
    } cases[] = {
        {"blue on the light field", QColor(0, 109, 219), QColor(0xf7, 0xf7, 0xf7), true},
        {"blue on the pale yellow of a match", QColor(0, 109, 219), QColor(255, 255, 113), true},
        {"red on a light window", QColor(Qt::red), QColor(0xef, 0xef, 0xef), true},
        {"blue on a dark field", QColor(0, 109, 219), QColor(0x42, 0x42, 0x42), false},
        {"red on a mid-dark window", QColor(Qt::red), QColor(0x4d, 0x4d, 0x4d), false},
        {"orange on a light window (nearly readable as drawn)", QColor(255, 103, 30), QColor(0xef, 0xef, 0xef), false},
        {"black text on a dark field", QColor(Qt::black), QColor(0x35, 0x35, 0x35), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor shown = ReadableOn(c.wanted, c.background);
        EXPECT_GE(ContrastRatio(shown, c.background), kMeaningContrast);
        if (c.kept) {
            EXPECT_EQ(shown, c.wanted);
            continue;
        }
        EXPECT_NE(shown, c.wanted);
        // Hue is compared only for coloured inputs, because black has no saturation and so no hue
        // for its lighter shade to keep; for the others, 2 degrees is the allowed drift.
        if (c.wanted.hslSaturation() > 0) {
            EXPECT_NEAR(shown.hslHue(), c.wanted.hslHue(), 2);
        }
        // Moved away from the background, not through it.
        EXPECT_EQ(Luminance(shown) > Luminance(c.wanted), Luminance(c.background) < 0.18);
    }
}

// TextOn keeps the palette's text colour where it reads on the fill, and otherwise falls back to
// black or white, whichever stands out; the dark navy fill with black text gets white.
TEST(ReadableColors, TextOnAColouredFill)
{
    const QColor yellow(255, 255, 113);
    EXPECT_EQ(TextOn(yellow, Qt::black), QColor(Qt::black));                 // a light palette's text stays
    EXPECT_EQ(TextOn(yellow, QColor(0xee, 0xee, 0xee)), QColor(Qt::black));  // a dark one's would vanish
    EXPECT_EQ(TextOn(QColor(0x23, 0x23, 0x23), QColor(0xee, 0xee, 0xee)), QColor(0xee, 0xee, 0xee));
    EXPECT_EQ(TextOn(QColor(0x20, 0x20, 0x60), Qt::black), QColor(Qt::white));
    // A translucent tint over the base, as painted.
    EXPECT_EQ(Over(QColor(255, 0, 0, 255), Qt::white), QColor(255, 0, 0));
    // Over composes a colour with its alpha onto the base: black at alpha 128 over white leaves
    // 255 × (1 − 128/255) ≈ 127 in each channel.
    const QColor half = Over(QColor(0, 0, 0, 128), Qt::white);
    EXPECT_NEAR(half.red(), 127, 1);
}

}  // namespace
}  // namespace kelvash::gui
