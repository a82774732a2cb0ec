/*
 * Shows a frameless-looking about box whose rich text is rebuilt on every show from the session's
 * home address. Clicks close it: a release on the picture label goes through the event filter, and
 * a press elsewhere on the dialog goes through mousePressEvent. hoveredLink lets a click on a link
 * open it instead of closing the box.
 */
#include "admin/tf_about.h"

#include "app/core/session.h"
#include "ui/basedialog.h"

#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace admin {

TF_About::TF_About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_About"));
    setWindowTitle(QStringLiteral("关于软件"));
    setModal(true);
    picture = ui::named(new QLabel(this), "picture");
    picture->setTextFormat(Qt::RichText);
    picture->setOpenExternalLinks(true);
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(420, 220);
    picture->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #f4f8fc, "
                                          "stop:1 #c8d8ea); color: #1a2a3a; border: 1px solid #7c9fca; }"));
    // A click on the picture closes the box, except on one of its links.
    picture->installEventFilter(this);
    // Qt signals an empty string when the pointer leaves a link, so an empty hoveredLink means the
    // pointer is not on a link.
    connect(picture, &QLabel::linkHovered, this, [this](const QString &link) { hoveredLink = link; });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
}

void TF_About::showEvent(QShowEvent *event)
{
    // Read at each show, so a changed address appears the next time the box opens; an empty
    // address leaves out both link lines.
    QString address = app::session().params.homeUrl.trimmed();
    QString links;
    if (!address.isEmpty()) {
        // fromUserInput turns a bare host name into a full URL, and the result is escaped before
        // it goes into the HTML attribute and text.
        const QString url = QUrl::fromUserInput(address).toString().toHtmlEscaped();
        links = QStringLiteral("<p>网站：<a href=\"") + url + QStringLiteral("\">") + url
                + QStringLiteral("</a></p><p>在线支持：<a href=\"") + url + QStringLiteral("\">技术支持与客户反馈</a></p>");
    }
    picture->setText(QStringLiteral("<h2>澄川瑜伽会所管理系统</h2><p>2013V1</p><p>澄川软件 出品</p>") + links
                     + QStringLiteral("<p style='color:#555'>专注完美 近乎苛求</p>"));
    QDialog::showEvent(event);
}

bool TF_About::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the label still sees the event and link clicks keep working.
    if (watched == picture && event->type() == QEvent::MouseButtonRelease && hoveredLink.isEmpty()) accept();
    return QDialog::eventFilter(watched, event);
}

void TF_About::mousePressEvent(QMouseEvent *event)
{
    // Covers presses on the dialog outside the label.
    QDialog::mousePressEvent(event);
    accept();
}

}  // namespace admin
