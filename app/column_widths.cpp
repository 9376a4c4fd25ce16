/*
 * Keeps two widths for each column and decides which one is shown. user_ holds a width from a
 * header drag, where 0 means none, and automatic_ holds the program's choice. Apply shows a
 * program width only in a column that has no user width. Fit sets the size column from sizeFit_
 * and stretches the name column over what the other visible columns leave. Model signals update
 * sizeFit_, and the event filter on the two viewports tracks drags and resizes. applying_ marks
 * resizes the program makes, so SectionResized does not take them as the user's. Restore and Store
 * move the user widths to and from the settings file.
 */
#include "app/column_widths.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/file_list_model.h"
#include "app/grid_delegate.h"
#include "app/next_grid.h"
#include "core/list_exports.h"
#include "core/settings_file.h"

namespace kelvash::app {

namespace {

// Room beside the text: the grid's line at the cell's right edge and a
// pixel on either side, so that the widest size is never elided.
constexpr int kSizeRoom = 2 * kCellTextMargin + 3;

}  // namespace

// automatic_ starts from each column's default width in ListColumns, and user_ starts all zero, so
// at first every column belongs to the program.
TColumnWidths::TColumnWidths(TNextGrid* grid) : QObject(grid), grid_(grid)
{
    for (const ListColumn& column : ListColumns())
        automatic_[static_cast<size_t>(column.index)] = column.width;

    QHeaderView* header = grid->horizontalHeader();
    // Kept only to compare addresses in eventFilter; they are never dereferenced.
    headerViewport_ = header->viewport();
    gridViewport_ = grid->viewport();
    header->viewport()->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, &TColumnWidths::SectionResized);
    // The view would fit the column to the rows in sight; here a double
    // click on an edge gives the column back to the program.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, grid, nullptr);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this, &TColumnWidths::EdgeDoubleClicked);

    QAbstractItemModel* model = grid->FileModel();
    // A reset or a removal may take away the widest size, so these rescan every row and can also
    // narrow the column.
    connect(model, &QAbstractItemModel::modelReset, this, &TColumnWidths::SizesReset);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TColumnWidths::SizesReset);
    // Inserted rows can only widen the size column, so only the new rows are measured.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { SizesChanged(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // Only a change whose column range covers the size column can alter a size text.
                if (topLeft.column() > clSize || bottomRight.column() < clSize) return;
                // An empty role list means every role changed, so it is measured too.
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)) return;
                SizesChanged(topLeft.row(), bottomRight.row());
            });
}

int TColumnWidths::UserWidth(int column) const
{
    // A column out of range reads as 0, the same as a column with no user width.
    if (column < 0 || column >= kColumnCount) return 0;
    return user_[static_cast<size_t>(column)];
}

int TColumnWidths::AutomaticWidth(int column) const
{
    if (column < 0 || column >= kColumnCount) return 0;
    return automatic_[static_cast<size_t>(column)];
}

void TColumnWidths::SetAutomaticWidth(int column, int width)
{
    if (column < 0 || column >= kColumnCount) return;
    automatic_[static_cast<size_t>(column)] = width;
    Apply(column, width);
    Fit();
}

void TColumnWidths::Apply(int column, int width)
{
    // A user width always wins. Skipping an equal width avoids a needless sectionResized.
    if (user_[static_cast<size_t>(column)] > 0 || grid_->columnWidth(column) == width) return;
    // Set around the resize so that SectionResized ignores the signal it raises.
    applying_ = true;
    grid_->setColumnWidth(column, width);
    applying_ = false;
}

void TColumnWidths::Fit()
{
    // The size column is never narrower than its default. For example, a default of 80 and sizes
    // needing 64 give 80.
    automatic_[clSize] = std::max(ListColumns()[clSize].width, sizeFit_);
    Apply(clSize, automatic_[clSize]);

    // The name column fills what the others leave of the grid's width; the
    // width the user gave it is its least.
    const QHeaderView* header = grid_->horizontalHeader();
    int others = 0;
    for (int c = 0; c < kColumnCount; ++c)
        if (c != clName && !header->isSectionHidden(c)) others += header->sectionSize(c);
    const int least = user_[clName] > 0 ? user_[clName] : automatic_[clName];
    // For example, with a viewport of 600, others of 250 and a least of 120, the name column gets
    // 350. A 300-wide viewport gives max(120, 50) = 120.
    const int width = std::max(least, grid_->viewport()->width() - others);
    if (grid_->columnWidth(clName) == width) return;
    applying_ = true;
    grid_->setColumnWidth(clName, width);
    applying_ = false;
}

int TColumnWidths::SizeWidthOf(int first, int last) const
{
    const FileTable& table = grid_->FileModel()->Table();
    first = std::max(first, 0);
    // Clamped to the table. On an empty table last is -1, so the method returns 0.
    last = std::min(last, table.RowCount() - 1);
    if (first > last) return 0;
    // Sizes are digits: their advances once, then a sum per text, so that
    // a list of many rows is measured at once.
    const QFontMetricsF metrics(grid_->font());
    std::array<qreal, 10> digit{};
    // The ten digit advances are measured once per call, not once per character.
    for (int d = 0; d < 10; ++d) digit[static_cast<size_t>(d)] = metrics.horizontalAdvance(QChar(u'0' + d));
    qreal widest = 0;
    for (int r = first; r <= last; ++r) {
        const std::string& size = table.Row(r).size;
        qreal w = 0;
        for (const char ch : size)
            w += ch >= '0' && ch <= '9' ? digit[static_cast<size_t>(ch - '0')]
                                        : metrics.horizontalAdvance(QLatin1Char(ch));
        widest = std::max(widest, w);
    }
    // For example, a widest text of 41.3 gives 42 plus kSizeRoom. If every size text is empty it
    // returns 0, and Fit falls back to the default width.
    return widest > 0 ? static_cast<int>(std::ceil(widest)) + kSizeRoom : 0;
}

void TColumnWidths::SizesChanged(int first, int last)
{
    // Only grows here; the column narrows only through SizesReset.
    sizeFit_ = std::max(sizeFit_, SizeWidthOf(first, last));
    Fit();
}

void TColumnWidths::SizesReset()
{
    sizeFit_ = SizeWidthOf(0, grid_->FileModel()->Table().RowCount() - 1);
    Fit();
}

void TColumnWidths::SectionResized(int column, int, int newWidth)
{
    // Drops resizes made by Apply, Fit or Restore, and any out-of-range section.
    if (applying_ || column < 0 || column >= kColumnCount) return;
    // Only a drag on the header is the user's; the name column makes room
    // when the drag ends, not under the pointer.
    if (dragging_) {
        // Only records the width. Fit waits for the mouse release in eventFilter, so the name
        // column does not move under the pointer.
        user_[static_cast<size_t>(column)] = newWidth;
        return;
    }
    // Any other resize of a column that is not the name column re-fits the name column. A resize
    // of the name column itself is left as it is.
    if (column != clName) Fit();
}

void TColumnWidths::EdgeDoubleClicked(int column)
{
    if (column < 0 || column >= kColumnCount) return;
    // Clearing the user width first is what lets Apply show the automatic width.
    user_[static_cast<size_t>(column)] = 0;
    Apply(column, automatic_[static_cast<size_t>(column)]);
    Fit();
}

bool TColumnWidths::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == headerViewport_) {
        // dragging_ spans the time from a press to a release anywhere on the header viewport.
        if (event->type() == QEvent::MouseButtonPress) dragging_ = true;
        if (event->type() == QEvent::MouseButtonRelease) {
            dragging_ = false;
            // Once the drag ends, the name column takes up or gives back the room.
            Fit();
        }
    } else if (watched == gridViewport_ && event->type() == QEvent::Resize) {
        Fit();
    }
    // Events are passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

const char* TColumnWidths::SettingsKey(int column)
{
    static constexpr const char* kKeys[kColumnCount] = {"CHKWIDTH", "ICONWIDTH", "NAMEWIDTH", "HASHWIDTH",
                                                        "SIZEWIDTH"};
    // A column out of range has no key and gives nullptr.
    return column >= 0 && column < kColumnCount ? kKeys[column] : nullptr;
}

void TColumnWidths::Restore(const TIniSettings& settings, std::string_view section)
{
    for (int c = 0; c < kColumnCount; ++c) {
        const int width = settings.ReadInteger(section, SettingsKey(c), 0);
        // A missing key reads as 0 and fails the range check, so the column stays the program's.
        if (width < kLeastWidth || width > kMostWidth) continue;
        user_[static_cast<size_t>(c)] = width;
        // Set directly rather than through Apply, which skips columns that have a user width.
        applying_ = true;
        grid_->setColumnWidth(c, width);
        applying_ = false;
    }
    Fit();
}

void TColumnWidths::Store(TIniSettings& settings, std::string_view section) const
{
    // A default that tells a missing key apart from one that is present.
    static const std::string kMissing("\x01");
    for (int c = 0; c < kColumnCount; ++c) {
        const int width = user_[static_cast<size_t>(c)];
        // A column the user never set is written only if a key for it already exists. That key is
        // then overwritten with 0, so a column given back to the program is not restored later.
        if (width > 0 || settings.ReadString(section, SettingsKey(c), kMissing) != kMissing)
            settings.WriteInteger(section, SettingsKey(c), width);
    }
}

}  // namespace kelvash::app
