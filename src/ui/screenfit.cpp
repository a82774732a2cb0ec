#include "ui/screenfit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace ui {
namespace {

// A title bar and a frame, as window managers draw them; the window itself
// learns its frame only once it has been shown.
QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (window->isVisible() && frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    return QMargins(4, 30, 4, 4);
}

// Moves the items of `from` into a new layout of the same kind, which is
// returned; `from` is left empty. Nested layouts keep their items and go
// with them. Null when the kind is not one screens use.
QLayout *takeItems(QLayout *from)
{
    const auto move = [](QLayoutItem *item, const std::function<void(QLayout *)> &addLayout,
                         const std::function<void(QLayoutItem *)> &addItem) {
        if (QLayout *nested = item->layout()) {
            nested->setParent(nullptr);
            addLayout(nested);
        } else {
            addItem(item);
        }
    };
    if (auto *box = qobject_cast<QBoxLayout *>(from)) {
        auto *to = new QBoxLayout(box->direction());
        to->setSpacing(box->spacing());
        while (box->count() > 0) {
            const int stretch = box->stretch(0);
            QLayoutItem *item = box->takeAt(0);
            move(item, [&](QLayout *l) { to->addLayout(l, stretch); },
                 [&](QLayoutItem *i) {
                     to->addItem(i);
                     to->setStretch(to->count() - 1, stretch);
                 });
        }
        return to;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(from)) {
        auto *to = new QGridLayout;
        to->setHorizontalSpacing(grid->horizontalSpacing());
        to->setVerticalSpacing(grid->verticalSpacing());
        for (int r = 0; r < grid->rowCount(); ++r) to->setRowStretch(r, grid->rowStretch(r));
        for (int c = 0; c < grid->columnCount(); ++c) to->setColumnStretch(c, grid->columnStretch(c));
        while (grid->count() > 0) {
            int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
            grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
            const Qt::Alignment alignment = grid->itemAt(0)->alignment();
            QLayoutItem *item = grid->takeAt(0);
            move(item, [&](QLayout *l) { to->addLayout(l, row, column, rowSpan, columnSpan, alignment); },
                 [&](QLayoutItem *i) { to->addItem(i, row, column, rowSpan, columnSpan, alignment); });
        }
        return to;
    }
    if (auto *form = qobject_cast<QFormLayout *>(from)) {
        auto *to = new QFormLayout;
        while (form->rowCount() > 0) {
            const QFormLayout::TakeRowResult row = form->takeRow(0);
            QLayoutItem *label = row.labelItem;
            QLayoutItem *field = row.fieldItem;
            QWidget *labelWidget = label ? label->widget() : nullptr;
            if (field && field->layout()) {
                QLayout *nested = field->layout();
                nested->setParent(nullptr);
                if (labelWidget) to->addRow(labelWidget, nested);
                else to->addRow(nested);
            } else if (field && field->widget()) {
                if (labelWidget) to->addRow(labelWidget, field->widget());
                else to->addRow(field->widget());
            } else if (labelWidget) {
                to->addRow(labelWidget);
            }
        }
        return to;
    }
    return nullptr;
}

// The controls of the window move into a scroll area that fills it.
void scrollContents(QWidget *window)
{
    QLayout *top = window->layout();
    if (!top || window->findChild<QScrollArea *>(QStringLiteral("fitScroll"), Qt::FindDirectChildrenOnly)) return;
    QLayout *inner = takeItems(top);
    if (!inner) return;
    inner->setContentsMargins(top->contentsMargins());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("fitContent"));
    content->setLayout(inner);
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("fitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(scroll);
}

}  // namespace

void fitOnScreen(QWidget *window, const QWidget *anchor)
{
    const QWidget *over = anchor ? anchor->window() : nullptr;
    if (over && !over->isVisible()) over = nullptr;
    const QScreen *screen = over ? over->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins frame = frameOf(window);
    const QRect room = screen->availableGeometry().marginsRemoved(frame);

    if (QLayout *layout = window->layout()) {
        layout->activate();
        const QSize needed = layout->totalMinimumSize();
        if (needed.width() > room.width() || needed.height() > room.height()) scrollContents(window);
    }
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSizeHint().boundedTo(room.size()));
    window->resize(size);

    QRect placed(QPoint(), window->size().grownBy(frame));
    placed.moveCenter(over ? over->frameGeometry().center() : screen->availableGeometry().center());
    const QRect area = screen->availableGeometry();
    placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
    window->move(placed.topLeft());
}

namespace {

// A drop-down list is as wide as its longest entry (up to a third of a small
// screen), whatever width its screen gave it: "所有类型" and "全部" are
// never cut. It follows entries added later.
void sizeCombos(QWidget *window)
{
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const int wanted = std::min(box->sizeHint().width(), 340);
        if (box->minimumWidth() < wanted) box->setMinimumWidth(wanted);
        if (box->maximumWidth() < wanted) box->setMaximumWidth(wanted);
    }
}

// Fits every dialog and main window as it is shown, before it reaches the
// screen.
class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && (qobject_cast<QDialog *>(widget) || qobject_cast<QMainWindow *>(widget))) {
                sizeCombos(widget);
                fitOnScreen(widget, widget->parentWidget());
                // Lists the window fills as it opens are measured once it is open.
                QTimer::singleShot(0, widget, [widget] { sizeCombos(widget); });
            }
        }
        return false;
    }
};

}  // namespace

void fitWindowsOnScreen()
{
    static QPointer<WindowFitter> fitter;
    if (fitter || !QCoreApplication::instance()) return;
    fitter = new WindowFitter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(fitter);
}

}  // namespace ui
