/*
 * Declares the redemption statistics dialog: activate resets the filters and queries, search
 * reruns the query, and grid exposes the result grid.
 */
#pragma once
#include "reports/statsscreens.h"
#include "ui/basedialog.h"

class QLineEdit;

namespace ui {
class ListGrid;
}

namespace reports {

// "兑换商品统计": the points redemptions of a period.
class TF_Dhsptj : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Dhsptj(QWidget *parent = nullptr);
    void activate();
    void search();
    ui::ListGrid *grid() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    DatePair dates;
    QLineEdit *tName;
    ui::ListGrid *grid_;
};

}  // namespace reports
