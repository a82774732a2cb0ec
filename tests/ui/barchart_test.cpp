#include "ui/barchart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QImage>
#include <QLegend>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QSet>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QStackedBarSeries *seriesOf(ui::BarChart &chart)
{
    return qobject_cast<QStackedBarSeries *>(chart.chart()->series().value(0));
}

}  // namespace

TEST(BarChart, OneColouredBarPerRowWithItsLabelAndValueAndNoLegend)
{
    ui::BarChart chart;
    chart.setTitle(QStringLiteral("营业报表统计图"));
    chart.setValueAxisTitle(QStringLiteral("单位：元"));
    chart.setBars({{QStringLiteral("2026-03-01"), 1250.0}, {QStringLiteral("2026-03-02"), 980.5},
                   {QStringLiteral("2026-03-03"), 0.0}});

    QStackedBarSeries *series = seriesOf(chart);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 3);
    QSet<QRgb> colours;
    for (int i = 0; i < 3; ++i) {
        QBarSet *set = series->barSets()[i];
        // Bar i stands only in its own category.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(set->at(c), c == i ? chart.bars()[i].value : 0.0) << i << c;
        colours.insert(set->color().rgb());
    }
    EXPECT_EQ(colours.size(), 3);
    EXPECT_FALSE(chart.chart()->legend()->isVisible());
    EXPECT_EQ(chart.title(), QStringLiteral("营业报表统计图"));

    const auto xAxes = chart.chart()->axes(Qt::Horizontal);
    ASSERT_EQ(xAxes.size(), 1);
    EXPECT_EQ(qobject_cast<QBarCategoryAxis *>(xAxes[0])->categories(),
              QStringList({"2026-03-01", "2026-03-02", "2026-03-03"}));
    EXPECT_EQ(chart.chart()->axes(Qt::Vertical).size(), 1);
    EXPECT_EQ(chart.shownAxisTitle(), QStringLiteral("单位：元"));

    EXPECT_EQ(chart.valueText(0), QStringLiteral("1250"));
    EXPECT_EQ(chart.valueText(1), QStringLiteral("980.50"));
    EXPECT_EQ(chart.valueText(2), QStringLiteral("0"));
}

TEST(BarChart, NewBarsReplaceTheOldAndAnEmptyListDrawsAnEmptyChart)
{
    ui::BarChart chart;
    chart.setBars({{"a", 1}, {"b", 2}});
    chart.setBars({{"c", 3}});
    ASSERT_EQ(seriesOf(chart)->count(), 1);
    EXPECT_EQ(chart.valueText(1), QString());
    EXPECT_EQ(chart.chart()->axes().size(), 2);  // the old axes are gone

    chart.setBars({});
    EXPECT_EQ(seriesOf(chart)->count(), 0);
    EXPECT_FALSE(chart.image(QSize(300, 200)).isNull());
}

TEST(BarChart, SavesAPngAndMakesAReportWithThePicture)
{
    QTemporaryDir dir;
    ui::BarChart chart;
    chart.resize(640, 400);
    chart.setBars({{QStringLiteral("小张"), 300}, {QStringLiteral("小李"), 120}});
    const QString path = dir.filePath("chart.png");
    ASSERT_TRUE(chart.savePng(path));
    QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(640, 400));

    const QString html = chart.reportHtml();
    const int at = html.indexOf("src=\"");
    ASSERT_GE(at, 0);
    const QString url = html.mid(at + 5, html.indexOf('"', at + 5) - at - 5);
    EXPECT_FALSE(QImage(QUrl(url).toLocalFile()).isNull());
    QFile::remove(QUrl(url).toLocalFile());

    EXPECT_FALSE(chart.savePng(dir.filePath("missing/folder/chart.png")));
}

// A year by day: each day's bar stands in its own category with its value,
// neighbours differ in colour, and the sets are shared so that drawing
// does not grow with the square of the days.
TEST(BarChart, ALongChartSharesItsColoursAndKeepsEveryBar)
{
    ui::BarChart chart;
    QVector<ui::ChartBar> bars;
    for (int i = 0; i < 366; ++i) bars.push_back({QString::number(i), double(i + 1)});
    chart.setBars(bars);

    QStackedBarSeries *series = seriesOf(chart);
    ASSERT_NE(series, nullptr);
    EXPECT_LE(series->count(), 36);
    QRgb previous = 0;
    for (int c = 0; c < bars.size(); ++c) {
        QBarSet *owner = nullptr;
        for (QBarSet *set : series->barSets()) {
            if (set->at(c) == 0.0) continue;
            EXPECT_EQ(owner, nullptr) << "two bars in category " << c;
            owner = set;
        }
        ASSERT_NE(owner, nullptr) << c;
        EXPECT_EQ(owner->at(c), bars[c].value);
        if (c > 0) EXPECT_NE(owner->color().rgb(), previous) << c;
        previous = owner->color().rgb();
    }
    EXPECT_EQ(chart.valueText(365), QStringLiteral("366"));
}
