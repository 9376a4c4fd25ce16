#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kelvash::qt {

namespace {

const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kUiGothic = QStringLiteral("MS UI Gothic");

QStringList Substitutes()
{
    return {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), QStringLiteral("VL PGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoPGothic"),
            QStringLiteral("IPAGothic"), QStringLiteral("Droid Sans Fallback")};
}

QFont Font(const QString& family)
{
    QFont font(family);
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

QFont WindowFont() { return Font(kPGothic); }

QFont UiGothicFont() { return Font(kUiGothic); }

}  // namespace kelvash::qt
