#include "members/core/photos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace members;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

}  // namespace

TEST(Photos, FileNamesFollowTheBaseAndTheChosenExtension)
{
    EXPECT_EQ(photoFileName("100001"), "100001.jpg");
    EXPECT_EQ(photoFileName("100001", "/home/a/照片.GIF"), "100001.gif");
    EXPECT_EQ(photoFileName("admin", "x.Bmp"), "admin.bmp");
    EXPECT_TRUE(isPictureFile("a.JPG"));
    EXPECT_FALSE(isPictureFile("a.png"));
}

TEST(Photos, StoringReplacesTheEarlierPhotoOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("picture");
    ASSERT_EQ(storePhoto(folder, "100001.jpg", "old"), "");
    ASSERT_EQ(storePhoto(folder, "100001.jpg", "new"), "");
    EXPECT_EQ(contents(folder + "/100001.jpg"), "new");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"100001.jpg"}));

    // A folder that cannot be made leaves nothing half-written behind.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NE(storePhoto(dir.filePath("blocked"), "100001.jpg", "x"), "");

    EXPECT_TRUE(removePhoto(folder, "100001.jpg"));
    EXPECT_TRUE(removePhoto(folder, "100001.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "/100001.jpg"));
}
