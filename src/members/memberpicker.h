#pragma once
#include <QFrame>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace members {

// The panel "输入会员卡号或姓名：" inside the member dialogs: every member, filtered
// as one types by card number, name, running number or short code; the
// chosen member becomes the introducer.
class MemberPicker : public QFrame {
    Q_OBJECT
public:
    explicit MemberPicker(QWidget *parent = nullptr);

    // Loads every member but exceptSn and shows the panel.
    void open(const QString &exceptSn = QString());
    // Takes the current row (btnOK4, F5, double-click).
    void confirm();
    void cancel();
    QTableView *view() const { return view_; }

signals:
    void picked(const QString &hySn, const QString &name);

private:
    QLineEdit *tKey;
    QTableView *view_;
    QStandardItemModel *model_;
    QSortFilterProxyModel *filter_;
};

}  // namespace members
