/*
 * Builds the fonts the windows use. Under a Japanese interface they are the two named Gothic
 * families at 12 pixels, with a list of Linux Japanese families tried after them; under any other
 * language they are Qt's default font. InstallFontSubstitutes registers the same list as Qt
 * substitutions, so widgets that name those families directly fall back as well. DigestFont does
 * not depend on the language.
 */
#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "translations/translate.h"

namespace kelvash::qt {

namespace {

const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kUiGothic = QStringLiteral("MS UI Gothic");

// Built anew on each call, in order of preference; the first family that is installed is used.
QStringList Substitutes()
{
    return {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), QStringLiteral("VL PGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoPGothic"),
            QStringLiteral("IPAGothic"), QStringLiteral("Droid Sans Fallback")};
}

QFont Font(const QString& family)
{
    QFont font(family);
    // setFamilies replaces the family given to the constructor, so the requested family is put
    // back at the front of the list.
    font.setFamilies(QStringList{family} + Substitutes());
    font.setPixelSize(12);
    return font;
}

}  // namespace

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(kPGothic, Substitutes());
    QFont::insertSubstitutions(kUiGothic, Substitutes());
}

namespace {

bool Japanese() { return texts::CurrentLanguage() == texts::Language::Japanese; }

}  // namespace

QFont WindowFont() { return Japanese() ? Font(kPGothic) : QFont(); }

QFont UiGothicFont() { return Japanese() ? Font(kUiGothic) : QFont(); }

QFont DigestFont(int pixelSize)
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                      QStringLiteral("VL Gothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    // Should none of the listed families exist, the hint and fixed pitch steer Qt's matching to
    // some monospace font.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace kelvash::qt
