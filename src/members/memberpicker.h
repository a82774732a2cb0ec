#pragma once
#include "members/core/memberlist.h"
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace members {

// The panel "输入会员卡号或姓名：" with a list of members, filtered as one types
// by card number, name, running number or short code. The member dialogs
// open it on every member to choose an introducer; the console shows the
// members its card number lookup found.
class MemberPicker : public QFrame {
    Q_OBJECT
public:
    // One member of the list.
    using Member = MemberListRow;

    explicit MemberPicker(QWidget *parent = nullptr);

    // Loads every member but exceptSn and shows the panel.
    void open(const QString &exceptSn = QString());
    // Shows the panel on these members instead of reading them.
    void showMembers(const QList<Member> &members);
    // The texts the filter looks for in what is typed (a row stays when one
    // of its four columns contains one of them; none keeps every row). By
    // default: the text as typed.
    void setFilterKeys(std::function<QStringList(const QString &typed)> keys);
    // Puts "确定(F5)" and "取消(Esc)" at the right of the key box instead of
    // under the list (the console, where the panel must stay low).
    void placeButtonsBesideKey();
    // Takes the current row (btnOK4, F5, double-click).
    void confirm();
    void cancel();
    QTableView *view() const { return view_; }
    QLineEdit *keyBox() const { return tKey; }
    QPushButton *okButton() const { return btnOK4; }

    void setVisible(bool visible) override;

signals:
    // Sent after the panel has closed.
    void picked(const QString &hySn, const QString &name);
    // The panel was shown or hidden.
    void shownChanged(bool shown);

private:
    QLineEdit *tKey;
    QTableView *view_;
    QStandardItemModel *model_;
    QSortFilterProxyModel *filter_;
    QPushButton *btnOK4;
    QPushButton *btnExit4;
    QHBoxLayout *keyRow;
    QHBoxLayout *buttonRow;
};

}  // namespace members
