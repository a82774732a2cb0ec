#include "members/core/photos.h"
#include "members/tf_hygl_pic.h"

#include "app/core/session.h"
#include "support/testdb.h"
#include "modal.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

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

// The photo dialog, with a camera that hands out a plain red frame.
namespace {

class FrameCamera : public Camera {
public:
    bool available() const override { return true; }
    QString unavailableText() const override { return QString(); }
    QWidget *preview(QWidget *) override { return nullptr; }
    QImage grab() override
    {
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::red);
        return frame;
    }
};

class PhotoDialogTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        folder = dir.filePath("picture");
        ASSERT_EQ(storePhoto(folder, "100001.jpg", "earlier"), "");
        app::session().handoverKind = QStringLiteral("100001");
        dialog.setFolder(folder);
    }
    void TearDown() override
    {
        cameraFactory() = saved;
        DbTest::TearDown();
    }
    void useCamera(bool present)
    {
        cameraFactory() = [present]() -> std::unique_ptr<Camera> {
            if (present) return std::make_unique<FrameCamera>();
            return nullptr;
        };
    }
    QString pictureFile(const char *name, const char *format)
    {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(QString::fromLatin1(name));
        image.save(path, format);
        return path;
    }
    QTemporaryDir dir;
    QString folder;
    std::function<std::unique_ptr<Camera>()> saved = cameraFactory();
    TF_Hygl_Pic dialog;
};

}  // namespace

TEST_F(PhotoDialogTest, NewPictureLeftUnsavedKeepsTheEarlierPhoto)
{
    useCamera(true);
    dialog.prepare();
    child<QPushButton>(&dialog, "btnGet")->click();
    child<QPushButton>(&dialog, "btnExit")->click();
    EXPECT_EQ(contents(folder + "/100001.jpg"), "earlier");
    EXPECT_EQ(app::session().handoverFile, "");

    dialog.prepare();
    child<QPushButton>(&dialog, "btnGet")->click();
    child<QPushButton>(&dialog, "btnSave")->click();
    EXPECT_EQ(app::session().handoverFile, "100001.jpg");
    EXPECT_EQ(QImage(folder + "/100001.jpg").pixelColor(5, 5).red() > 200, true);
}

TEST_F(PhotoDialogTest, ChosenGifIsStoredUnderTheBaseWithItsExtension)
{
    useCamera(false);
    dialog.prepare();
    // A one-pixel GIF (Qt reads GIF but does not write it).
    const QString gif = dir.filePath("照片.GIF");
    {
        QFile file(gif);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00"
                              "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                              43));
    }
    ASSERT_FALSE(QImage(gif).isNull());
    dialog.chooseFile(gif);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"100001.jpg"}));
    child<QPushButton>(&dialog, "btnSave")->click();
    EXPECT_EQ(app::session().handoverFile, "100001.gif");
    EXPECT_EQ(contents(folder + "/100001.gif"), contents(gif));
}

TEST_F(PhotoDialogTest, WithoutCameraTheDialogSaysSoAndTakingChangesNothing)
{
    cameraFactory() = saved;
    dialog.prepare();
    EXPECT_FALSE(child<QLabel>(&dialog, "cameraNote")->text().isEmpty());
    const QPixmap before = child<QLabel>(&dialog, "Image_Pic")->pixmap();
    child<QPushButton>(&dialog, "btnGet")->click();
    EXPECT_EQ(child<QLabel>(&dialog, "Image_Pic")->pixmap().cacheKey(), before.cacheKey());
    dialog.chooseFile(pictureFile("a.bmp", "BMP"));
    child<QPushButton>(&dialog, "btnSave")->click();
    EXPECT_EQ(app::session().handoverFile, "100001.bmp");
}

TEST_F(PhotoDialogTest, PhotoOfANewMemberMovesToItsRunningNumber)
{
    const QString sn = addMember();
    ASSERT_EQ(storePhoto(folder, "admin.gif", "gif"), "");
    EXPECT_EQ(adoptPhoto(folder, "admin.gif", sn), sn + ".gif");
    EXPECT_EQ(contents(folder + "/" + sn + ".gif"), "gif");
    EXPECT_FALSE(QFile::exists(folder + "/admin.gif"));
    EXPECT_EQ(queryRows("select hy_pic from cy_hyxx where hy_sn='" + sn + "'"), (sn + ".gif").toStdString());
}
