#include "platform/Widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace platform {

namespace {

// Draws a cell's line of text on the baseline of the grid's own font. The style centres a
// line by its whole height, and a line that takes glyphs from a fallback font (Chinese,
// Japanese) is as tall as that font's ascent and descent: its text would sit a few pixels
// higher than in the rows beside it.
class RowTextDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        area.adjust(margin, 0, -margin, 0);
        const QFontMetrics metrics(opt.font);
        // More than one line is the style's to lay out.
        if (opt.text.isEmpty() || opt.text.contains(QLatin1Char('\n')) ||
            (opt.features.testFlag(QStyleOptionViewItem::WrapText) &&
             metrics.horizontalAdvance(opt.text) > area.width())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString text = opt.text;
        opt.text.clear(); // the style draws the rest: background, selection, focus
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QString shown = metrics.elidedText(text, opt.textElideMode, area.width());
        const int width = metrics.horizontalAdvance(shown);
        const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
        int x = area.left();
        if (align & Qt::AlignRight)
            x = area.right() + 1 - width;
        else if (align & Qt::AlignHCenter)
            x = area.left() + (area.width() - width) / 2;
        // Upright within the whole cell: the style's text area is itself centred by the
        // line's height, fallback fonts and all.
        const QRect cell = opt.rect;
        int baseline = cell.top() + (cell.height() - metrics.height()) / 2 + metrics.ascent();
        if (align & Qt::AlignTop)
            baseline = cell.top() + metrics.ascent();
        else if (align & Qt::AlignBottom)
            baseline = cell.bottom() + 1 - metrics.descent();

        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active)
                                               ? QPalette::Normal
                                               : QPalette::Inactive;
        painter->save();
        painter->setClipRect(area);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected)
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text));
        painter->drawText(QPoint(x, baseline), shown);
        painter->restore();
    }
};

} // namespace

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

namespace {
// In a list of whole rows Home and End go to the first and the last row, as in the lists
// of desktop programs; a table would move between the cells of the current row.
class RowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) ||
            (key->modifiers() & ~Qt::ShiftModifier & ~Qt::KeypadModifier))
            return false;
        QKeyEvent whole(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ControlModifier,
                        key->text(), key->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &whole);
        return true;
    }
};

template <typename View> View* dressed_rows(View* view, const char* name, const QString& hint) {
    view->setObjectName(QLatin1String(name));
    view->setToolTip(hint);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->setTabKeyNavigation(false);
    view->setItemDelegate(new RowTextDelegate(view));
    view->installEventFilter(new RowKeys(view));
    return view;
}
} // namespace

QTableWidget* make_row_grid(QWidget* parent, const char* name, const QString& hint) {
    return dressed_rows(new QTableWidget(parent), name, hint);
}

QTableView* make_row_view(QWidget* parent, const char* name, const QString& hint) {
    return dressed_rows(new QTableView(parent), name, hint);
}

void dress_text_label(QLabel* label, const QString& name, QFont font, const QColor& colour) {
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace platform
