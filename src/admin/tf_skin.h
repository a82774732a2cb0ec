#pragma once
#include "ui/basedialog.h"

class QComboBox;

namespace admin {

// "更换皮肤": choosing a name shows that skin at once; "确定更换" keeps it
// for the next starts as well.
class TF_Skin : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Skin(QWidget *parent = nullptr);
    // Applies the skin (a preview); shows an error when its file cannot be
    // read, and the look stays as it was.
    bool changeSkin(const QString &name);
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *comSkin;
    QPushButton *btnOK;
};

}  // namespace admin
