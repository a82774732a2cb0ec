#pragma once
#include "ui/basedialog.h"

#include <QList>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace ui {
class ListGrid;
}

namespace reports {

// "今日事件提醒": memberships and locker rentals ending soon, birthdays
// coming and the hand-made reminders due today.
class TF_SjtxDay : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_SjtxDay(QWidget *parent = nullptr);

    // Reads the four lists and the tick box; shows the first tab with rows.
    void load();
    ui::ListGrid *grid(int tab) const { return grids.value(tab); }
    QTabWidget *tabs() const { return cxPage; }
    // "导出": the grid of the tab shown.
    void btnExportClick();

protected:
    void done(int result) override;

private:
    QTabWidget *cxPage;
    QList<ui::ListGrid *> grids;
    QList<QLabel *> counts;
    QCheckBox *chkTc;
};

}  // namespace reports
