// The widths of the list's columns. The size column fits the widest size
// listed; the name column takes the width the other columns leave free in
// the grid; the digest column takes its algorithm's width. A width the
// user sets by dragging a column's edge wins over all of these and is kept
// in the settings file; a double click on that edge gives the column back
// to the program.
#pragma once

#include <QObject>
#include <array>
#include <string_view>

#include "core/file_rows.h"

namespace kelvash {
class TIniSettings;
}

namespace kelvash::app {

class TNextGrid;

class TColumnWidths : public QObject {
    Q_OBJECT
public:
    explicit TColumnWidths(TNextGrid* grid);

    // A width the program chooses for a column (the digest column's for an
    // algorithm): shown unless the user has set the column's width.
    void SetAutomaticWidth(int column, int width);
    // The width the user set for a column; 0 when the program chooses it.
    int UserWidth(int column) const;
    // The width the program chooses for a column, shown or not.
    int AutomaticWidth(int column) const;
    // The size and name columns fitted to the rows and the grid now.
    void Fit();

    // The user's widths as stored in section of the settings file: a
    // missing key, 0 or a value no width can be leaves the column to the
    // program.
    void Restore(const TIniSettings& settings, std::string_view section);
    // Writes the user's widths; a column stored earlier and given back to
    // the program since is written as 0.
    void Store(TIniSettings& settings, std::string_view section) const;

    // The settings file's key of a column's width.
    static const char* SettingsKey(int column);
    // Widths outside these are not taken from the settings file.
    static constexpr int kLeastWidth = 16;
    static constexpr int kMostWidth = 8192;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SectionResized(int column, int oldWidth, int newWidth);
    void EdgeDoubleClicked(int column);
    // The widest size text of rows first to last, as a column width.
    int SizeWidthOf(int first, int last) const;
    void SizesChanged(int first, int last);
    void SizesReset();
    // Shows width in column unless the user has set it.
    void Apply(int column, int width);

    TNextGrid* grid_;
    // The two viewports watched, kept apart from the grid: the filter also
    // sees their events while the grid is being destroyed, when it is no
    // grid any more.
    const QObject* headerViewport_ = nullptr;
    const QObject* gridViewport_ = nullptr;
    std::array<int, kColumnCount> user_{};       // 0: the program's width
    std::array<int, kColumnCount> automatic_{};  // the program's width
    int sizeFit_ = 0;        // what the sizes listed need
    bool dragging_ = false;  // a mouse button is down on the header
    bool applying_ = false;  // the program is resizing a column
};

}  // namespace kelvash::app
