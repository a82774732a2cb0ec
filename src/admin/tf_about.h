#pragma once
#include <QDialog>

class QLabel;

namespace admin {

// "关于软件": the maker's details with links to the maker's web pages. A
// click on it or Esc closes it.
class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *picture;
    QString hoveredLink;
};

}  // namespace admin
