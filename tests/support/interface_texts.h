// What the language tests read from a window: every text a person sees in
// it, and the texts that do not fit the widget that shows them.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/qt/interface_language.h"

namespace kelvash::test {

// Runs each test of Fixture (a fixture that makes the application object
// in its SetUp) once in Japanese and once in English.
template <class Fixture>
class InEachLanguage : public Fixture, public ::testing::WithParamInterface<texts::Language> {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        qt::UseInterfaceLanguage(this->GetParam());
    }
    void TearDown() override
    {
        Fixture::TearDown();
        qt::TakeOutInterfaceLanguage();
    }
    bool English() const { return this->GetParam() == texts::Language::English; }
};

inline auto BothLanguages() { return ::testing::Values(texts::Language::Japanese, texts::Language::English); }

inline std::string LanguageName(const ::testing::TestParamInfo<texts::Language>& info)
{
    return info.param == texts::Language::English ? "English" : "Japanese";
}

// Whether text holds a Japanese character (kana, kanji, full-width forms).
inline bool HasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

inline void AddMenuTexts(const QList<QAction*>& actions, QStringList& out)
{
    for (const QAction* a : actions) {
        out << a->text() << a->toolTip();
        if (a->menu()) {
            out << a->menu()->title();
            AddMenuTexts(a->menu()->actions(), out);
        }
    }
}

// The window title, captions, hints, labels, field texts and menu items of
// window and its children.
inline QStringList VisibleTexts(QWidget& window)
{
    QStringList out{window.windowTitle()};
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        out << w->toolTip();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) out << b->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) out << g->title();
        if (const auto* l = qobject_cast<const QLabel*>(w)) out << l->text();
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) out << e->text() << e->placeholderText();
        if (const auto* m = qobject_cast<const QMenuBar*>(w)) AddMenuTexts(m->actions(), out);
        if (const auto* m = qobject_cast<const QMenu*>(w)) AddMenuTexts(m->actions(), out);
    }
    out.removeAll(QString());
    return out;
}

// The one-line captions of the shown buttons and labels that are wider
// than their widget ("text (width > widget width)"): they would be cut.
inline QStringList CutTexts(QWidget& window)
{
    QStringList cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QString text;
        int room = w->width();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            text = b->text();
            if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
            if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) room -= 18;
        } else if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull()) {
            text = l->text();
        }
        text.remove(QLatin1Char('&'));
        if (text.isEmpty() || text.contains(QLatin1Char('\n'))) continue;
        const int need = w->fontMetrics().horizontalAdvance(text);
        if (need > room) cut << QStringLiteral("%1 (%2 > %3)").arg(text).arg(need).arg(room);
    }
    return cut;
}

}  // namespace kelvash::test
