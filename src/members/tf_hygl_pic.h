#pragma once
#include "ui/basedialog.h"

#include <QImage>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace members {

// A video camera as the photo dialog uses it: a live preview and one frame
// on demand.
class Camera {
public:
    virtual ~Camera() = default;
    // False when no camera can be reached; the dialog then says why.
    virtual bool available() const = 0;
    virtual QString unavailableText() const = 0;
    // The live picture, shown beside the photo; null for none.
    virtual QWidget *preview(QWidget *parent) = 0;
    // One frame; a null image when none could be taken.
    virtual QImage grab() = 0;
};

// The camera every photo dialog opens. By default there is none: this build
// has no camera access, and the dialog takes picture files only.
std::function<std::unique_ptr<Camera>()> &cameraFactory();

// "采集照片": takes a member's photo from the camera or a picture file and
// stores it in the picture folder under the base name in handoverKind;
// answers the stored file name in handoverFile. Nothing is written before
// "保存", so leaving without saving keeps the earlier photo as it was.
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

protected:
    QPushButton *confirmButton() const override { return btnSave; }

private:
    void showPicture();

    QLabel *Image_Pic;
    QLabel *cameraNote;
    QWidget *previewArea;
    QPushButton *btnGet;
    QPushButton *btnSele;
    QPushButton *btnSave;
    QPushButton *btnClear;
    QPushButton *btnExit;
    QCheckBox *chkPp;

    std::unique_ptr<Camera> camera_;
    QWidget *cameraPreview_ = nullptr;
    QString folder_;
    QString base_;
    QString extension_ = QStringLiteral(".jpg");
    QImage picture_;      // what the box shows
    QString chosenFile_;  // the picture file chosen, when that is what is shown
    bool taken_ = false;  // a camera picture waits for "保存"
};

// Opens the photo dialog for the base name; the stored file name, or empty.
QString takeMemberPhoto(QWidget *parent, const QString &base);

}  // namespace members
