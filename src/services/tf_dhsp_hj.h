#pragma once
#include "services/core/redemption.h"
#include "ui/basedialog.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace services {

// "积分换会籍": a membership line of the redemption cart: the points entered
// buy whole exchange units of days at the club's rate, all of them spent.
class TF_Dhsp_Hj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Dhsp_Hj(QWidget *parent = nullptr);

    // Shows the member's stored points, the rate and a preview of 0 days;
    // false when there is no such member. openParameters serves the link
    // "点击这里设置".
    bool prepare(const QString &hySn, const std::function<void(QWidget *)> &openParameters);
    // "确定(F5)": adds the line and closes; a refusal keeps the dialog open.
    void save();
    // Points of the line added.
    qint64 points() const { return points_; }

private:
    ExchangeRate rate() const;
    void showRate();
    void showPreview();
    void openSettings();

    QLabel *hy_jf, *dhbl, *lMsg, *lSetHj;
    QLineEdit *tjf;
    std::function<void(QWidget *)> openParameters_;
    QString hySn_, expiry_;
    qint64 points_ = 0;
};

}  // namespace services
