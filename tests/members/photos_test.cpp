/*
 * Tests the member photo helpers and the photo dialog. The file helpers are called directly on a
 * temporary folder: naming by base and extension, storing over an earlier file, removing, and
 * moving a new member's photo to its running number. The dialog tests replace the camera factory
 * with one that builds a FakeCamera over a shared Rig. Each test sets the offered cameras and
 * frame, drives the buttons, then checks the stored file, the name handed over through the
 * session, and that no camera is still held. TearDown restores the real factory, which two tests
 * use directly, skipping on a PC with video devices.
 */
#include "members/core/photos.h"
#include "members/tf_hygl_pic.h"

#include "app/core/session.h"
#include "support/testdb.h"
#include "modal.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace members;

namespace {

// Reads a whole file for comparison. A file that cannot be opened gives a marker distinct from any
// content the tests store.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

}  // namespace

TEST(Photos, FileNamesFollowTheBaseAndTheChosenExtension)
{
    // Without a chosen file the extension is jpg. With one, it is taken from that file and
    // lower-cased, whatever the base.
    EXPECT_EQ(photoFileName("100001"), "100001.jpg");
    EXPECT_EQ(photoFileName("100001", "/home/a/照片.GIF"), "100001.gif");
    EXPECT_EQ(photoFileName("admin", "x.Bmp"), "admin.bmp");
    EXPECT_TRUE(isPictureFile("a.JPG"));
    // JPG is accepted regardless of case, while png is refused.
    EXPECT_FALSE(isPictureFile("a.png"));
}

TEST(Photos, StoringReplacesTheEarlierPhotoOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("picture");
    // storePhoto returns an empty string on success and creates the folder when it is missing.
    ASSERT_EQ(storePhoto(folder, "100001.jpg", "old"), "");
    ASSERT_EQ(storePhoto(folder, "100001.jpg", "new"), "");
    EXPECT_EQ(contents(folder + "/100001.jpg"), "new");
    // Only one file remains after the second store, so no temporary copy is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"100001.jpg"}));

    // A folder that cannot be made leaves nothing half-written behind.
    QFile blocker(dir.filePath("blocked"));
    // A plain file at the folder's path makes creating the folder fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NE(storePhoto(dir.filePath("blocked"), "100001.jpg", "x"), "");

    EXPECT_TRUE(removePhoto(folder, "100001.jpg"));
    // Removing a photo that is already gone still reports true.
    EXPECT_TRUE(removePhoto(folder, "100001.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "/100001.jpg"));
}

// The photo dialog, with a fake camera: the cameras it offers, the frame it
// hands out, which camera the dialog connected to, and whether it is still
// held.
namespace {

// State shared between a test and the FakeCamera the dialog creates: the devices offered, the
// frame grab returns, the ids start was called with, how many cameras exist right now, and the
// latest one built.
struct Rig {
    QList<CameraDevice> devices{{"cam-a", "内置摄像头"}};
    QImage frame = solid(64, 48, Qt::red);
    QStringList started;
    int held = 0;
    // Points at the most recently built FakeCamera and is cleared when that camera is destroyed.
    // This lets tests call unplug on the camera the dialog owns.
    class FakeCamera *current = nullptr;

    static QImage solid(int width, int height, Qt::GlobalColor color)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
};

// A Camera whose behaviour is read from a Rig. It counts itself in held for its whole lifetime, so
// a test can tell whether the dialog released it.
class FakeCamera : public Camera {
public:
    explicit FakeCamera(Rig &rig) : rig_(rig)
    {
        ++rig_.held;
        rig_.current = this;
    }
    ~FakeCamera() override
    {
        --rig_.held;
        // Destroying an older camera leaves a newer current in place.
        if (rig_.current == this) rig_.current = nullptr;
    }
    QList<CameraDevice> devices() const override { return rig_.devices; }
    bool start(const QString &id) override
    {
        rig_.started << id;
        // Starting succeeds only while some device is listed; the id is recorded either way.
        live_ = !rig_.devices.isEmpty();
        return live_;
    }
    void stop() override { live_ = false; }
    bool available() const override { return live_; }
    QString unavailableText() const override { return noCameraText(); }
    QWidget *preview(QWidget *parent) override
    {
        // The widget is named livePicture so tests can check whether a preview is in the dialog.
        auto *widget = new QWidget(parent);
        widget->setObjectName(QStringLiteral("livePicture"));
        return widget;
    }
    // Gives the Rig's frame only while live, otherwise a null image.
    QImage grab() override { return live_ ? rig_.frame : QImage(); }
    // Pulled out of the PC while connected.
    void unplug(const QString &why)
    {
        // Clearing the devices makes any later start fail.
        rig_.devices.clear();
        live_ = false;
        emit lost(why);
    }

private:
    Rig &rig_;
    bool live_ = false;
};

class PhotoDialogTest : public DbTest {
protected:
    // Each test starts with "earlier" stored as 100001.jpg and 100001 as the session's handover
    // kind, the base the dialog names the photo by. The settings file in the temporary folder is
    // where a chosen camera is kept between prepares.
    void SetUp() override
    {
        DbTest::SetUp();
        folder = dir.filePath("picture");
        ASSERT_EQ(storePhoto(folder, "100001.jpg", "earlier"), "");
        app::session().handoverKind = QStringLiteral("100001");
        dialog.setFolder(folder);
        dialog.setSettingsFile(dir.filePath("club.ini"));
    }
    void TearDown() override
    {
        // Restores the factory captured when the fixture was built, since useCamera and some tests
        // overwrite the global.
        cameraFactory() = saved;
        DbTest::TearDown();
    }
    void useCamera(bool present)
    {
        if (!present) rig.devices.clear();
        // Each camera the dialog asks for is a new FakeCamera over this fixture's rig. With no
        // devices, start fails and the camera never goes live.
        cameraFactory() = [this] { return std::make_unique<FakeCamera>(rig); };
    }
    // Writes a 20 by 20 blue image in the given format, used as the chosen file.
    QString pictureFile(const char *name, const char *format)
    {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(QString::fromLatin1(name));
        image.save(path, format);
        return path;
    }
    void click(const char *button) { child<QPushButton>(&dialog, button)->click(); }
    QString note() { return child<QLabel>(&dialog, "cameraNote")->text(); }
    QComboBox *choice() { return child<QComboBox>(&dialog, "comCamera"); }

    QTemporaryDir dir;
    QString folder;
    Rig rig;
    // Captured when the fixture is constructed, before any test replaces the factory.
    std::function<std::unique_ptr<Camera>()> saved = cameraFactory();
    TF_Hygl_Pic dialog;
};

}  // namespace

// What is left in picture/100001.jpg and handed back after the operator's
// steps; "earlier" is the photo stored before the dialog opened.
TEST_F(PhotoDialogTest, CameraPictureReplacesTheEarlierPhotoOnlyOnSave)
{
    // Each row gives space-separated steps, what the stored jpg should then hold, and the file
    // name expected in the session's handoverFile, which is empty when nothing is handed over.
    const struct {
        const char *steps;
        const char *file;  // "earlier", "red" (the camera's frame), "blue" (the chosen file) or "none"
        const char *handover;
    } cases[] = {
        {"take save", "red", "100001.jpg"},
        {"take exit", "earlier", ""},
        {"take take exit", "earlier", ""},
        {"choose take save", "red", "100001.jpg"},
        {"take choose save", "earlier", "100001.bmp"},
        {"take clear exit", "none", ""},
        {"take clear save", "none", ""},
        {"take unplug save", "red", "100001.jpg"},
        {"unplug take save", "earlier", ""},
        {"unplug take exit", "earlier", ""},
    };
    // The rows show that the picture got last is the one saved. A frame taken before unplugging is
    // still saved. A chosen bmp is handed over as 100001.bmp while the jpg stays. Clear removes
    // the stored jpg even when the dialog is left without saving.
    useCamera(true);
    const QString bmp = pictureFile("a.bmp", "BMP");
    // The cases run one after another on the same dialog, so each round restores the earlier photo
    // and removes any bmp saved in the round before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        ASSERT_EQ(storePhoto(folder, "100001.jpg", "earlier"), "");
        QFile::remove(folder + "/100001.bmp");
        dialog.prepare();
        for (const QString &step : QString::fromLatin1(c.steps).split(' ')) {
            if (step == "take") click("btnGet");
            if (step == "save") click("btnSave");
            if (step == "exit") click("btnExit");
            if (step == "clear") click("btnClear");
            if (step == "choose") dialog.chooseFile(bmp);
            // unplug goes through rig.current, the camera the dialog built in prepare.
            if (step == "unplug") rig.current->unplug(QString());
        }
        const QString file = QString::fromLatin1(c.file);
        const QString stored = folder + "/100001.jpg";
        if (file == "earlier") EXPECT_EQ(contents(stored), "earlier");
        if (file == "none") EXPECT_FALSE(QFile::exists(stored));
        // Only the red channel is checked, because JPEG storage changes exact pixel values.
        if (file == "red") EXPECT_GT(QImage(stored).pixelColor(5, 5).red(), 200);
        EXPECT_EQ(app::session().handoverFile, c.handover);
        EXPECT_EQ(rig.held, 0) << "the camera is let go when the dialog closes";
        // unplug cleared the devices, so they are put back for the next round.
        rig.devices = {{"cam-a", "内置摄像头"}};
    }
}

TEST_F(PhotoDialogTest, LargeFramesAreStoredAtMost1280By960)
{
    useCamera(true);
    rig.frame = Rig::solid(1920, 1080, Qt::green);
    dialog.prepare();
    click("btnGet");
    click("btnSave");
    const QImage stored(folder + "/100001.jpg");
    // A 1920 by 1080 frame is scaled by 1280/1920, giving 1280 by 720 with its aspect kept inside
    // 1280 by 960.
    EXPECT_EQ(stored.size(), QSize(1280, 720));

    rig.frame = Rig::solid(640, 480, Qt::green);
    dialog.prepare();
    click("btnGet");
    click("btnSave");
    // A frame already inside the limit is stored at its own size.
    EXPECT_EQ(QImage(folder + "/100001.jpg").size(), QSize(640, 480));
}

TEST_F(PhotoDialogTest, CameraLostWhileOpenLeavesTheDialogWorkingWithFiles)
{
    useCamera(true);
    dialog.prepare();
    // With a live camera, the preview widget is in the dialog and the note is hidden.
    ASSERT_NE(child<QWidget>(&dialog, "livePicture"), nullptr);
    EXPECT_TRUE(child<QLabel>(&dialog, "cameraNote")->isHidden());

    rig.current->unplug(QStringLiteral("Camera is in use or unplugged"));
    // Flushes deferred deletions, so a preview removed with deleteLater is really gone before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(child<QWidget>(&dialog, "livePicture"), nullptr);
    EXPECT_FALSE(child<QLabel>(&dialog, "cameraNote")->isHidden());
    // The note joins the fixed text and the reason passed with lost, separated by a newline.
    EXPECT_EQ(note(), "摄像头已断开，可以点击“选择”使用照片文件。\nCamera is in use or unplugged");

    const qint64 before = child<QLabel>(&dialog, "Image_Pic")->pixmap().cacheKey();
    click("btnGet");
    // The pixmap's cache key is unchanged, so clicking Get with no camera left the shown image
    // alone.
    EXPECT_EQ(child<QLabel>(&dialog, "Image_Pic")->pixmap().cacheKey(), before);
    dialog.chooseFile(pictureFile("b.bmp", "BMP"));
    click("btnSave");
    EXPECT_EQ(app::session().handoverFile, "100001.bmp");
    EXPECT_EQ(contents(folder + "/100001.jpg"), "earlier");
    // The lost camera was also released when the dialog closed on save.
    EXPECT_EQ(rig.held, 0);
}

TEST_F(PhotoDialogTest, OfSeveralCamerasTheChosenOneIsRemembered)
{
    useCamera(true);
    dialog.prepare();
    EXPECT_TRUE(choice()->isHidden()) << "one camera: nothing to choose";
    // With a single camera, that camera is started without asking.
    EXPECT_EQ(rig.started, QStringList({"cam-a"}));
    click("btnExit");

    rig.devices = {{"cam-a", "内置摄像头"}, {"cam-b", "USB 摄像头"}};
    rig.started.clear();
    dialog.prepare();
    EXPECT_FALSE(choice()->isHidden());
    EXPECT_EQ(choice()->currentText(), "内置摄像头");
    // Emitting activated acts as a user pick, which starts the second camera after the first.
    emit choice()->activated(1);
    EXPECT_EQ(rig.started, QStringList({"cam-a", "cam-b"}));
    click("btnExit");

    rig.started.clear();
    dialog.prepare();
    // The pick was kept in the settings file, so the next prepare starts cam-b straight away.
    EXPECT_EQ(choice()->currentText(), "USB 摄像头");
    EXPECT_EQ(rig.started, QStringList({"cam-b"}));
    click("btnExit");

    // The remembered camera is gone: the first is used.
    rig.devices = {{"cam-c", "另一个"}, {"cam-a", "内置摄像头"}};
    rig.started.clear();
    dialog.prepare();
    // With the remembered cam-b gone, cam-c is started because it is first in the list, even
    // though cam-a is also present.
    EXPECT_EQ(rig.started, QStringList({"cam-c"}));
    click("btnExit");
}

TEST_F(PhotoDialogTest, ChosenGifIsStoredUnderTheBaseWithItsExtension)
{
    // With no devices, the dialog works from files only.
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
    // Choosing a file writes nothing yet: the folder still holds only the earlier jpg.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"100001.jpg"}));
    child<QPushButton>(&dialog, "btnSave")->click();
    EXPECT_EQ(app::session().handoverFile, "100001.gif");
    // The GIF is copied byte for byte, not re-encoded.
    EXPECT_EQ(contents(folder + "/100001.gif"), contents(gif));
}

TEST_F(PhotoDialogTest, WithoutCameraTheDialogSaysSoAndTakingChangesNothing)
{
    // Puts back the real factory that this test runs against.
    cameraFactory() = saved;
    // Any video device in /dev means a real camera might answer, so the expectations below could
    // not hold.
    if (!QDir("/dev").entryList({"video*"}, QDir::System).isEmpty()) GTEST_SKIP() << "this PC has a camera";
    dialog.prepare();
    EXPECT_EQ(note(), "没有找到摄像头，可以点击“选择”使用照片文件。");
    const QPixmap before = child<QLabel>(&dialog, "Image_Pic")->pixmap();
    child<QPushButton>(&dialog, "btnGet")->click();
    EXPECT_EQ(child<QLabel>(&dialog, "Image_Pic")->pixmap().cacheKey(), before.cacheKey());
    dialog.chooseFile(pictureFile("a.bmp", "BMP"));
    child<QPushButton>(&dialog, "btnSave")->click();
    EXPECT_EQ(app::session().handoverFile, "100001.bmp");
}

// The program reaches cameras through Qt Multimedia; a PC without one (as
// the machines the tests run on) gets a clear answer and no live picture.
TEST(PhotoCamera, DefaultIsTheMultimediaCameraWhichAnswersNoCamera)
{
    using Factory = std::unique_ptr<Camera> (*)();
    // target returns non-null only when the std::function holds a plain function pointer of
    // exactly this type, which the next line then compares with multimediaCamera.
    const Factory *factory = cameraFactory().target<Factory>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(*factory, &multimediaCamera);
    if (!QDir("/dev").entryList({"video*"}, QDir::System).isEmpty()) GTEST_SKIP() << "this PC has a camera";

    QElapsedTimer clock;
    clock.start();
    // Everything from creation to reset must finish within five seconds, so probing for absent
    // cameras must not stall.
    std::unique_ptr<Camera> camera = cameraFactory()();
    EXPECT_TRUE(camera->devices().isEmpty());
    EXPECT_FALSE(camera->start(QString()));
    EXPECT_FALSE(camera->available());
    EXPECT_EQ(camera->unavailableText(), noCameraText());
    QWidget parent;
    // Without a camera, no preview widget is made at all.
    EXPECT_EQ(camera->preview(&parent), nullptr);
    EXPECT_TRUE(camera->grab().isNull());
    camera->stop();
    camera.reset();
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(PhotoDialogTest, PhotoOfANewMemberMovesToItsRunningNumber)
{
    // addMember here is the test database helper and returns the new member's number.
    const QString sn = addMember();
    ASSERT_EQ(storePhoto(folder, "admin.gif", "gif"), "");
    // adoptPhoto returns the new file name, the member number with the old extension. It also
    // moves the file and records the name in hy_pic.
    EXPECT_EQ(adoptPhoto(folder, "admin.gif", sn), sn + ".gif");
    EXPECT_EQ(contents(folder + "/" + sn + ".gif"), "gif");
    EXPECT_FALSE(QFile::exists(folder + "/admin.gif"));
    EXPECT_EQ(queryRows("select hy_pic from cy_hyxx where hy_sn='" + sn + "'"), (sn + ".gif").toStdString());
}
