// ImgList1 (tool bar, menus, buttons) and ImgList2 (file types and status
// glyphs): 16 x 16 pictures drawn from the SVGs in the program's resources.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <vector>

namespace kelvash::gui {

class TImageList {
public:
    // The pictures <prefix>_00.svg ... of the resources, count of them.
    TImageList(const QString& prefix, int count);

    int Count() const { return static_cast<int>(icons_.size()); }
    // The picture at index; an empty icon outside the list.
    QIcon Icon(int index) const;
    // The picture drawn at size x size device-independent pixels for the
    // device pixel ratio given.
    QPixmap Pixmap(int index, int size = 16, qreal devicePixelRatio = 1.0) const;

private:
    std::vector<QIcon> icons_;
};

const TImageList& ImgList1();  // 18 pictures
const TImageList& ImgList2();  // 26 pictures

// Pictures of ImgList1 by use.
namespace img1 {
inline constexpr int ClearList = 0, Quit = 1, OpenFiles = 2, OpenFilesHot = 3, Clipboard = 4,
                     PictureColumn = 5, Settings = 6, DeleteRow = 7, Details = 8, Version = 9,
                     TextDocument = 10, SaveFile = 11, CheckAll = 12, UncheckAll = 13, Compare = 14,
                     OutputChecked = 15, StayOnTop = 16, Program = 17;
}

}  // namespace kelvash::gui
