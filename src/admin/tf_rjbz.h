#pragma once
#include "ui/basedialog.h"

#include <QPointer>

class QTabWidget;
class QTextBrowser;

namespace admin {

class TF_About;

// "软件帮助": the local help page, the maker's help and feedback pages, and
// the about box.
class TF_Rjbz : public ui::BaseDialog {
    Q_OBJECT
public:
    explicit TF_Rjbz(QWidget *parent = nullptr);
    // The local help page readme.htm in the program folder.
    static QUrl localHelpPage();
    void btnHelpClick();
    void btnFeedClick();
    void btnJszcClick();
    void btnAboutClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showMakerPage(int page, QTextBrowser *browser, const QString &what);

    QTabWidget *cxPage;
    QTextBrowser *browser1;
    QTextBrowser *browser2;
    QTextBrowser *browser3;
    QPointer<TF_About> about;
};

}  // namespace admin
