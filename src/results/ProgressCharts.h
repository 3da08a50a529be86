#pragma once

#include "results/HistoryQuery.h"

#include <QList>
#include <QString>

class QWidget;

namespace results {

// One bar of the slowest-questions chart.
struct SlowBar {
    QString name;
    double seconds = 0;
};

// The progress window's two charts. They are drawn with Qt Charts, which with the OpenGL
// libraries it brings is loaded only with them: a module of their own makes them
// (ProgramModule "brevik_charts"), when the progress window is built.
class ProgressCharts {
public:
    virtual ~ProgressCharts() = default;
    // The views, children of the window they were made for.
    virtual QWidget* runs_view() = 0;
    virtual QWidget* slowest_view() = 0;
    // Rating and average seconds per question of each run, in the order given.
    virtual void show_runs(const QList<RunPoint>& runs) = 0;
    // The bars from the bottom up: the slowest goes last, on top.
    virtual void show_slowest(const QList<SlowBar>& bars) = 0;
};

// The module's function "brevik_make_progress_charts": the charts of this window.
using MakeProgressCharts = ProgressCharts* (*)(QWidget* window);

} // namespace results
