#pragma once
#include "ui/basedialog.h"

#include "members/camera.h"

#include <QImage>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace members {

// "采集照片": takes a member's photo from the camera or a picture file and
// stores it in the picture folder under the base name in handoverKind;
// answers the stored file name in handoverFile. Nothing is written before
// "保存", so leaving without saving keeps the earlier photo as it was. The
// camera is connected while the dialog is open; with several cameras the
// operator picks one beside the live picture, and the choice is kept in the
// program folder's settings.
class TF_Hygl_Pic : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Pic(QWidget *parent = nullptr);
    ~TF_Hygl_Pic() override;

    // Reads the base name and shows the stored "base.jpg" when there is one.
    void prepare();
    // "选择" ends here with the chosen file.
    void chooseFile(const QString &path);
    void btnGetClick();
    void btnSaveClick();
    void btnClearClick();
    // The folder the photos are stored in (the program's picture folder).
    void setFolder(const QString &folder) { folder_ = folder; }
    // The settings file the chosen camera is kept in (by default
    // data/club.ini in the program folder).
    void setSettingsFile(const QString &file) { settingsFile_ = file; }

    void done(int result) override;

protected:
    QPushButton *confirmButton() const override { return btnSave; }

private:
    void showPicture();
    void startCamera(const QString &id);
    void cameraLost(const QString &why);
    void fillCameraChoice();
    void releaseCamera();

    QLabel *Image_Pic;
    QLabel *cameraNote;
    QWidget *previewArea;
    QPushButton *btnGet;
    QPushButton *btnSele;
    QPushButton *btnSave;
    QPushButton *btnClear;
    QPushButton *btnExit;
    QCheckBox *chkPp;
    QComboBox *comCamera;

    std::unique_ptr<Camera> camera_;
    QWidget *cameraPreview_ = nullptr;
    QString folder_;
    QString settingsFile_;
    QString base_;
    QString extension_ = QStringLiteral(".jpg");
    QImage picture_;      // what the box shows
    QString chosenFile_;  // the picture file chosen, when that is what is shown
    bool taken_ = false;  // a camera picture waits for "保存"
};

// Opens the photo dialog for the base name; the stored file name, or empty.
QString takeMemberPhoto(QWidget *parent, const QString &base);

}  // namespace members
