/*
 * Builds the help dialog: a row of buttons above a tab widget whose tab bar is hidden, so the
 * buttons alone choose which browser page shows. Each showing returns to the first page and loads
 * readme.htm from the program folder, or a note when that file cannot be read. The help and
 * feedback buttons write a page with a link built from the session's home address, and technical
 * support opens that address directly. The about box is created once and reused.
 */
#include "admin/tf_rjbz.h"

#include "admin/tf_about.h"

#include "app/core/session.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace admin {

namespace {

QTextBrowser *browserOn(QTabWidget *tabs, const QString &caption, const char *name)
{
    auto *browser = ui::named(new QTextBrowser(tabs), name);
    browser->setOpenExternalLinks(true);
    tabs->addTab(browser, caption);
    return browser;
}

QString makerAddress() { return app::session().params.homeUrl.trimmed(); }

}  // namespace

TF_Rjbz::TF_Rjbz(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Rjbz"));
    setWindowTitle(QStringLiteral("软件帮助"));
    setModal(true);
    resize(860, 600);

    auto *btnJszc = ui::button(QStringLiteral("技术支持"), QStringLiteral("btn_Jszc"), this, false);
    auto *btnFeed = ui::button(QStringLiteral("客户反馈"), QStringLiteral("btn_Feed"), this, false);
    auto *btnHelp = ui::button(QStringLiteral("软件帮助"), QStringLiteral("btn_Help"), this, false);
    auto *btnGuide = ui::button(QStringLiteral("使用向导"), QStringLiteral("btn_Guide"), this, false);
    auto *btnAbout = ui::button(QStringLiteral("关于软件"), QStringLiteral("btn_About"), this, false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnJszc, btnFeed, btnHelp, btnGuide, btnAbout}) buttons->addWidget(b);
    buttons->addStretch(1);

    cxPage = ui::named(new QTabWidget(this), "cxPage");
    browser1 = browserOn(cxPage, QStringLiteral("在线帮助"), "browser1");
    browser2 = browserOn(cxPage, QStringLiteral("软件帮助"), "browser2");
    browser3 = browserOn(cxPage, QStringLiteral("客户反馈"), "browser3");
    // With the tab bar hidden, the page indexes 0, 1 and 2 set by showEvent and showMakerPage are
    // the only way to move between pages.
    cxPage->tabBar()->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(cxPage, 1);

    connect(btnJszc, &QPushButton::clicked, this, &TF_Rjbz::btnJszcClick);
    connect(btnFeed, &QPushButton::clicked, this, &TF_Rjbz::btnFeedClick);
    connect(btnHelp, &QPushButton::clicked, this, &TF_Rjbz::btnHelpClick);
    connect(btnAbout, &QPushButton::clicked, this, &TF_Rjbz::btnAboutClick);
}

QUrl TF_Rjbz::localHelpPage()
{
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/readme.htm"));
}

void TF_Rjbz::showEvent(QShowEvent *event)
{
    cxPage->setCurrentIndex(0);
    browser1->setSource(localHelpPage());
    // An empty document means the file was missing or unreadable, so its path is shown instead,
    // escaped for HTML.
    if (browser1->document()->isEmpty())
        browser1->setHtml(QStringLiteral("<p>找不到帮助文件：") + localHelpPage().toLocalFile().toHtmlEscaped()
                          + QStringLiteral("</p>"));
    ui::BaseDialog::showEvent(event);
}

void TF_Rjbz::showMakerPage(int page, QTextBrowser *browser, const QString &what)
{
    // The maker's pages are on the web: the page gives the address, and a
    // click opens it in the web browser.
    const QString address = makerAddress();
    if (address.isEmpty()) {
        browser->setHtml(QStringLiteral("<h3>") + what + QStringLiteral("</h3><p>没有设置软件商的网址。</p>"));
    } else {
        // fromUserInput turns a bare host name into an http address; the result is escaped because
        // it goes into both the href and the link text.
        const QString url = QUrl::fromUserInput(address).toString().toHtmlEscaped();
        browser->setHtml(QStringLiteral("<h3>") + what + QStringLiteral("</h3><p>请访问澄川软件网站：<a href=\"")
                         + url + QStringLiteral("\">") + url + QStringLiteral("</a></p>"));
    }
    cxPage->setCurrentIndex(page);
}

void TF_Rjbz::btnHelpClick() { showMakerPage(1, browser2, QStringLiteral("软件帮助")); }
void TF_Rjbz::btnFeedClick() { showMakerPage(2, browser3, QStringLiteral("客户反馈")); }

void TF_Rjbz::btnJszcClick()
{
    // With no address set, the button does nothing.
    if (!makerAddress().isEmpty()) QDesktopServices::openUrl(QUrl::fromUserInput(makerAddress()));
}

void TF_Rjbz::btnAboutClick()
{
    // The QPointer becomes null if the about box is destroyed, so a new one is created on the next
    // click.
    if (!about) about = new TF_About(this);
    about->exec();
}

}  // namespace admin
