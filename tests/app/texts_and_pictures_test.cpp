// The application's title, the error box's text, the paths of a drop and
// the pictures of the two image lists.
#include <QImage>
#include <QMimeDatabase>
#include <QMimeData>
#include <QUrl>

#include "gui/image_lists.h"
#include "platform/qt/application_texts.h"
#include "platform/qt/dropped_paths.h"
#include "platform/qt/file_type.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// The title is the name up to its first dot, with the first letter raised and the rest lowered. So
// "KELVASH.bin" gives "Kelvash", "my.prog.exe" gives "My", and a name that starts with a dot has
// nothing before it and gives an empty title.
TEST(ApplicationTitle, FromTheProgramFileName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"kelvash", "Kelvash"}, {"KELVASH.bin", "Kelvash"}, {"my.prog.exe", "My"},
        {"kELVASH-2", "Kelvash-2"}, {".hidden", ""}, {"", ""},
    };
    for (const auto& [file, title] : cases)
        EXPECT_EQ(qt::ApplicationTitle(QString::fromUtf8(file)), QString::fromUtf8(title)) << file;
}

// The full stop is added only when the last character's code is above that of '.'. "/" and letters
// are, so "path/" gets one; ")" and "%" are below it and "." is equal, so those texts stay as they
// are, and an empty text stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersThatSortAfterIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ファイルが見つかりません", "ファイルが見つかりません."},
        {"I/O エラー (32)", "I/O エラー (32)"},
        {"Disk full", "Disk full."},
        {"Done.", "Done."},
        {"100%", "100%"},
        {"path/", "path/."},
        {"", ""},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(qt::ErrorBoxText(QString::fromUtf8(message)), QString::fromUtf8(text)) << message;
}

TEST(DroppedPaths, LocalFilesInOrderAsBytes)
{
    QMimeData data;
    data.setUrls({QUrl::fromEncoded("file:///tmp/caf%E9/x%20y%2C%25.txt"), QUrl("http://host/a"),
                  QUrl::fromEncoded("file://localhost/tmp/b"), QUrl::fromEncoded("file://elsewhere/tmp/c"),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/日本.txt"))});
    // Only file URLs with no host or with localhost are kept, in drop order. Percent escapes
    // become the raw bytes they name, not UTF-8, while a path given as Unicode comes back as its
    // UTF-8 bytes.
    EXPECT_EQ(qt::LocalPathsOf(data), (std::vector<std::string>{"/tmp/caf\xE9/x y,%.txt", "/tmp/b",
                                                                 "/tmp/\xE6\x97\xA5\xE6\x9C\xAC.txt"}));
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a"));
    // Plain text shaped like a path is not a drop of files.
    EXPECT_TRUE(qt::LocalPathsOf(text).empty());
}

TEST(FileType, NamesFromTheMimeDatabaseAndOurIconWithoutATheme)
{
    App();
    const auto dir = std::filesystem::temp_directory_path() / "kelvash_file_type";
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "notes.txt") << "hello";
    const QMimeDatabase types;
    // The expected names come from the same MIME database, so the test does not depend on the
    // language of its comments.
    EXPECT_EQ(qt::FileTypeName((dir / "notes.txt").string()), types.mimeTypeForName("text/plain").comment());
    EXPECT_EQ(qt::FileTypeName((dir / "sub").string()), types.mimeTypeForName("inode/directory").comment());
    EXPECT_FALSE(qt::FileTypeName((dir / "sub").string()).isEmpty());

    const QIcon fallback = gui::ImgList2().Icon(10);
    const QString theme = QIcon::themeName();
    // With a theme that does not exist, the fallback icon itself comes back, as its equal cache
    // key shows.
    QIcon::setThemeName(QStringLiteral("kelvash-no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("kelvash-no-such-theme"));
    EXPECT_EQ(qt::FileTypeIcon((dir / "notes.txt").string(), fallback).cacheKey(), fallback.cacheKey());
    QIcon::setThemeName(theme);
    std::filesystem::remove_all(dir);
}

TEST(ImageLists, EveryPictureIsDrawn)
{
    App();
    // ImgList1 must hold 18 pictures and ImgList2 26, each 16 by 16 with more than 20 of its 256
    // pixels not fully transparent.
    for (const auto& [list, count] : {std::pair{&gui::ImgList1(), 18}, std::pair{&gui::ImgList2(), 26}}) {
        ASSERT_EQ(list->Count(), count);
        for (int i = 0; i < count; ++i) {
            const QImage image = list->Pixmap(i).toImage();
            ASSERT_EQ(image.size(), QSize(16, 16)) << i;
            int opaque = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_GT(opaque, 20) << "picture " << i << " of " << count;
        }
        // One past the last index gives a null icon.
        EXPECT_TRUE(list->Icon(count).isNull());
    }
}

}  // namespace
}  // namespace kelvash::test
