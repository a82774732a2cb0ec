#pragma once
#include "ui/basedialog.h"

#include <functional>

class QLabel;
class QPushButton;

namespace desk {

// "会员照片": the photo of the member handed over in handoverText. "保存"
// stores the photo taken (handoverFile) as the member's.
class TF_Hyxf_Pic : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf_Pic(QWidget *parent = nullptr);

    // The capture dialog that "拍照" opens (it reads the photo's base name
    // from handoverKind and leaves the file name in handoverFile). The button
    // is shown only when one is set.
    static std::function<void(QWidget *parent)> &captureDialog();

protected:
    void showEvent(QShowEvent *event) override;
    QPushButton *confirmButton() const override { return btnSave; }

private:
    void showPhoto(const QString &file);
    void btnGetClick();
    void btnSaveClick();

    QLabel *photo;
    QPushButton *btnGet;
    QPushButton *btnSave;
    QPushButton *btnExit;
};

}  // namespace desk
