// The panes of the status bar: the text pane StaText1 (can blink), the
// progress pane Prog1 (percentage over a bar from lime to teal in five
// segments) and the glyph pane Grf1 (one picture of ImgList2).
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace kelvash::gui {

class TStatusText : public QFrame {
    Q_OBJECT
public:
    explicit TStatusText(QWidget* parent = nullptr);

    // The text shown now: a run's text while one covers the pane's own.
    QString Text() const { return runText_ ? *runText_ : text_; }
    // The pane's own text; shown at once, over a run's text. A text too
    // long for the pane loses its end.
    void SetText(const QString& text);
    // A path too long for the pane loses the middle of its folders: its
    // start and its file name (the part that tells which file) stay.
    void SetPath(const QString& path);

    // A text about a digest run (its progress, how it ended), shown over the
    // pane's own text, which stays beneath: what is set while a run goes on
    // is what the pane shows when the run's text ends, so a path clicked or
    // a scope changed meanwhile is not lost.
    // A run begins: the text of the last one (how it ended) goes.
    void BeginRun();
    // The progress leaves a text of the pane's own set since the run began
    // readable for kHoldOwnMs before it covers it again. Given shorter
    // forms after the whole text, the pane draws the first that fits.
    void ShowProgress(const QString& text) { ShowProgress(QStringList{text}); }
    void ShowProgress(const QStringList& forms);
    void ShowRunText(const QString& text);
    // The pane's own text again.
    void EndRunText();
    bool RunTextShown() const { return runText_.has_value(); }
    static constexpr int kHoldOwnMs = 2000;
    static constexpr int kMinimumWidth = 120;
    // The pane's own text, also while a run's text covers it.
    QString OwnText() const { return text_; }
    // The text as the pane draws it at its present width.
    QString ShownText() const;
    // The text's colour; an invalid colour is the palette's.
    void SetTextColor(const QColor& color);
    QColor TextColor() const;
    // While blinking, the text turns red and back to its colour every half
    // second.
    void SetBlinking(bool on);
    bool Blinking() const { return timer_.isActive(); }
    // The colour the text is drawn in now: red or the text's colour, made
    // readable on the pane's background.
    QColor ShownColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextRect() const;

    QString text_;
    bool isPath_ = false;
    std::optional<QString> runText_;
    QStringList runShorter_;  // shorter forms of the run's text, longest first
    QElapsedTimer ownSet_;  // since the pane's own text was set during a run
    QColor color_;
    QTimer timer_;
    bool red_ = false;  // the red half of a blink
};

class TProgressPane : public QFrame {
    Q_OBJECT
public:
    explicit TProgressPane(QWidget* parent = nullptr);

    int Percent() const { return percent_; }
    // Sets the percentage (clamped to 0 to 100) and repaints at once, also
    // while a long command holds the event loop.
    void SetPercent(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
};

class TGlyphPane : public QFrame {
    Q_OBJECT
public:
    explicit TGlyphPane(QWidget* parent = nullptr);

    int Picture() const { return picture_; }
    void SetPicture(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int picture_ = -1;
};

}  // namespace kelvash::gui
